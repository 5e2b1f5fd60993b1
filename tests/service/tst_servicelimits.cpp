// What a slow, idle, greedy or malicious client meets, over real sockets: deadlines for the
// head and for idle keep-alive connections, caps on the head, the target, request bodies and
// open connections, strict reading of heads, pipelining, half-close and Range. Every wait is
// bounded, and the service's time is a clock the tests move: a deadline is met when a test
// says that much time has passed, however slowly the machine runs.

#include "manual_clock.h"
#include "service_fixture.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include <memory>
#include <sstream>

using namespace servicetest;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using service::CatalogueRecord;
using std::chrono::milliseconds;

namespace {

std::vector<CatalogueRecord> smallCatalogue()
{
    std::vector<CatalogueRecord> records;
    for (int i = 1; i <= 30; ++i) {
        CatalogueRecord r;
        r.id = i;
        r.category = "源码";
        r.title = "title " + std::to_string(i);
        r.remark = "remark";
        r.updateTime = "2024-01-01 00:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        r.downloadField = "HTTP/*/http://dl.example.com/" + std::to_string(i) + "/**/";
        records.push_back(r);
    }
    return records;
}

// `count` records with download fields of 8000 bytes: pages far larger than what the sockets
// between a client and the service hold.
std::vector<CatalogueRecord> bigRecords(int count)
{
    std::vector<CatalogueRecord> records;
    for (int i = 1; i <= count; ++i) {
        CatalogueRecord record = smallCatalogue().front();
        record.id = i;
        record.downloadField = "HTTP/*/http://dl.example.com/" + std::string(8000, 'x') + "/**/";
        records.push_back(record);
    }
    return records;
}

// The usual settings on `clock`: no deadline is met until the test moves it. The deadlines
// are looked at often, so that a move takes effect soon.
service::ServerSettings clockedSettings(const ManualClock &clock)
{
    service::ServerSettings settings;
    settings.limits.now = clock.reading();
    settings.limits.sweepInterval = 5ms;
    return settings;
}

// Short deadlines, so that the clock moves a second rather than ten.
service::ServerSettings quickSettings(const ManualClock &clock)
{
    service::ServerSettings settings = clockedSettings(clock);
    settings.limits.requestDeadline = 1000ms;
    settings.limits.keepAliveIdle = 600ms;
    return settings;
}

// How a connection ended while its service's clock was moved on.
struct Moved
{
    bool closed = false;
    // How far the clock had moved when the connection was seen closed.
    milliseconds by{};
    // What the service sent meanwhile.
    std::string received;
};

// Moves `clock` on by `step` at a time until the service closes `connection`, calling
// `eachStep` before each move, and gives the service a moment after each move to look at its
// deadlines. However slowly the service runs, the clock only moves further before the close is
// seen: a test can rely on the close coming no earlier than the clock says, and on nothing but
// the clock ending the connection. Gives up, with the connection open, only after `timeoutMs`
// of the machine's time, a bound on a service that never closes it.
Moved moveUntilClosed(ManualClock &clock, RawConnection &connection, milliseconds step,
                      const std::function<void()> &eachStep = {}, int timeoutMs = 30'000)
{
    Moved moved;
    const auto end = std::chrono::steady_clock::now() + milliseconds(timeoutMs);
    while (!moved.closed && std::chrono::steady_clock::now() < end) {
        if (eachStep)
            eachStep();
        clock.advance(step);
        moved.by += step;
        moved.received += connection.readUntilClosed(20, &moved.closed);
    }
    return moved;
}

std::string request(std::string_view target, std::string_view extra = {})
{
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: test\r\n" + std::string(extra) +
           "\r\n";
}

const std::string startPage = "/qelvo/admin_upload.php?page=1";

} // namespace

class TestServiceLimits final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void slowHeadMeetsTheDeadline();
    void slowClientsDoNotStarveOthers();
    void headInSmallPiecesIsAnswered();
    void idleKeepAliveIsClosed();
    void silentConnectionIsClosed();
    void oversizedRequests_data();
    void oversizedRequests();
    void malformedHeads_data();
    void malformedHeads();
    void bodyOfAGetIsNeverARequest_data();
    void bodyOfAGetIsNeverARequest();
    void oversizedBodyClosesTheConnection();
    void pipelinedRequestsAnsweredInOrder();
    void halfClosedClientStillAnswered();
    void rangeIsIgnored_data();
    void rangeIsIgnored();
    void everyAnswerIsDated_data();
    void everyAnswerIsDated();
    void cutAnswersAreLoggedAsCut_data();
    void cutAnswersAreLoggedAsCut();
    void slowReadersMakeWayWithinTheOutputBound();
    void connectionsBeyondTheCapAreRefused_data();
    void connectionsBeyondTheCapAreRefused();
    void refusalsAreCountedOnceASecond();
    void stopClosesWaitingConnections();

private:
    ManualClock m_clock;
    std::unique_ptr<RunningService> m_service;
};

void TestServiceLimits::initTestCase()
{
    m_service = std::make_unique<RunningService>(smallCatalogue(), quickSettings(m_clock));
    QVERIFY2(m_service->isReady(), m_service->error().c_str());
}

void TestServiceLimits::cleanupTestCase()
{
    m_service.reset();
}

// A head that trickles in a line at a time is cut at the deadline for the whole head, not
// kept alive by each new byte: 408, then the connection is closed.
void TestServiceLimits::slowHeadMeetsTheDeadline()
{
    RawConnection slow(m_service->port());
    QVERIFY(slow.isOpen());
    QVERIFY(slow.send("GET / HTTP/1.1\r\n"));
    int line = 0;
    const Moved moved = moveUntilClosed(
        m_clock, slow, 100ms, [&] { slow.send("X-Line: " + std::to_string(line++) + "\r\n"); });
    QVERIFY2(moved.closed, "the trickling connection stayed open");
    QVERIFY2(moved.by >= 1000ms, qPrintable(QString::number(moved.by.count())));
    const auto answers = splitAnswers(moved.received);
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].status, 408);
}

// Connections that hold a half-sent head take no worker: other clients are answered at once.
void TestServiceLimits::slowClientsDoNotStarveOthers()
{
    const ManualClock clock;
    service::ServerSettings settings = clockedSettings(clock);
    settings.workers = 1;
    // Many clients, as far as the service can tell: all come from one address here.
    settings.limits.maxConnectionsPerClient = 1000;
    RunningService service(smallCatalogue(), settings);
    QVERIFY2(service.isReady(), service.error().c_str());
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(service.port()));
        QVERIFY(slow.back()->send("GET / HTTP/1.1\r\nX-Slow: 1\r\n"));
    }
    for (int i = 0; i < 5; ++i) {
        const Reply reply = get(service.port(), startPage);
        QCOMPARE(reply.status, 200);
        QVERIFY(readBody(reply.body).hasTrailer);
    }
}

// A head that arrives a byte at a time, folded-line lookahead and all, is read like one that
// arrives whole. Each byte is taken in by the service before the next is sent, so every read
// it makes holds one byte; however long that takes, the clock stands still.
void TestServiceLimits::headInSmallPiecesIsAnswered()
{
    const ManualClock clock;
    const RunningService service(smallCatalogue(), clockedSettings(clock));
    QVERIFY2(service.isReady(), service.error().c_str());
    RawConnection client(service.port());
    for (const char byte : request(startPage, "X-Empty:\r\nX-Tab:\tvalue\r\n")) {
        QVERIFY(client.send(std::string(1, byte)));
        QVERIFY(client.waitUntilServiceRead(2000));
    }
    const auto answers = splitAnswers(client.readAnswers(1, 5000));
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].status, 200);
    QCOMPARE(readBody(answers[0].body).records.size(), std::size_t(20));
}

// A kept-alive connection stays open within the idle limit (600 ms here) and serves the next
// request; each request starts the limit afresh, and the connection is closed once none comes.
void TestServiceLimits::idleKeepAliveIsClosed()
{
    RawConnection client(m_service->port());
    QVERIFY(client.send(request(startPage)));
    QCOMPARE(splitAnswers(client.readAnswers(1, 5000)).size(), std::size_t(1));
    m_clock.advance(500ms);
    bool closedEarly = true;
    QCOMPARE(client.readUntilClosed(100, &closedEarly), std::string());
    QVERIFY2(!closedEarly, "closed before the idle limit");
    QVERIFY(client.send(request("/")));
    const auto second = splitAnswers(client.readAnswers(1, 5000));
    QCOMPARE(second.size(), std::size_t(1));
    QCOMPARE(second[0].status, 200);

    const Moved moved = moveUntilClosed(m_clock, client, 50ms);
    QVERIFY(moved.closed);
    QCOMPARE(moved.received, std::string());
    QVERIFY2(moved.by >= 600ms, qPrintable(QString::number(moved.by.count())));
}

// A connection that never sends a byte is closed after the idle limit, without an answer.
void TestServiceLimits::silentConnectionIsClosed()
{
    RawConnection silent(m_service->port());
    const Moved moved = moveUntilClosed(m_clock, silent, 50ms);
    QVERIFY(moved.closed);
    QCOMPARE(moved.received, std::string());
    QVERIFY2(moved.by >= 600ms, qPrintable(QString::number(moved.by.count())));
}

void TestServiceLimits::oversizedRequests_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("closes");

    const std::string longTarget = startPage + "&pad=" + std::string(8 * 1024, 'a');
    QTest::newRow("target over 8 KiB")
        << QByteArray::fromStdString(request(longTarget)) << 414 << true;
    QTest::newRow("target over 8 KiB, head unfinished")
        << QByteArray::fromStdString("GET " + longTarget) << 414 << true;
    QTest::newRow("target over 16 KiB")
        << QByteArray::fromStdString(request(longTarget + std::string(9 * 1024, 'b'))) << 414
        << true;
    const std::string target8k = startPage + "&pad=" + std::string(8 * 1024 - 35, 'a');
    QTest::newRow("target of 8 KiB")
        << QByteArray::fromStdString(request(target8k)) << 200 << false;
    std::string manyFields;
    for (int i = 0; i < 200; ++i)
        manyFields += "X-Field-" + std::to_string(i) + ": " + std::string(80, 'x') + "\r\n";
    QTest::newRow("head over 16 KiB")
        << QByteArray::fromStdString(request(startPage, manyFields)) << 431 << true;
    QTest::newRow("head over 16 KiB, unfinished")
        << QByteArray::fromStdString("GET / HTTP/1.1\r\n" + manyFields) << 431 << true;
    QTest::newRow("head just under 16 KiB")
        << QByteArray::fromStdString(request(startPage, manyFields.substr(0, 15 * 1024) + "\r\n"))
        << 200 << false;
}

// A head over 16 KiB gets 431, a target over 8 KiB 414, at once and without reading the rest;
// the connection is closed after them.
void TestServiceLimits::oversizedRequests()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(bool, closes);
    RawConnection client(m_service->port());
    client.send(bytes.toStdString());
    bool closed = false;
    const std::string received =
        closes ? client.readUntilClosed(5000, &closed) : client.readAnswers(1, 5000);
    const auto answers = splitAnswers(received);
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].status, status);
    QCOMPARE(closed, closes);
}

void TestServiceLimits::malformedHeads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");

    auto row = [](const char *name, const std::string &bytes, int status) {
        QTest::newRow(name) << QByteArray::fromStdString(bytes) << status;
    };
    const std::string line = "GET " + startPage + " HTTP/1.1\r\n";
    row("folded header line", line + "Host: test\r\nX-Long: a\r\n b\r\n\r\n", 400);
    row("line without a colon", line + "Host: test\r\nNo colon here\r\n\r\n", 400);
    row("space before the colon", line + "Host : test\r\n\r\n", 400);
    row("no Host", line + "\r\n", 400);
    row("two Hosts", line + "Host: a\r\nHost: b\r\n\r\n", 400);
    row("bare line feeds", "GET " + startPage + " HTTP/1.1\nHost: test\n\n", 400);
    row("unknown version", "GET " + startPage + " HTTP/2.0\r\nHost: test\r\n\r\n", 400);
    row("two different lengths",
        line + "Host: t\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400);
    row("length and chunked",
        line + "Host: t\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 400);
    row("unknown transfer coding", line + "Host: t\r\nTransfer-Encoding: gzip\r\n\r\n", 501);
    // A chunked body, even a well-formed one hiding a request, is asked to come with a length.
    const std::string hidden = line + "Host: t\r\n\r\n";
    std::ostringstream chunked;
    chunked << line << "Host: t\r\nTransfer-Encoding: chunked\r\n\r\n"
            << std::hex << hidden.size() << "\r\n"
            << hidden << "\r\n0\r\n\r\n";
    row("chunked body", chunked.str(), 411);
    row("transfer coding in HTTP/1.0",
        "GET " + startPage + " HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400);
    const auto host = [&line](std::string_view value) {
        return line + "Host: " + std::string(value) + "\r\n\r\n";
    };
    row("Host with userinfo", host("user@evil:80"), 400);
    row("Host with a path", host("evil/x"), 400);
    row("Host with a space", host("evil host"), 400);
    row("Host with a port that is a name", host("evil:http"), 400);
    row("Host with a port over 65535", host("evil:65536"), 400);
    row("Host with an empty port", host("evil:"), 400);
    row("Host of a port alone", host(":80"), 400);
    row("Host of an unclosed IPv6 address", host("[::1:80"), 400);
    row("Host of a bad IPv6 address", host("[::g]:80"), 400);
    row("Host outside ASCII", host("\xE4\xB8\xAD.example"), 400);
    row("Host with a bad escape", host("ev%4gil"), 400);
    row("Host name and port", host("catalogue.example:8790"), 200);
    row("Host IPv4 address", host("127.0.0.1"), 200);
    row("Host IPv6 address and port", host("[::1]:8790"), 200);
    row("Host escaped", host("ev%41il"), 200);
    row("Host empty", host(""), 200);
    row("HTTP/1.0 without Host", "GET " + startPage + " HTTP/1.0\r\n\r\n", 200);
    row("empty line before the request", "\r\n" + line + "Host: t\r\n\r\n", 200);
}

// Heads that could be read more than one way are refused, and the connection closed.
void TestServiceLimits::malformedHeads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    RawConnection client(m_service->port());
    client.send(bytes.toStdString());
    const auto answers = splitAnswers(client.readAnswers(1, 5000));
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].status, status);
    if (status != 200) {
        bool closed = false;
        client.readUntilClosed(5000, &closed);
        QVERIFY(closed);
    }
}

void TestServiceLimits::bodyOfAGetIsNeverARequest_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("firstStatus");

    const std::string hidden = request(startPage);
    const std::string length = "Content-Length: " + std::to_string(hidden.size()) + "\r\n";
    QTest::newRow("GET with a length")
        << QByteArray::fromStdString(request("/nowhere", length) + hidden) << 404;
    QTest::newRow("HEAD with a length")
        << QByteArray::fromStdString("HEAD / HTTP/1.1\r\nHost: t\r\n" + length + "\r\n" + hidden)
        << 200;
    QTest::newRow("POST with a length")
        << QByteArray::fromStdString("POST / HTTP/1.1\r\nHost: t\r\n" + length + "\r\n" + hidden)
        << 405;
}

// A request hidden in the body of another is read as body and dropped: one answer, and the
// connection goes on with the request that really comes next.
void TestServiceLimits::bodyOfAGetIsNeverARequest()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, firstStatus);
    RawConnection client(m_service->port());
    const bool head = bytes.startsWith("HEAD");
    client.send(bytes.toStdString() + request("/board/2"));
    const auto answers = splitAnswers(client.readAnswers(2, 5000, {head}), {head});
    QCOMPARE(answers.size(), std::size_t(2));
    QCOMPARE(answers[0].status, firstStatus);
    QCOMPARE(answers[1].status, 200);
    QVERIFY(answers[1].body.find("/board/2") == std::string::npos); // the second board page
    QVERIFY(answers[1].body.find("href=\"/\"") != std::string::npos);
    QVERIFY(!readBody(answers[1].body).hasTrailer);
    // Nothing more: the hidden catalogue request was never answered.
    QCOMPARE(client.readUntilClosed(300), std::string());
}

// A body larger than the service drops is refused with 413 before it is read, and the
// connection closed: its end, where the next request would start, is never reached.
void TestServiceLimits::oversizedBodyClosesTheConnection()
{
    RawConnection client(m_service->port());
    client.send(request(startPage, "Content-Length: 1000000\r\n") + std::string(1000, 'x'));
    bool closed = false;
    const auto answers = splitAnswers(client.readUntilClosed(5000, &closed));
    QVERIFY(closed);
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].status, 413);
    QVERIFY(answers[0].head.find("Connection: close") != std::string::npos);
}

// Requests sent together in one write are each answered, in the order sent.
void TestServiceLimits::pipelinedRequestsAnsweredInOrder()
{
    RawConnection client(m_service->port());
    client.send(request(startPage) + request("/nowhere") + "HEAD / HTTP/1.1\r\nHost: t\r\n\r\n" +
                request("/qelvo/admin_upload.php?page=2") + request("/qelvo/admin_upload.php?t=9"));
    const std::vector<bool> headOnly = {false, false, true, false, false};
    const auto answers = splitAnswers(client.readAnswers(5, 5000, headOnly), headOnly);
    QCOMPARE(answers.size(), std::size_t(5));
    QCOMPARE(answers[0].status, 200);
    QCOMPARE(readBody(answers[0].body).records.size(), std::size_t(20));
    QCOMPARE(answers[1].status, 404);
    QCOMPARE(answers[2].status, 200);
    QVERIFY(answers[2].head.find("text/html") != std::string::npos);
    QVERIFY(answers[2].body.empty());
    QCOMPARE(answers[3].status, 200);
    QCOMPARE(readBody(answers[3].body).records.size(), std::size_t(10));
    QCOMPARE(answers[4].status, 400);
}

// A client that sends its requests and then shuts down its sending side still gets every
// answer before the connection closes.
void TestServiceLimits::halfClosedClientStillAnswered()
{
    RawConnection client(m_service->port());
    client.send(request(startPage) + request("/qelvo/admin_upload.php?page=2"));
    client.shutdownSending();
    bool closed = false;
    const auto answers = splitAnswers(client.readUntilClosed(5000, &closed));
    QVERIFY(closed);
    QCOMPARE(answers.size(), std::size_t(2));
    QCOMPARE(answers[0].status, 200);
    QCOMPARE(answers[1].status, 200);
    QVERIFY(readBody(answers[1].body).hasTrailer);
}

void TestServiceLimits::rangeIsIgnored_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::newRow("bytes") << QByteArray("bytes=0-10");
    QTest::newRow("suffix") << QByteArray("bytes=-5");
    QTest::newRow("unknown unit") << QByteArray("pages=1-2");
    QTest::newRow("malformed") << QByteArray("bytes=x");
}

// Range is ignored: the whole body with 200, never a part or an error.
void TestServiceLimits::rangeIsIgnored()
{
    QFETCH(QByteArray, range);
    const std::string whole = get(m_service->port(), startPage).body;
    RawConnection client(m_service->port());
    client.send(request(startPage, "Range: " + range.toStdString() + "\r\n"));
    const auto answers = splitAnswers(client.readAnswers(1, 5000));
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].status, 200);
    QVERIFY(answers[0].head.find("Content-Range") == std::string::npos);
    QCOMPARE(answers[0].body, whole);
}

// The Date header's value as a time, or an invalid time when it is missing or not in HTTP's
// format.
QDateTime dateOf(const std::string &head)
{
    const std::size_t at = head.find("\r\nDate: ");
    if (at == std::string::npos)
        return {};
    const std::size_t end = head.find("\r\n", at + 2);
    const QString value = QString::fromStdString(head.substr(at + 8, end - at - 8));
    QDateTime time = QLocale::c().toDateTime(value, u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s);
    time.setTimeZone(QTimeZone::utc());
    return time;
}

void TestServiceLimits::everyAnswerIsDated_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    auto row = [](const char *name, const std::string &bytes, int status) {
        QTest::newRow(name) << QByteArray::fromStdString(bytes) << status;
    };
    row("catalogue page", request(startPage), 200);
    row("demo page", request("/"), 200);
    row("HEAD", "HEAD / HTTP/1.1\r\nHost: t\r\n\r\n", 200);
    row("not found", request("/nowhere"), 404);
    row("bad query", request("/qelvo/admin_upload.php?t=9"), 400);
    row("method not allowed", "POST / HTTP/1.1\r\nHost: t\r\nContent-Length: 0\r\n\r\n", 405);
    row("refused head", "GET / HTTP/1.1\r\nHost: t\r\nX: a\r\n b\r\n\r\n", 400);
    row("HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", 200);
}

// Every answer carries the time it was made in a Date header (RFC 9110, 6.6.1).
void TestServiceLimits::everyAnswerIsDated()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    RawConnection client(m_service->port());
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    client.send(bytes.toStdString());
    const std::vector<bool> headOnly = {bytes.startsWith("HEAD")};
    const auto answers = splitAnswers(client.readAnswers(1, 5000, headOnly), headOnly);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].status, status);
    const QDateTime date = dateOf(answers[0].head);
    QVERIFY2(date.isValid(), answers[0].head.c_str());
    QVERIFY2(date >= before && date <= after, answers[0].head.c_str());
}

void TestServiceLimits::cutAnswersAreLoggedAsCut_data()
{
    QTest::addColumn<bool>("clientGoes");
    // The client stops reading: the write deadline cuts the answer.
    QTest::newRow("write stall") << false;
    // The client goes away with the answer half sent, long before the deadline.
    QTest::newRow("client gone") << true;
}

// An answer that does not reach its client whole is logged as cut, with the bytes of its body
// that did, not as if it had been sent.
void TestServiceLimits::cutAnswersAreLoggedAsCut()
{
    QFETCH(bool, clientGoes);
    ManualClock clock;
    // The whole page, and how its answer is logged when it is sent whole.
    std::size_t bodySize = 0;
    {
        LogLines wholeLog;
        service::ServerSettings whole = clockedSettings(clock);
        whole.pageSize = 500;
        whole.log = wholeLog.sink();
        const RunningService measuring(bigRecords(500), whole);
        QVERIFY2(measuring.isReady(), measuring.error().c_str());
        bodySize = get(measuring.port(), startPage).body.size();
        QVERIFY(wholeLog.waitFor(" 200 " + std::to_string(bodySize), 1, 5000));
    }
    QVERIFY(bodySize > 4'000'000);
    LogLines log;
    service::ServerSettings settings = clockedSettings(clock);
    settings.pageSize = 500;
    settings.limits.writeDeadline = 500ms;
    settings.log = log.sink();
    // Pages of about 4 MB.
    const RunningService service(bigRecords(500), settings);
    QVERIFY2(service.isReady(), service.error().c_str());

    RawConnection reader(service.port(), 4096);
    QVERIFY(reader.send(request(startPage)));
    // The first bytes show the answer is being written.
    QVERIFY(!reader.readSome(5000).empty());
    if (clientGoes) {
        reader.abort();
    } else {
        clock.advance(400ms);
        QVERIFY2(!log.waitFor(" cut of ", 1, 100), "cut before the write deadline");
        clock.advance(100ms);
    }
    QVERIFY2(log.waitFor(" cut of ", 1, 5000), "no answer was logged as cut");
    const std::string line = log.containing(" cut of ").front();
    const std::string ending = " cut of " + std::to_string(bodySize);
    QVERIFY2(line.ends_with(ending), line.c_str());
    const std::string before = line.substr(0, line.size() - ending.size());
    const std::size_t sent = std::stoul(before.substr(before.rfind(' ') + 1));
    QVERIFY2(sent < bodySize, line.c_str());
    QVERIFY2(before.find(" GET " + startPage + " 200 ") != std::string::npos, line.c_str());
    // Nothing of it was logged as sent whole.
    QVERIFY(log.containing(" 200 " + std::to_string(bodySize)).empty());
}

// Slow readers hold at most the output bound of answers; once it is reached, the next client
// waits until the answers held longest are cut, not until their write deadline.
void TestServiceLimits::slowReadersMakeWayWithinTheOutputBound()
{
    ManualClock clock;
    LogLines log;
    service::ServerSettings settings = clockedSettings(clock);
    settings.pageSize = 500;
    settings.limits.outputBytes = 2 * 1024 * 1024;
    settings.log = log.sink();
    // Pages of about 4 MB, more than the sockets between the two ends hold.
    const RunningService service(bigRecords(500), settings);
    QVERIFY2(service.isReady(), service.error().c_str());
    const std::size_t bodySize = get(service.port(), startPage).body.size();
    QVERIFY(bodySize > 4'000'000);

    // The first slow reader's answer, once its first bytes show it is being written, holds
    // more than the bound: the requests that come next wait behind it.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 4; ++i) {
        slow.push_back(std::make_unique<RawConnection>(service.port(), 4096));
        QVERIFY(slow.back()->send(request(startPage)));
        if (i == 0)
            QVERIFY(!slow.back()->readSome(5000).empty());
    }
    // The clock moves past the grace a slow reader has, and stays far short of the write
    // deadline.
    clock.advance(settings.limits.slowWriterGrace);
    const Reply reply = get(service.port(), startPage);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body.size(), bodySize);
    QVERIFY(!log.containing(" cut of ").empty());
}

void TestServiceLimits::connectionsBeyondTheCapAreRefused_data()
{
    QTest::addColumn<int>("overall");
    QTest::addColumn<int>("perClient");
    QTest::addColumn<bool>("otherClientServed");
    QTest::newRow("all connections") << 4 << 64 << false;
    QTest::newRow("one client's connections") << 10'000 << 4 << true;
}

// Beyond the cap a new connection is refused at once (503 or closed), and served again once
// a place is free. A client at its own cap leaves room for the others.
void TestServiceLimits::connectionsBeyondTheCapAreRefused()
{
    QFETCH(int, overall);
    QFETCH(int, perClient);
    QFETCH(bool, otherClientServed);
    const ManualClock clock;
    LogLines log;
    service::ServerSettings settings = clockedSettings(clock);
    settings.limits.maxConnections = static_cast<std::size_t>(overall);
    settings.limits.maxConnectionsPerClient = static_cast<std::size_t>(perClient);
    settings.log = log.sink();
    RunningService service(smallCatalogue(), settings);
    QVERIFY2(service.isReady(), service.error().c_str());
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(service.port()));
        // An answer shows the service has taken the connection in.
        held.back()->send(request("/"));
        QCOMPARE(splitAnswers(held.back()->readAnswers(1, 5000)).size(), std::size_t(1));
    }

    RawConnection extra(service.port());
    extra.send(request(startPage));
    bool closed = false;
    const auto refused = splitAnswers(extra.readUntilClosed(5000, &closed));
    QVERIFY(closed);
    QVERIFY(refused.empty() || (refused.size() == 1 && refused[0].status == 503));
    if (!refused.empty())
        QVERIFY(dateOf(refused[0].head).isValid());

    RawConnection other(service.port(), 0, "127.0.0.2");
    QVERIFY(other.isOpen());
    other.send(request(startPage));
    const auto otherAnswers = splitAnswers(other.readAnswers(1, 5000));
    QCOMPARE(otherAnswers.size(), std::size_t(1));
    QCOMPARE(otherAnswers[0].status, otherClientServed ? 200 : 503);

    QVERIFY(log.waitFor(" refused ", 1, 3000));
    const std::string counted = log.containing(" refused ").front();
    QVERIFY2(counted.find(otherClientServed
                              ? " 0 at the cap of 10000 open connections, 1 from clients at their "
                                "cap of 4;"
                              : " at the cap of 4 open connections, 0 from clients") !=
                 std::string::npos,
             counted.c_str());

    // The service sees the end of the client's sending and closes the connection. It takes
    // new connections on the thread that closed it, after it, so the next one finds the room.
    held.back()->shutdownSending();
    held.back()->readUntilClosed(5000, &closed);
    QVERIFY(closed);
    held.pop_back();
    QCOMPARE(get(service.port(), startPage).status, 200);
}

// A flood of refused connections costs one log line a second, with the count and a total.
void TestServiceLimits::refusalsAreCountedOnceASecond()
{
    ManualClock clock;
    LogLines log;
    service::ServerSettings settings = clockedSettings(clock);
    settings.limits.maxConnectionsPerClient = 2;
    settings.log = log.sink();
    RunningService service(smallCatalogue(), settings);
    QVERIFY2(service.isReady(), service.error().c_str());
    RawConnection first(service.port());
    RawConnection second(service.port());
    QVERIFY(first.send(request("/")) && second.send(request("/")));
    QCOMPARE(splitAnswers(first.readAnswers(1, 5000)).size(), std::size_t(1));
    QCOMPARE(splitAnswers(second.readAnswers(1, 5000)).size(), std::size_t(1));

    constexpr int flood = 40;
    for (int i = 0; i < flood; ++i) {
        RawConnection refused(service.port());
        bool closed = false;
        refused.readUntilClosed(5000, &closed);
        QVERIFY(closed);
    }
    // Within one second of the clock, however long the flood took: one line, which may have
    // come before the last refusals.
    QVERIFY(log.waitFor(" refused ", 1, 5000));
    QVERIFY(!log.waitFor(" refused ", 2, 100));
    clock.advance(settings.limits.refusalLogInterval);
    QVERIFY(log.waitFor(std::to_string(flood) + " refused since the start", 1, 5000));
    const auto lines = log.containing(" refused ");
    QVERIFY2(lines.size() <= 2, lines.back().c_str());
    int counted = 0;
    for (const std::string &line : lines)
        counted += std::stoi(line.substr(line.find(" refused ") + 9));
    QCOMPARE(counted, flood);
    QVERIFY(lines.back().find("most from 127.0.0.1") != std::string::npos);
}

// Stopping does not wait for clients that are in no hurry: connections waiting for a request
// are closed and the service ends. Its clock stands still, so no deadline can end them.
void TestServiceLimits::stopClosesWaitingConnections()
{
    const ManualClock clock;
    auto service = std::make_unique<RunningService>(smallCatalogue(), clockedSettings(clock));
    QVERIFY2(service->isReady(), service->error().c_str());
    RawConnection idle(service->port());
    RawConnection slow(service->port());
    slow.send("GET / HTTP/1.1\r\nHost: t\r\n");
    QCOMPARE(get(service->port(), "/").status, 200);
    service.reset();
    bool closed = false;
    idle.readUntilClosed(1000, &closed);
    QVERIFY(closed);
    slow.readUntilClosed(1000, &closed);
    QVERIFY(closed);
}

QTEST_APPLESS_MAIN(TestServiceLimits)
#include "tst_servicelimits.moc"
