#include "session/browsingsession.h"
#include "session/recordfilter.h"
#include "session/searchhistory.h"
#include "session/searchhistorymodel.h"
#include "support/httpfixture.h"

#include "catalogue/downloadlinkmodel.h"
#include "catalogue/recordmodel.h"

#include <QAbstractItemModelTester>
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

namespace QTest {
template <> char *toString(const LoadStatus &status)
{
    return QTest::toString(u"state %1 use %2 total '%3' reason %4 http %5"_s.arg(int(status.state))
                               .arg(int(status.use))
                               .arg(status.total)
                               .arg(int(status.reason))
                               .arg(status.httpStatus));
}
} // namespace QTest

namespace {

QByteArray record(const QString &title, const QString &downloads)
{
    return (QStringList{u"电影-动作"_s, title, u"备注"_s, u"2026-12-01 10:00"_s, downloads, u"1"_s}
                .join(QChar(2)) +
            QChar(1))
        .toUtf8();
}

// A catalogue of `pages` pages of two records each. Titles name the page, the query and the
// field, so that a test sees which page of which listing is on screen; each record has links
// of its own.
QByteArray pageBody(const QByteArray &target, int pages)
{
    const QUrlQuery query(QUrl(QString::fromUtf8(target)));
    const QString name = u"p%1 %2 t%3"_s.arg(query.queryItemValue(u"page"_s),
                                             query.queryItemValue(u"q"_s, QUrl::FullyDecoded),
                                             query.queryItemValue(u"t"_s));
    return record(name + u" a"_s, u"A/*/http://dl.example/a/**/"_s) +
           record(name + u" b"_s, u"B1/*/ftp://dl.example/b1/**/B2/*/magnet:?xt=b2/**/"_s) +
           "?TtbBa?" + QByteArray::number(pages * 2) + "?" + QByteArray::number(pages);
}

HttpFixture::Handler catalogueOf(int pages)
{
    return [pages](const QByteArray &target) {
        return HttpFixture::Response::ok(pageBody(target, pages));
    };
}

HttpFixture::Handler heldCatalogueOf(int pages)
{
    return [pages](const QByteArray &target) {
        return HttpFixture::Response::held(pageBody(target, pages));
    };
}

QStringList labels(const catalogue::DownloadLinkModel &links)
{
    QStringList texts;
    for (const catalogue::DownloadEntry &entry : links.entries())
        texts.append(entry.label);
    return texts;
}

} // namespace

class TestSession final : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpFixture> server;
    std::unique_ptr<BrowsingSession> browsing;

    // These rules are those of the loads the user asks for; the fetches ahead of them, which
    // send requests of their own, are tested in tst_pagecaching.
    void makeSession(const QUrl &base)
    {
        browsing = std::make_unique<BrowsingSession>(catalogue::Endpoint::at(base.toString()));
        browsing->setPrefetching(false);
    }

    // Runs `action`, which starts a load, and waits for that load to end by itself.
    [[nodiscard]] bool andWait(const std::function<void()> &action) const
    {
        QSignalSpy finished(browsing.get(), &BrowsingSession::loadFinished);
        action();
        return finished.wait(10'000) && finished.size() == 1;
    }

    [[nodiscard]] bool start(int pages)
    {
        server->setHandler(catalogueOf(pages));
        return andWait([this] { browsing->start(); });
    }

    QString title(int row) const
    {
        return browsing->records()->records().value(row).Title().toString();
    }
    QByteArray lastTarget() const { return server->targets().last(); }

private Q_SLOTS:
    void init()
    {
        server = std::make_unique<HttpFixture>();
        makeSession(server->url(u"/qelvo/"_s));
    }
    void cleanup()
    {
        browsing.reset();
        server.reset();
    }

    // Each way to a page asks for its own form and says so in the status; paging stays within
    // the search on screen, in its field.
    void requestsAndStatus()
    {
        QAbstractItemModelTester records(browsing->records(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(start(3));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1"));
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::StartUp, u"6"_s));
        QCOMPARE(title(1), u"p1  t b"_s);
        QCOMPARE(std::pair(browsing->canGoBack(), browsing->canGoForward()),
                 std::pair(false, true));

        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=2"));
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::NextPage, u"6"_s));

        QVERIFY(andWait([&] { browsing->search(u"  C++ 剧  "_s, SearchField::Title); }));
        QCOMPARE(lastTarget(),
                 QByteArray("/qelvo/admin_upload.php?page=1&q=C%2B%2B%20%E5%89%A7&t=1"));
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::Search, u"6"_s));
        QCOMPARE(browsing->shownPage()->page, 1);

        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QCOMPARE(lastTarget(),
                 QByteArray("/qelvo/admin_upload.php?page=2&q=C%2B%2B%20%E5%89%A7&t=1"));
        QVERIFY(andWait([&] { browsing->previousPage(); }));
        QCOMPARE(lastTarget(),
                 QByteArray("/qelvo/admin_upload.php?page=1&q=C%2B%2B%20%E5%89%A7&t=1"));
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::PreviousPage, u"6"_s));
        QCOMPARE(std::pair(browsing->canGoBack(), browsing->canGoForward()),
                 std::pair(false, true));
    }

    // The page buttons' rule: no page before the first, none after the last the service named.
    void pagingBounds_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("forward");
        QTest::newRow("no page count") << 0 << false;
        QTest::newRow("one page") << 1 << false;
        QTest::newRow("two pages") << 2 << true;
    }

    void pagingBounds()
    {
        QFETCH(int, pages);
        QFETCH(bool, forward);
        QVERIFY(start(pages));
        QCOMPARE(browsing->canGoForward(), forward);
        QVERIFY(!browsing->canGoBack());
        browsing->previousPage();
        if (!forward)
            browsing->nextPage();
        QVERIFY(!browsing->isLoading());
        QCOMPARE(server->targets().size(), 1);
    }

    // A page step continues the listing whose page is on screen: a search that failed, or one
    // still on its way, does not become the listing paged through.
    void pagingContinuesTheListingOnScreen_data()
    {
        QTest::addColumn<SearchField>("field");
        QTest::addColumn<QByteArray>("nextTarget");
        QTest::newRow("category") << SearchField::Category
                                  << QByteArray("/qelvo/admin_upload.php?page=2&q=%E7%94%B5&t=0");
        QTest::newRow("title") << SearchField::Title
                               << QByteArray("/qelvo/admin_upload.php?page=2&q=%E7%94%B5&t=1");
    }

    void pagingContinuesTheListingOnScreen()
    {
        QFETCH(SearchField, field);
        QFETCH(QByteArray, nextTarget);
        QVERIFY(start(3));
        QVERIFY(andWait([&] { browsing->search(u"电"_s, field); }));

        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(503); });
        QVERIFY(andWait([&] { browsing->search(QString(), SearchField::Category); }));
        server->setHandler(catalogueOf(3));
        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QCOMPARE(lastTarget(), nextTarget);

        // A search still on its way is replaced by the step, which starts from the page on
        // screen (page 2), not from the search.
        server->setHandler(heldCatalogueOf(3));
        browsing->search(u"别的"_s, SearchField::Title);
        QTRY_COMPARE(server->targets().size(), 5);
        browsing->nextPage();
        QTRY_COMPARE(server->targets().size(), 6);
        QCOMPARE(lastTarget(), QByteArray(nextTarget).replace("page=2", "page=3"));
    }

    // The links are those of the current record of the page on screen: they follow the current
    // record, are emptied when another page is shown and stay when a step fails or is
    // cancelled.
    void linksFollowTheCurrentRecord()
    {
        QAbstractItemModelTester tester(browsing->links(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(start(3));
        const catalogue::DownloadLinkModel &links = *browsing->links();
        QCOMPARE(browsing->currentRecord(), -1);
        QCOMPARE(links.rowCount(), 0);

        QSignalSpy current(browsing.get(), &BrowsingSession::currentRecordChanged);
        browsing->setCurrentRecord(1);
        QCOMPARE(labels(links), (QStringList{u"B1"_s, u"B2"_s}));
        QCOMPARE(browsing->linkAddress(1), u"magnet:?xt=b2"_s);
        QCOMPARE(browsing->linkAddress(2), QString());
        browsing->setCurrentRecord(0);
        QCOMPARE(labels(links), QStringList{u"A"_s});
        QCOMPARE(current.size(), 2);

        // Out of the page: no record, no links.
        browsing->setCurrentRecord(2);
        QCOMPARE(browsing->currentRecord(), -1);
        QCOMPARE(links.rowCount(), 0);
        browsing->setCurrentRecord(0);

        for (const auto &failure :
             {HttpFixture::Response::error(500), HttpFixture::Response::reset(),
              HttpFixture::Response::ok("<html>")}) {
            server->setHandler([failure](const QByteArray &) { return failure; });
            QVERIFY(andWait([&] { browsing->nextPage(); }));
            QCOMPARE(labels(links), QStringList{u"A"_s});
            QCOMPARE(browsing->currentRecord(), 0);
            QCOMPARE(title(0), u"p1  t a"_s);
        }
        server->setHandler(heldCatalogueOf(3));
        browsing->nextPage();
        QTRY_COMPARE(server->targets().size(), 5);
        browsing->cancel();
        QCOMPARE(labels(links), QStringList{u"A"_s});

        server->setHandler(catalogueOf(3));
        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QCOMPARE(title(0), u"p2  t a"_s);
        QCOMPARE(browsing->currentRecord(), -1);
        QCOMPARE(links.rowCount(), 0);
        QCOMPARE(current.last().at(0).toInt(), -1);

        // A search with no results leaves nothing to act on.
        server->setHandler(
            [](const QByteArray &) { return HttpFixture::Response::ok("?TtbBa?0?0"); });
        browsing->setCurrentRecord(1);
        QVERIFY(andWait([&] { browsing->search(u"无"_s, SearchField::Title); }));
        QCOMPARE(browsing->records()->rowCount(), 0);
        QCOMPARE(links.rowCount(), 0);
        QCOMPARE(browsing->linkAddress(0), QString());
    }

    // Reload repeats what did not arrive (a failed or cancelled load, also page 1 at start-up)
    // and otherwise loads the page on screen again.
    void reload()
    {
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(503); });
        QVERIFY(andWait([&] { browsing->start(); }));
        QCOMPARE(browsing->status(), LoadStatus::failed(FailureReason::HttpStatus, 503));
        QVERIFY(!browsing->shownPage());
        server->setHandler(catalogueOf(3));
        QVERIFY(andWait([&] { browsing->reload(); }));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1"));
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::StartUp, u"6"_s));

        server->setHandler(heldCatalogueOf(3));
        browsing->search(u"x"_s, SearchField::Title);
        QTRY_COMPARE(server->targets().size(), 3);
        browsing->reload(); // left to finish
        browsing->cancel();
        QTRY_COMPARE(server->abandonedRequests(), 1);
        QCOMPARE(title(0), u"p1  t a"_s);
        server->setHandler(catalogueOf(3));
        QVERIFY(andWait([&] { browsing->reload(); }));
        QCOMPARE(server->targets().size(), 4);
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=1&q=x&t=1"));
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::Search, u"6"_s));

        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QVERIFY(andWait([&] { browsing->reload(); }));
        QCOMPARE(lastTarget(), QByteArray("/qelvo/admin_upload.php?page=2&q=x&t=1"));
        QCOMPARE(browsing->shownPage()->page, 2);
    }

    // Every failure says why, and changes nothing but the status: the records, the page and the
    // paging stay those of the page on screen.
    void failureReasons_data()
    {
        QTest::addColumn<HttpFixture::Response>("response");
        QTest::addColumn<LoadStatus>("status");
        QTest::newRow("server error") << HttpFixture::Response::error(500, "?TtbBa?9?9")
                                      << LoadStatus::failed(FailureReason::HttpStatus, 500);
        QTest::newRow("not found") << HttpFixture::Response::error(404)
                                   << LoadStatus::failed(FailureReason::HttpStatus, 404);
        QTest::newRow("reset") << HttpFixture::Response::reset()
                               << LoadStatus::failed(FailureReason::Unreachable);
        QTest::newRow("silent") << HttpFixture::Response::silent()
                                << LoadStatus::failed(FailureReason::TimedOut);
        QTest::newRow("too large") << HttpFixture::Response::ok(QByteArray(5000, 'x'))
                                   << LoadStatus::failed(FailureReason::TooLarge);
        QTest::newRow("empty body") << HttpFixture::Response::ok({})
                                    << LoadStatus::failed(FailureReason::NotACataloguePage);
        QTest::newRow("error page") << HttpFixture::Response::ok("<html>busy</html>")
                                    << LoadStatus::failed(FailureReason::NotACataloguePage);
    }

    void failureReasons()
    {
        QFETCH(HttpFixture::Response, response);
        QFETCH(LoadStatus, status);
        browsing->transfer().setTimeout(300ms);
        browsing->transfer().setMaxBodyBytes(4096);
        QVERIFY(start(3));
        QVERIFY(andWait([&] { browsing->nextPage(); }));

        server->setHandler([&](const QByteArray &) { return response; });
        QSignalSpy pages(browsing.get(), &BrowsingSession::pageChanged);
        QVERIFY(andWait([&] { browsing->nextPage(); }));
        QCOMPARE(browsing->status(), status);
        QCOMPARE(pages.size(), 0);
        QCOMPARE(std::pair(browsing->total(), browsing->pageCount()), std::pair(u"6"_s, 3));
        QCOMPARE(browsing->shownPage()->page, 2);
        QCOMPARE(title(0), u"p2  t a"_s);
        QVERIFY(browsing->canGoBack() && browsing->canGoForward());
    }

    void refusedConnection()
    {
        makeSession(HttpFixture::refusingUrl(u"/qelvo/"_s));
        QVERIFY(andWait([&] { browsing->start(); }));
        QCOMPARE(browsing->status(), LoadStatus::failed(FailureReason::Unreachable));
        QVERIFY(!browsing->canGoForward());
    }

    // While the service is out of reach the session asks again on its own, waiting longer each
    // time; when a page comes it stops, and so it does when the user acts. A failure of another
    // kind (an answer with an error status) is not asked again.
    void reconnectsAfterAnOutage()
    {
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::reset(); });
        browsing->setReconnectDelays({20ms, 40ms});
        QVERIFY(andWait([this] { browsing->start(); }));
        QCOMPARE(browsing->status(), LoadStatus::failed(FailureReason::Unreachable));
        QVERIFY(browsing->isReconnecting());
        QVERIFY(!browsing->isReconnectAttempt());
        QTRY_VERIFY(server->targets().size() >= 3);
        QVERIFY(browsing->isReconnecting());
        // The attempt that reaches the service is the session's own, until its page comes.
        bool arrived = false;
        server->setHandler([&arrived](const QByteArray &target) {
            arrived = true;
            return HttpFixture::Response::held(pageBody(target, 2));
        });
        QTRY_VERIFY(arrived);
        QVERIFY(browsing->isReconnectAttempt());
        QCOMPARE(browsing->status(), LoadStatus::loading());
        QVERIFY(andWait([this] { QCOMPARE(server->releaseHeld(), 1); }));
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::StartUp, u"4"_s));
        QVERIFY(!browsing->isReconnecting());
        QVERIFY(!browsing->isReconnectAttempt());
        for (const QByteArray &asked : server->targets())
            QCOMPARE(asked, QByteArray("/qelvo/admin_upload.php?page=1"));

        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(404); });
        QVERIFY(andWait([this] { browsing->nextPage(); }));
        QVERIFY(!browsing->isReconnecting());

        server->setHandler([](const QByteArray &) { return HttpFixture::Response::reset(); });
        QVERIFY(andWait([this] { browsing->reload(); }));
        QVERIFY(browsing->isReconnecting());
        browsing->cancel();
        QVERIFY(!browsing->isReconnecting());
    }

    // One load at a time: the same request again leaves the running one alone, another request
    // replaces it and its answer is never shown, and a cancel changes nothing but the status.
    void oneLoadAtATime()
    {
        QVERIFY(start(3));
        QSignalSpy loading(browsing.get(), &BrowsingSession::loadingChanged);
        server->setHandler(heldCatalogueOf(3));
        browsing->nextPage();
        browsing->nextPage();
        QTRY_COMPARE(server->targets().size(), 2);
        QCOMPARE(browsing->status(), LoadStatus::loading());

        browsing->search(u"新"_s, SearchField::Category);
        QTRY_COMPARE(server->targets().size(), 3);
        QTRY_COMPARE(server->abandonedRequests(), 1);
        QCOMPARE(loading.size(), 1);
        QVERIFY(andWait([&] { QCOMPARE(server->releaseHeld(), 1); }));
        QCOMPARE(title(0), u"p1 新 t0 a"_s);
        QCOMPARE(loading.size(), 2);
        QCOMPARE(loading.last().at(0).toBool(), false);

        server->setHandler(heldCatalogueOf(3));
        QSignalSpy finished(browsing.get(), &BrowsingSession::loadFinished);
        browsing->nextPage();
        QTRY_COMPARE(server->targets().size(), 4);
        browsing->cancel();
        QCOMPARE(browsing->status(), LoadStatus::cancelled());
        QVERIFY(!browsing->isLoading());
        QTRY_COMPARE(server->abandonedRequests(), 2);
        QCOMPARE(server->releaseHeld(), 0);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(title(0), u"p1 新 t0 a"_s);
        QCOMPARE(browsing->shownPage()->page, 1);
    }

    // The history keeps the last 20 distinct searches, most recent first: a repeat moves up, the
    // same text in the other field is another search, blank texts are not kept; entries read
    // back from a file obey the same rules.
    void searchHistory()
    {
        using session::PastSearch;
        session::SearchHistory history;
        for (int i = 0; i < 25; ++i)
            history.add({QString::number(i), SearchField::Title});
        QCOMPARE(history.entries().size(), 20);
        QCOMPARE(history.entries().first(), (PastSearch{u"24"_s, SearchField::Title}));
        QCOMPARE(history.entries().last(), (PastSearch{u"5"_s, SearchField::Title}));

        history.add({u"10"_s, SearchField::Title});
        QCOMPARE(history.entries().size(), 20);
        QCOMPARE(history.entries().first().text, u"10"_s);
        QCOMPARE(history.entries().at(1).text, u"24"_s);
        history.add({u"10"_s, SearchField::Category});
        QCOMPARE(history.entries().size(), 20);
        QCOMPARE(history.entries().at(1), (PastSearch{u"10"_s, SearchField::Title}));
        history.add({u"   "_s, SearchField::Title});
        QCOMPARE(history.entries().first(), (PastSearch{u"10"_s, SearchField::Category}));
        // Texts that differ only in case are one search, and the latest spelling stays; the same
        // words within a scope are another.
        history.add({u"abc"_s, SearchField::Title});
        history.add({u"ABC"_s, SearchField::Title});
        QCOMPARE(history.entries().first(), (PastSearch{u"ABC"_s, SearchField::Title}));
        QCOMPARE(history.entries().at(1), (PastSearch{u"10"_s, SearchField::Category}));
        history.add({u"abc"_s, SearchField::Title, u"电影"_s});
        QCOMPARE(history.entries().at(1), (PastSearch{u"ABC"_s, SearchField::Title}));

        const session::SearchHistory read({{u"a"_s, SearchField::Title},
                                           {QString(), SearchField::Title},
                                           {u"b"_s, SearchField::Title},
                                           {u"a"_s, SearchField::Title}});
        QCOMPARE(read.entries(),
                 (QList<PastSearch>{{u"a"_s, SearchField::Title}, {u"b"_s, SearchField::Title}}));
        history.clear();
        QVERIFY(history.entries().isEmpty());
    }

    // A search the user typed is kept in the history; a category picked from a menu is not. The
    // history's lines are its searches, most recent first, each showing the field it looked in,
    // as a completer offers them.
    void typedSearchesKept()
    {
        QVERIFY(start(2));
        session::SearchHistoryModel *history = browsing->history();
        QAbstractItemModelTester tester(history);
        QVERIFY(andWait([this] { browsing->search(u"大明王朝"_s, SearchField::Title); }));
        QVERIFY(andWait([this] { browsing->browseCategory(u"电影-爱情"_s); }));
        QCOMPARE(QUrlQuery(QUrl(QString::fromUtf8(lastTarget()))).queryItemValue(u"t"_s), u"0"_s);
        QVERIFY(andWait([this] { browsing->search(u"大明王朝"_s, SearchField::Category); }));
        QVERIFY(andWait([this] { browsing->search(u"风华"_s, SearchField::Title); }));

        QCOMPARE(history->entries(),
                 (QList<session::PastSearch>{{u"风华"_s, SearchField::Title},
                                             {u"大明王朝"_s, SearchField::Category},
                                             {u"大明王朝"_s, SearchField::Title}}));
        // One line a search, showing its field; the completer takes the text alone.
        QCOMPARE(history->rowCount(), 3);
        QCOMPARE(history->index(1).data(Qt::EditRole).toString(), u"大明王朝"_s);
        QCOMPARE(history->index(1).data().toString(), u"大明王朝 — 分类"_s);
        QCOMPARE(history->index(2).data().toString(), u"大明王朝 — 标题"_s);
        QCOMPARE(session::SearchHistoryModel::searchAt(history->index(2)),
                 session::PastSearch(u"大明王朝"_s, SearchField::Title));
        history->clear();
        QCOMPARE(history->rowCount(), 0);
    }

    // The filter narrows the page on screen to the records holding its text (folded: case and
    // full-width forms do not matter) and stays over the next page; spaces only narrow nothing.
    void filterOverThePage()
    {
        QVERIFY(start(2));
        session::RecordFilter *filter = browsing->filter();
        QSignalSpy changed(filter, &session::RecordFilter::changed);
        filter->setText(u"   "_s);
        QVERIFY(!filter->isActive());
        QCOMPARE(changed.size(), 0);
        QCOMPARE(filter->shownCount(), 2);

        filter->setText(u"１  Ｔ Ｂ"_s);
        QVERIFY(filter->isActive());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(filter->recordCount(), 2);
        QCOMPARE(filter->shownCount(), 1);
        QVERIFY(!filter->accepts(0));
        QVERIFY(filter->accepts(1));

        QVERIFY(andWait([this] { browsing->nextPage(); }));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(filter->shownCount(), 0);
        filter->setText({});
        QCOMPARE(changed.size(), 3);
        QCOMPARE(filter->shownCount(), 2);
    }

    // Deleting the session mid-load drops the request; nothing reports afterwards.
    void deletedDuringLoad()
    {
        QVERIFY(start(2));
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::silent(); });
        browsing->nextPage();
        QTRY_COMPARE(server->targets().size(), 2);
        browsing.reset();
        QTRY_COMPARE(server->abandonedRequests(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
