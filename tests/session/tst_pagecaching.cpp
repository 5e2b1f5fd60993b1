#include "session/browsingsession.h"
#include "support/httpfixture.h"

#include "catalogue/recordmodel.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using catalogue::SearchField;
using session::BrowsingSession;
using session::FailureReason;
using session::LoadStatus;
using session::PageUse;
using testsupport::HttpFixture;

Q_DECLARE_METATYPE(HttpFixture::Response)

namespace {

QByteArray record(const QString &title)
{
    return (QStringList{u"电影-动作"_s, title, u"备注"_s, u"2026-12-01 10:00"_s,
                        u"A/*/http://dl.example/a/**/"_s, u"1"_s}
                .join(QChar(2)) +
            QChar(1))
        .toUtf8();
}

// A catalogue service with validators: each answer carries the tag of the catalogue's version
// (when `tags` is on) and `cacheControl`; a request whose If-None-Match names the current
// tag gets 304. Titles name the page, the query and the version, so a test sees what is shown.
struct Catalogue
{
    int pages = 20;
    int version = 1;
    QByteArray cacheControl = "max-age=60";
    bool tags = true;
    qint64 lastId = 0; // sent as Qelvo-Last-Id with every answer when above 0
    int notModifiedSent = 0;
    QList<QByteArray> conditions; // If-None-Match of each request, empty when none

    QByteArray tag() const { return "\"v" + QByteArray::number(version) + "\""; }

    HttpFixture::Response answer(const HttpFixture::Request &request)
    {
        conditions.append(request.header("If-None-Match"));
        HttpFixture::Response response;
        if (tags && request.header("If-None-Match") == tag()) {
            ++notModifiedSent;
            response = HttpFixture::Response::notModified();
        } else {
            const QUrlQuery query(QUrl(QString::fromUtf8(request.target)));
            const QString name =
                u"p%1 %2 v%3"_s.arg(query.queryItemValue(u"page"_s), query.queryItemValue(u"q"_s),
                                    QString::number(version));
            response = HttpFixture::Response::ok(record(name + u" a"_s) + record(name + u" b"_s) +
                                                 "?TtbBa?" + QByteArray::number(pages * 2) + "?" +
                                                 QByteArray::number(pages));
        }
        if (tags)
            response.headers.append({"ETag", tag()});
        if (!cacheControl.isEmpty())
            response.headers.append({"Cache-Control", cacheControl});
        if (lastId > 0)
            response.headers.append({"Qelvo-Last-Id", QByteArray::number(lastId)});
        return response;
    }
};

QByteArray target(int page, const QByteArray &query = {})
{
    return "/qelvo/admin_upload.php?page=" + QByteArray::number(page) + query;
}

} // namespace

class TestPageCaching final : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpFixture> server;
    std::unique_ptr<BrowsingSession> browsing;
    Catalogue catalogue;

    void serveCatalogue()
    {
        server->setRequestHandler(
            [this](const HttpFixture::Request &request) { return catalogue.answer(request); });
    }

    // Shows page 1 of the whole catalogue and holds every later answer until the test releases
    // it; true once the fetch of page 2 ahead of the user has reached the service.
    [[nodiscard]] bool startHoldingTheRest()
    {
        server->setRequestHandler([this](const HttpFixture::Request &request) {
            HttpFixture::Response response = catalogue.answer(request);
            if (request.target != target(1))
                response.kind = HttpFixture::Response::Kind::Held;
            return response;
        });
        if (!andWait([&] { browsing->start(); }))
            return false;
        return QTest::qWaitFor([this] { return server->requestsFor(target(2)) == 1; }, 10'000);
    }

    // Runs `action`, which starts a load, and waits for that load to end by itself.
    [[nodiscard]] bool andWait(const std::function<void()> &action) const
    {
        QSignalSpy finished(browsing.get(), &BrowsingSession::loadFinished);
        action();
        return (!finished.isEmpty() || finished.wait(10'000)) && finished.size() == 1;
    }

    QString address(const QByteArray &target) const
    {
        return server->url(QString::fromUtf8(target)).toString();
    }
    QString title(int row) const
    {
        return browsing->records()->records().value(row).Title().toString();
    }

private Q_SLOTS:
    void init()
    {
        catalogue = Catalogue();
        server = std::make_unique<HttpFixture>();
        serveCatalogue();
        browsing = std::make_unique<BrowsingSession>(
            catalogue::Endpoint::at(server->url(u"/qelvo/"_s).toString()));
    }
    void cleanup()
    {
        browsing.reset();
        server.reset();
    }

    // The next page is fetched while the user reads; turning to it while it is fresh shows it
    // at once, without a request, a busy cursor or a "loading" status, and fetches the one
    // after it in turn.
    void prefetchedPageShownAtOnce()
    {
        QVERIFY(andWait([&] { browsing->start(); }));
        QTRY_VERIFY(browsing->cache().contains(address(target(2))));
        QCOMPARE(server->requestsFor(target(2)), 1);
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::StartUp, u"40"_s));

        QSignalSpy loading(browsing.get(), &BrowsingSession::loadingChanged);
        QSignalSpy statuses(browsing.get(), &BrowsingSession::statusChanged);
        browsing->nextPage();
        QCOMPARE(title(0), u"p2  v1 a"_s);
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::NextPage, u"40"_s));
        QCOMPARE(statuses.size(), 1);
        QCOMPARE(loading.size(), 0);
        QCOMPARE(server->requestsFor(target(2)), 1);
        QTRY_VERIFY(browsing->cache().contains(address(target(3))));

        // Back to a page seen a moment ago: no request either.
        const qsizetype asked = server->targets().size();
        browsing->previousPage();
        QCOMPARE(title(0), u"p1  v1 a"_s);
        QCOMPARE(server->targets().size(), asked);
    }

    // A copy past its freshness is asked about with its tag, and a 304 shows it; without a
    // tag, or after "no-store", the page is asked for in full; a fresh copy is not asked
    // about at all.
    void revisitFollowsTheValidators_data()
    {
        QTest::addColumn<QByteArray>("cacheControl");
        QTest::addColumn<bool>("tags");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("requests");         // for the revisit
        QTest::addColumn<QByteArray>("condition"); // If-None-Match of that request
        QTest::addColumn<int>("notModified");
        QTest::addColumn<QString>("title");
        QTest::newRow("stale, unchanged") << QByteArray("max-age=0") << true << false << 1
                                          << QByteArray("\"v1\"") << 1 << u"p1  v1 a"_s;
        QTest::newRow("stale, changed by an import") << QByteArray("max-age=0") << true << true << 1
                                                     << QByteArray("\"v1\"") << 0 << u"p1  v2 a"_s;
        QTest::newRow("no-cache") << QByteArray("no-cache") << true << false << 1
                                  << QByteArray("\"v1\"") << 1 << u"p1  v1 a"_s;
        QTest::newRow("no tag") << QByteArray("max-age=0") << false << false << 1 << QByteArray()
                                << 0 << u"p1  v1 a"_s;
        QTest::newRow("no-store") << QByteArray("no-store") << true << false << 1 << QByteArray()
                                  << 0 << u"p1  v1 a"_s;
        QTest::newRow("no Cache-Control")
            << QByteArray() << true << true << 1 << QByteArray("\"v1\"") << 0 << u"p1  v2 a"_s;
        QTest::newRow("fresh") << QByteArray("max-age=60") << true << true << 0 << QByteArray() << 0
                               << u"p1  v1 a"_s;
    }

    void revisitFollowsTheValidators()
    {
        QFETCH(QByteArray, cacheControl);
        QFETCH(bool, tags);
        QFETCH(bool, changed);
        QFETCH(int, requests);
        QFETCH(QByteArray, condition);
        QFETCH(int, notModified);
        QFETCH(QString, title);
        browsing->setPrefetching(false);
        catalogue.cacheControl = cacheControl;
        catalogue.tags = tags;
        QVERIFY(andWait([&] { browsing->start(); }));
        QVERIFY(andWait([&] { browsing->nextPage(); }));
        if (changed)
            ++catalogue.version;

        const qsizetype before = server->targets().size();
        QVERIFY(andWait([&] { browsing->previousPage(); }));
        QCOMPARE(server->targets().size() - before, requests);
        if (requests > 0)
            QCOMPARE(catalogue.conditions.last(), condition);
        QCOMPARE(catalogue.notModifiedSent, notModified);
        QCOMPARE(this->title(0), title);
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::PreviousPage, u"40"_s));
    }

    // The page on screen carries the catalogue's last id as its answer told it, also when it is
    // shown from a kept copy: a 304 tells it anew, a fresh copy keeps its own.
    void lastIdOfThePageShown()
    {
        browsing->setPrefetching(false);
        catalogue.cacheControl = "max-age=0";
        QVERIFY(andWait([&] { browsing->start(); }));
        QVERIFY(!browsing->shownLastId().has_value());
        catalogue.lastId = 40;
        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QCOMPARE(browsing->shownLastId().value_or(-1), qint64(40));

        // Records added to other listings: page 1 is unchanged, and its 304 tells the new id.
        catalogue.lastId = 45;
        catalogue.cacheControl = "max-age=60";
        QVERIFY(andWait([&] { browsing->previousPage(); }));
        QCOMPARE(catalogue.notModifiedSent, 1);
        QCOMPARE(browsing->shownLastId().value_or(-1), qint64(45));
        catalogue.lastId = 50;
        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QCOMPARE(browsing->shownLastId().value_or(-1), qint64(50));
        const qsizetype asked = server->targets().size();
        QVERIFY(andWait([&] { browsing->previousPage(); }));
        QCOMPARE(server->targets().size(), asked);
        QCOMPARE(browsing->shownLastId().value_or(-1), qint64(45));
    }

    // F5 asks the service even when the copy is fresh, conditionally, and shows what it says.
    void reloadAsksEvenWhenFresh()
    {
        browsing->setPrefetching(false);
        QVERIFY(andWait([&] { browsing->start(); }));
        QVERIFY(andWait([&] { browsing->reload(); }));
        QCOMPARE(server->requestsFor(target(1)), 2);
        QCOMPARE(catalogue.conditions.last(), QByteArray("\"v1\""));
        QCOMPARE(catalogue.notModifiedSent, 1);

        ++catalogue.version;
        QVERIFY(andWait([&] { browsing->reload(); }));
        QCOMPARE(title(0), u"p1  v2 a"_s);
    }

    // When the service cannot be reached, a kept copy of the page asked for is shown and the
    // status says it is a saved copy and from when; paging among saved copies works alike.
    // Without a copy, or when the service answers with a client error, it fails as always.
    void savedCopiesWhenOutOfReach_data()
    {
        QTest::addColumn<HttpFixture::Response>("failure");
        QTest::addColumn<FailureReason>("reason");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("saved");
        QTest::newRow("reset") << HttpFixture::Response::reset() << FailureReason::Unreachable << 0
                               << true;
        QTest::newRow("server error")
            << HttpFixture::Response::error(503) << FailureReason::HttpStatus << 503 << true;
        QTest::newRow("time-out") << HttpFixture::Response::silent() << FailureReason::TimedOut << 0
                                  << true;
        QTest::newRow("not found")
            << HttpFixture::Response::error(404) << FailureReason::HttpStatus << 404 << false;
    }

    void savedCopiesWhenOutOfReach()
    {
        QFETCH(HttpFixture::Response, failure);
        QFETCH(FailureReason, reason);
        QFETCH(int, httpStatus);
        QFETCH(bool, saved);
        browsing->setPrefetching(false);
        browsing->transfer().setTimeout(300ms);
        catalogue.cacheControl = "max-age=0";
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(andWait([&] { browsing->start(); }));
        QVERIFY(andWait([&] { browsing->nextPage(); }));
        const QDateTime after = QDateTime::currentDateTime();

        server->setHandler([failure](const QByteArray &) { return failure; });
        QVERIFY(andWait([&] { browsing->previousPage(); }));
        if (!saved) {
            QCOMPARE(browsing->status(), LoadStatus::failed(reason, httpStatus));
            QCOMPARE(title(0), u"p2  v1 a"_s);
            return;
        }
        const QDateTime savedAt = browsing->status().savedAt;
        QVERIFY(before <= savedAt && savedAt <= after);
        QCOMPARE(browsing->status(),
                 LoadStatus::saved(PageUse::PreviousPage, u"40"_s, savedAt, reason, httpStatus));
        QCOMPARE(title(0), u"p1  v1 a"_s);
        QCOMPARE(browsing->shownPage()->page, 1);

        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QCOMPARE(browsing->status().state, LoadStatus::State::Saved);
        QCOMPARE(title(0), u"p2  v1 a"_s);
        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QCOMPARE(browsing->status(), LoadStatus::failed(reason, httpStatus));
        QCOMPARE(browsing->shownPage()->page, 2);
    }

    // A fetch ahead gives way to the user: a new listing drops it, no fetch ahead starts while
    // the user's load runs, and the new listing's own next page is fetched once it is shown.
    void prefetchGivesWayToTheUser()
    {
        QVERIFY(startHoldingTheRest());

        browsing->search(u"x"_s, SearchField::Title);
        QTRY_COMPARE(server->abandonedRequests(), 1);
        QTRY_COMPARE(server->requestsFor(target(1, "&q=x&t=1")), 1);
        QVERIFY(andWait([&] { QCOMPARE(server->releaseHeld(), 1); }));
        QCOMPARE(title(0), u"p1 x v1 a"_s);
        QTRY_COMPARE(server->requestsFor(target(2, "&q=x&t=1")), 1);
        QCOMPARE(server->targets(), (QList<QByteArray>{target(1), target(2), target(1, "&q=x&t=1"),
                                                       target(2, "&q=x&t=1")}));
        QVERIFY(!browsing->cache().contains(address(target(2))));
    }

    // What the user does while a page is fetched ahead: a click on that page waits for the
    // same request instead of sending another; Esc stops it like any load; Esc with no load of
    // theirs leaves the fetch ahead alone; closing the window drops it.
    void userActionsDuringPrefetch()
    {
        QVERIFY(startHoldingTheRest());

        browsing->cancel();
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::StartUp, u"40"_s));

        QSignalSpy loading(browsing.get(), &BrowsingSession::loadingChanged);
        browsing->nextPage();
        browsing->nextPage();
        QVERIFY(browsing->isLoading());
        QCOMPARE(browsing->status(), LoadStatus::loading());
        QVERIFY(andWait([&] { QCOMPARE(server->releaseHeld(), 1); }));
        QCOMPARE(title(0), u"p2  v1 a"_s);
        QCOMPARE(server->requestsFor(target(2)), 1);
        QCOMPARE(loading.size(), 2);

        QTRY_COMPARE(server->requestsFor(target(3)), 1);
        browsing->nextPage();
        browsing->cancel();
        QCOMPARE(browsing->status(), LoadStatus::cancelled());
        QTRY_COMPARE(server->abandonedRequests(), 1);
        QCOMPARE(title(0), u"p2  v1 a"_s);

        browsing->nextPage();
        QTRY_COMPARE(server->requestsFor(target(3)), 2);
        browsing.reset();
        QTRY_COMPARE(server->abandonedRequests(), 2);
    }

    // Paging forward through a listing asks for each page once: ten steps, at most eleven
    // requests (the ten pages and the one ahead of the last), however fast the clicks come.
    void pagingForwardAsksOncePerPage()
    {
        server->setAnswerDelay(50ms);
        QVERIFY(andWait([&] { browsing->start(); }));
        server->clearTargets();
        for (int page = 2; page <= 11; ++page) {
            // Half the clicks come while the page ahead is on its way, half after it arrived.
            if (page % 2 == 0)
                QTRY_VERIFY(browsing->cache().contains(address(target(page))));
            else
                QTRY_COMPARE(server->requestsFor(target(page)), 1);
            browsing->nextPage();
            if (browsing->isLoading()) {
                QSignalSpy finished(browsing.get(), &BrowsingSession::loadFinished);
                QVERIFY(finished.wait(10'000));
            }
            QCOMPARE(browsing->shownPage()->page, page);
        }
        QTRY_COMPARE(server->requestsFor(target(12)), 1);
        QVERIFY2(server->targets().size() <= 11, server->targets().join(' ').constData());
        for (const QByteArray &asked : server->targets())
            QCOMPARE(server->requestsFor(asked), 1);
    }
};

QTEST_GUILESS_MAIN(TestPageCaching)
#include "tst_pagecaching.moc"
