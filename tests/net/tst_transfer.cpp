#include "net/transfer.h"
#include "support/httpfixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using net::Transfer;
using testsupport::HttpFixture;

Q_DECLARE_METATYPE(HttpFixture::Response)

namespace {

// Runs one fetch to its end on the test's event loop.
Transfer::Result fetch(Transfer &transfer, const QUrl &url)
{
    QObject owner;
    net::TransferJob *job = transfer.OpenURL(url, &owner);
    QSignalSpy finished(job, &net::TransferJob::finished);
    if (!finished.wait(10'000))
        qFatal("fetch of %s never finished", qPrintable(url.toString()));
    return finished.takeFirst().at(0).value<Transfer::Result>();
}

} // namespace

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

        const QByteArray cjk = "\xE7\x94\xB5\xE5\xBD\xB1\x01?TtbBa?1?1";
        QTest::newRow("ok, exact bytes")
            << HttpFixture::Response::ok(cjk) << Transfer::Outcome::Ok << cjk;
        QTest::newRow("ok, empty body")
            << HttpFixture::Response::ok({}) << Transfer::Outcome::Ok << QByteArray();
        QTest::newRow("server error with a body") << HttpFixture::Response::error(500, "?TtbBa?9?9")
                                                  << Transfer::Outcome::HttpError << QByteArray();
        QTest::newRow("not found")
            << HttpFixture::Response::error(404) << Transfer::Outcome::HttpError << QByteArray();
        QTest::newRow("reset") << HttpFixture::Response::reset()
                               << Transfer::Outcome::ConnectionFailed << QByteArray();
        QTest::newRow("no answer within the time-out")
            << HttpFixture::Response::silent() << Transfer::Outcome::TimedOut << QByteArray();
        QTest::newRow("body over the cap") << HttpFixture::Response::ok(QByteArray(5000, 'x'))
                                           << Transfer::Outcome::TooLarge << QByteArray();
    }

    void outcomes()
    {
        QFETCH(HttpFixture::Response, response);
        QFETCH(Transfer::Outcome, outcome);
        QFETCH(QByteArray, body);

        HttpFixture server;
        server.setHandler([&](const QByteArray &) { return response; });
        Transfer transfer;
        // Only the row about the time-out waits for it; an answer that comes is never held to
        // it, however busy the machine running the test.
        transfer.setTimeout(outcome == Transfer::Outcome::TimedOut ? 300ms : 60s);
        transfer.setMaxBodyBytes(4096);
        const Transfer::Result result = fetch(transfer, server.url(u"/qelvo/x?page=1"_s));
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.body, body);
        // The network stack may retry a GET once after a reset; it asks for the same address.
        QVERIFY(!server.targets().isEmpty());
        for (const QByteArray &target : server.targets())
            QCOMPARE(target, QByteArray("/qelvo/x?page=1"));
    }

    // A conditional GET sends the tag it was given; the service's 304 means the caller's copy
    // holds, with the 304's headers to refresh it by. A 304 to a question never asked is no
    // answer at all. A complete answer brings its headers and a body without slack.
    void conditionalFetch_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<HttpFixture::Response>("response");
        QTest::addColumn<Transfer::Outcome>("outcome");
        QTest::newRow("unchanged")
            << QByteArray("\"v1\"")
            << HttpFixture::Response::notModified().withHeader("ETag", "\"v1\"")
            << Transfer::Outcome::NotModified;
        QTest::newRow("changed")
            << QByteArray("\"v1\"")
            << HttpFixture::Response::ok("?TtbBa?0?0").withHeader("ETag", "\"v2\"")
            << Transfer::Outcome::Ok;
        QTest::newRow("304 unasked")
            << QByteArray() << HttpFixture::Response::notModified().withHeader("ETag", "\"v1\"")
            << Transfer::Outcome::HttpError;
    }

    void conditionalFetch()
    {
        QFETCH(QByteArray, tag);
        QFETCH(HttpFixture::Response, response);
        QFETCH(Transfer::Outcome, outcome);
        HttpFixture server;
        QByteArray asked = "(none)";
        server.setRequestHandler([&](const HttpFixture::Request &request) {
            asked = request.header("If-None-Match");
            return response;
        });
        Transfer transfer;
        QObject owner;
        const QUrl url = server.url(u"/qelvo/x?page=1"_s);
        net::TransferJob *job = tag.isEmpty() ? transfer.OpenURL(url, &owner)
                                              : transfer.OpenURLIfChanged(url, tag, &owner);
        QSignalSpy finished(job, &net::TransferJob::finished);
        QVERIFY(finished.wait(10'000));
        const auto result = finished.takeFirst().at(0).value<Transfer::Result>();
        QCOMPARE(asked, tag);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.body, outcome == Transfer::Outcome::Ok ? response.body : QByteArray());
        QCOMPARE(result.body.capacity(), result.body.size());
        QCOMPARE(result.header("etag"), outcome == Transfer::Outcome::HttpError
                                            ? QByteArray()
                                            : response.headers[0].second);
    }

    void refusedConnectionFails()
    {
        Transfer transfer;
        const Transfer::Result result = fetch(transfer, HttpFixture::refusingUrl(u"/qelvo/x"_s));
        QCOMPARE(result.outcome, Transfer::Outcome::ConnectionFailed);
        QVERIFY(result.body.isEmpty());
    }

    void followsRedirectsWithinLimit()
    {
        HttpFixture server;
        server.setHandler([&](const QByteArray &target) {
            const int hop = target.mid(target.lastIndexOf('/') + 1).toInt();
            if (hop == 3)
                return HttpFixture::Response::ok("done");
            HttpFixture::Response moved = HttpFixture::Response::error(302);
            moved.headers.append({"Location", "/hop/" + QByteArray::number(hop + 1)});
            return moved;
        });
        Transfer transfer;
        QCOMPARE(fetch(transfer, server.url(u"/hop/0"_s)).body, QByteArray("done"));

        // A server that redirects forever is given up on.
        server.setHandler([](const QByteArray &target) {
            HttpFixture::Response moved = HttpFixture::Response::error(302);
            moved.headers.append({"Location", target + "x"});
            return moved;
        });
        QCOMPARE_NE(fetch(transfer, server.url(u"/loop"_s)).outcome, Transfer::Outcome::Ok);
    }

    // An aborted fetch, or one whose owner goes away, drops its connection at once and never
    // reports, even when its answer arrives afterwards.
    void abortedFetchNeverReports_data()
    {
        QTest::addColumn<bool>("deleteOwner");
        QTest::newRow("abort") << false;
        QTest::newRow("owner deleted") << true;
    }

    void abortedFetchNeverReports()
    {
        QFETCH(bool, deleteOwner);
        HttpFixture server;
        server.setHandler([](const QByteArray &) { return HttpFixture::Response::held("late"); });
        Transfer transfer;
        auto owner = std::make_unique<QObject>();
        QPointer<net::TransferJob> job = transfer.OpenURL(server.url(u"/slow"_s), owner.get());
        QSignalSpy finished(job.get(), &net::TransferJob::finished);
        QTRY_COMPARE(server.targets().size(), 1);
        QVERIFY(job->isRunning());

        if (deleteOwner)
            owner.reset();
        else
            job->abort();
        QTRY_COMPARE(server.abandonedRequests(), 1);
        QTRY_VERIFY(job.isNull());
        QCOMPARE(server.releaseHeld(), 0);

        // A later fetch on the same transfer is unaffected, and the first still said nothing.
        server.setHandler([](const QByteArray &) { return HttpFixture::Response::ok("next"); });
        QCOMPARE(fetch(transfer, server.url(u"/next"_s)).body, QByteArray("next"));
        QCOMPARE(finished.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTransfer)
#include "tst_transfer.moc"
