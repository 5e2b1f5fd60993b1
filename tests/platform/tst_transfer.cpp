/*
 * Fetches from a local HTTP fixture and checks how each kind of answer maps to an outcome and a
 * body. OpenURL() hands back its result directly, so the tests read the return value and wait for
 * no signal. Where a server is used, its handler is installed before the fetch that needs it, and
 * the targets it records show what was really asked for.
 */
#include "platform/transfer.h"
#include "support/httpfixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using platform::Transfer;
using testsupport::HttpFixture;

// Makes the response type known to Qt's meta-type system, through which addColumn and QFETCH
// identify the type of a column.
Q_DECLARE_METATYPE(HttpFixture::Response)

class TestTransfer final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fetch gives the body only for a complete 2xx answer; anything else is a failure that
    // names its cause and carries no body.
    void outcomes_data()
    {
        QTest::addColumn<HttpFixture::Response>("response");
        QTest::addColumn<Transfer::Outcome>("outcome");
        QTest::addColumn<QByteArray>("body");

        // Bytes above 0x7F and a control byte make the row fail if the body goes through a lossy
        // text conversion.
        const QByteArray cjk = "\xE7\x94\xB5\xE5\xBD\xB1\x01?TtbBa?1?1";
        QTest::newRow("ok, exact bytes")
            << HttpFixture::Response::ok(cjk) << Transfer::Outcome::Ok << cjk;
        QTest::newRow("ok, empty body")
            << HttpFixture::Response::ok({}) << Transfer::Outcome::Ok << QByteArray();
        // The server does send a body here; the empty expectation shows that it must be dropped
        // and not passed on with the failure.
        QTest::newRow("server error with a body") << HttpFixture::Response::error(500, "?TtbBa?9?9")
                                                  << Transfer::Outcome::HttpError << QByteArray();
        QTest::newRow("not found")
            << HttpFixture::Response::error(404) << Transfer::Outcome::HttpError << QByteArray();
        QTest::newRow("reset") << HttpFixture::Response::reset()
                               << Transfer::Outcome::ConnectionFailed << QByteArray();
        QTest::newRow("no answer within the time-out")
            << HttpFixture::Response::silent() << Transfer::Outcome::TimedOut << QByteArray();
        // 5000 bytes exceed the 4096 that outcomes() allows. The expected body is empty, not the
        // first 4096 bytes.
        QTest::newRow("body over the cap") << HttpFixture::Response::ok(QByteArray(5000, 'x'))
                                           << Transfer::Outcome::TooLarge << QByteArray();
    }

    void outcomes()
    {
        QFETCH(HttpFixture::Response, response);
        QFETCH(Transfer::Outcome, outcome);
        QFETCH(QByteArray, body);

        HttpFixture server;
        // The handler refers to response, which is declared before server and so outlives it.
        server.setHandler([&](const QByteArray &) { return response; });
        Transfer transfer;
        // The silent row has to wait this limit out, so a longer one would slow that row by as
        // much.
        transfer.setTimeout(300ms);
        transfer.setMaxBodyBytes(4096);
        const Transfer::Result result = transfer.OpenURL(server.url(u"/qelvo/x?page=1"_s));
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.body, body);
        // The network stack may retry a GET once after a reset; it asks for the same address.
        QVERIFY(!server.targets().isEmpty());
        for (const QByteArray &target : server.targets())
            QCOMPARE(target, QByteArray("/qelvo/x?page=1"));
    }

    void refusedConnectionFails()
    {
        Transfer transfer;
        const Transfer::Result result = transfer.OpenURL(HttpFixture::refusingUrl(u"/qelvo/x"_s));
        // Same outcome as the reset row of outcomes_data(): a refused and a dropped connection are
        // not told apart.
        QCOMPARE(result.outcome, Transfer::Outcome::ConnectionFailed);
        QVERIFY(result.body.isEmpty());
    }

    void followsRedirectsWithinLimit()
    {
        HttpFixture server;
        server.setHandler([&](const QByteArray &target) {
            // The hop number travels in the path, so the handler keeps no state. From /hop/0 the
            // answers lead to /hop/1, /hop/2 and /hop/3, which means three redirects must be
            // followed before the body arrives.
            const int hop = target.mid(target.lastIndexOf('/') + 1).toInt();
            if (hop == 3)
                return HttpFixture::Response::ok("done");
            HttpFixture::Response moved = HttpFixture::Response::error(302);
            moved.headers.append({"Location", "/hop/" + QByteArray::number(hop + 1)});
            return moved;
        });
        Transfer transfer;
        QCOMPARE(transfer.OpenURL(server.url(u"/hop/0"_s)).body, QByteArray("done"));

        // A server that redirects forever is given up on.
        server.setHandler([](const QByteArray &target) {
            HttpFixture::Response moved = HttpFixture::Response::error(302);
            // The address grows with each answer, /loop, /loopx, /loopxx, so looking for a
            // repeated address would not end the chain.
            moved.headers.append({"Location", target + "x"});
            return moved;
        });
        QCOMPARE_NE(transfer.OpenURL(server.url(u"/loop"_s)).outcome, Transfer::Outcome::Ok);
    }
};

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
