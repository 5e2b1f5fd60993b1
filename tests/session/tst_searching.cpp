#include "session/browsingsession.h"
#include "session/recordfilter.h"
#include "session/searchhistorymodel.h"
#include "session/servicecategories.h"
#include "support/httpfixture.h"

#include "catalogue/recordmodel.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using catalogue::ListingOrder;
using catalogue::SearchField;
using session::BrowsingSession;
using session::LoadStatus;
using session::PageUse;
using session::PastSearch;
using testsupport::HttpFixture;

namespace {

// A service of `pages` pages of two records each, whose titles name the request they answer.
// The words "无" find nothing in any field but the title of a seed service and every field of
// a new one, so that a category search for them has a way on. With `protocol2` it also
// answers the categories address, as a service of the new protocol does.
struct Catalogue
{
    int pages = 3;
    bool protocol2 = false;

    HttpFixture::Response answer(const QByteArray &target) const
    {
        const QUrl url(QString::fromUtf8(target));
        const QUrlQuery query(url);
        if (url.path().endsWith(u"categories.json"_s)) {
            if (!protocol2)
                return HttpFixture::Response::error(404, "not found");
            return HttpFixture::Response::ok(
                R"({"protocol":2,"records":6,"categories":[{"name":"电影-动作","records":6}]})");
        }
        const QString q = query.queryItemValue(u"q"_s, QUrl::FullyDecoded);
        const QString t = query.queryItemValue(u"t"_s);
        const bool nothing = q == u"无"_s && (t == u"0"_s || (t == u"1"_s && protocol2));
        const int page = query.queryItemValue(u"page"_s).toInt();
        const QByteArray trailer =
            nothing ? QByteArray("?TtbBa?0?0")
                    : "?TtbBa?" + QByteArray::number(pages * 2) + "?" + QByteArray::number(pages);
        if (nothing || page < 1 || page > pages)
            return HttpFixture::Response::ok(trailer);
        QByteArray body;
        for (const char *row : {"a", "b"}) {
            body +=
                (QStringList{u"电影-动作"_s,
                             u"p%1 %2 %3"_s.arg(page).arg(q).arg(QLatin1StringView(row)), u"备注"_s,
                             u"2026-12-01 10:00:00"_s, u"A/*/http://dl/a/**/"_s, u"1"_s}
                     .join(QChar(2)) +
                 QChar(1))
                    .toUtf8();
        }
        return HttpFixture::Response::ok(body + trailer);
    }
};

QByteArray query(const QByteArray &target)
{
    return target.mid(target.indexOf('?') + 1);
}

} // namespace

class TestSearching final : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpFixture> server;
    std::unique_ptr<BrowsingSession> browsing;
    Catalogue catalogue;

    [[nodiscard]] bool andWait(const std::function<void()> &action) const
    {
        QSignalSpy finished(browsing.get(), &BrowsingSession::loadFinished);
        action();
        return finished.wait(10'000) && finished.size() == 1;
    }

    void serve()
    {
        server->setHandler([this](const QByteArray &target) { return catalogue.answer(target); });
    }

    // Starts on page 1 of the whole catalogue, having learnt what the service speaks.
    [[nodiscard]] bool start(bool protocol2)
    {
        catalogue.protocol2 = protocol2;
        serve();
        if (protocol2) {
            QSignalSpy learnt(browsing->categories(), &session::ServiceCategories::answered);
            browsing->categories()->learn();
            if (!learnt.wait(10'000))
                return false;
        }
        return andWait([this] { browsing->start(); });
    }

    QList<QByteArray> pageQueries() const
    {
        QList<QByteArray> queries;
        for (const QByteArray &target : server->targets()) {
            if (target.contains("admin_upload.php"))
                queries.append(query(target));
        }
        return queries;
    }
    QByteArray lastPageQuery() const { return pageQueries().value(pageQueries().size() - 1); }

private Q_SLOTS:
    void init()
    {
        catalogue = {};
        server = std::make_unique<HttpFixture>();
        browsing = std::make_unique<BrowsingSession>(
            catalogue::Endpoint::at(server->url(u"/qelvo/"_s).toString()));
        browsing->setPrefetching(false);
        browsing->setReconnectDelays({});
        // Typing pauses are over at the next turn of the event loop; a search is stayed on
        // only where a test says so.
        browsing->setTypingDelays(0ms, 24h);
    }
    void cleanup()
    {
        browsing.reset();
        server.reset();
    }

    // Keystrokes closer together than the pause are one request, for the text typed last; a
    // keystroke after a request left replaces it, so the page shown is the last text's and no
    // load is left over.
    void typingOvertakesTheLoadOnItsWay()
    {
        QVERIFY(start(false));
        server->clearTargets();
        browsing->typeSearch(u"仙"_s, SearchField::Title);
        browsing->typeSearch(u"仙剑"_s, SearchField::Title);
        QVERIFY(andWait([] {}));
        QCOMPARE(pageQueries(), QList<QByteArray>{"page=1&q=%E4%BB%99%E5%89%91&t=1"});

        server->setHandler([this](const QByteArray &target) {
            HttpFixture::Response answer = catalogue.answer(target);
            answer.kind = HttpFixture::Response::Kind::Held;
            return answer;
        });
        QSignalSpy finished(browsing.get(), &BrowsingSession::loadFinished);
        browsing->typeSearch(u"仙剑外"_s, SearchField::Title);
        QTRY_COMPARE(server->targets().size(), 2);
        browsing->typeSearch(u"仙剑外传"_s, SearchField::Title);
        QTRY_COMPARE(server->targets().size(), 3);
        server->releaseHeld();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!browsing->isLoading());
        QCOMPARE(browsing->shownPage()->listing.text, u"仙剑外传"_s);
        QCOMPARE(browsing->records()->records().first().Title().toString(), u"p1 仙剑外传 a"_s);
        // Typed searches go nowhere near the history until the user stays on one.
        QCOMPARE(browsing->history()->rowCount(), 0);
    }

    // Only the searches the user stops at are kept: Enter (even on a typed search already on
    // screen), or a pause long enough; a search that found nothing never.
    void historyKeepsOnlyTheStops_data()
    {
        QTest::addColumn<bool>("stayed");
        QTest::addColumn<bool>("entered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kept");
        QTest::newRow("typed and left") << false << false << u"长夜"_s << 0;
        QTest::newRow("typed and stayed on") << true << false << u"长夜"_s << 1;
        QTest::newRow("typed, then Enter") << false << true << u"长夜"_s << 1;
        QTest::newRow("stayed on, found nothing") << true << false << u"无"_s << 0;
        QTest::newRow("Enter, found nothing") << false << true << u"无"_s << 0;
    }

    void historyKeepsOnlyTheStops()
    {
        QFETCH(bool, stayed);
        QFETCH(bool, entered);
        QFETCH(QString, text);
        QFETCH(int, kept);
        QVERIFY(start(false));
        if (stayed)
            browsing->setTypingDelays(0ms, 0ms);
        QVERIFY(andWait([&] { browsing->typeSearch(text, SearchField::Category); }));
        if (entered) {
            // The page is on screen already; Enter asks for it again only through the cache.
            browsing->search(text, SearchField::Category);
            QTRY_VERIFY(!browsing->isLoading());
        }
        QCoreApplication::processEvents();
        QCOMPARE(browsing->history()->rowCount(), kept);
        if (kept)
            QCOMPARE(browsing->history()->entries().first(),
                     PastSearch(text, SearchField::Category));
    }

    // A category search that finds nothing offers the same words in the other field, with
    // their count: titles on a seed service, all fields on a new one.
    void nothingFoundOffersTheOtherField_data()
    {
        QTest::addColumn<bool>("protocol2");
        QTest::addColumn<SearchField>("field");
        QTest::newRow("seed service") << false << SearchField::Title;
        QTest::newRow("new service") << true << SearchField::All;
    }

    void nothingFoundOffersTheOtherField()
    {
        QFETCH(bool, protocol2);
        QFETCH(SearchField, field);
        QVERIFY(start(protocol2));
        QSignalSpy offered(browsing.get(), &BrowsingSession::alternativeChanged);
        QVERIFY(andWait([this] { browsing->search(u"无"_s, SearchField::Category); }));
        QCOMPARE(browsing->records()->rowCount(), 0);
        QVERIFY(offered.wait(10'000));
        QVERIFY(browsing->alternative());
        QCOMPARE(browsing->alternative()->field, field);
        QCOMPARE(browsing->alternative()->total, u"6"_s);

        browsing->takeAlternative();
        QTRY_COMPARE(browsing->shownPage()->listing.field, field);
        QCOMPARE(browsing->records()->rowCount(), 2);
        QVERIFY(!browsing->alternative());
    }

    // A category picked becomes the scope of the title and all-fields searches after it; a
    // category search does not carry it; removing it searches the whole catalogue again. A
    // seed service knows no scope: its requests stay the seed's.
    void categoryScope_data()
    {
        QTest::addColumn<bool>("protocol2");
        QTest::addColumn<QByteArray>("titleSearch");
        QTest::newRow("seed service") << false << QByteArray("page=1&q=4K&t=1");
        QTest::newRow("new service")
            << true << QByteArray("page=1&q=4K&t=1&scope=%E7%94%B5%E5%BD%B1-%E5%8A%A8%E4%BD%9C");
    }

    void categoryScope()
    {
        QFETCH(bool, protocol2);
        QFETCH(QByteArray, titleSearch);
        QVERIFY(start(protocol2));
        QVERIFY(andWait([this] { browsing->browseCategory(u"电影-动作"_s); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=1&q=%E7%94%B5%E5%BD%B1-%E5%8A%A8%E4%BD%9C&t=0"));
        QCOMPARE(browsing->scope(), protocol2 ? u"电影-动作"_s : QString());

        QVERIFY(andWait([this] { browsing->search(u"4K"_s, SearchField::Title); }));
        QCOMPARE(lastPageQuery(), titleSearch);
        QVERIFY(andWait([this] { browsing->search(u"4K"_s, SearchField::Category); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=1&q=4K&t=0"));
        // The history keeps the scope a search was made in, and runs it there again.
        QCOMPARE(browsing->history()->entries().at(1).scope, browsing->scope());

        browsing->setScope(QString());
        QVERIFY(andWait([this] { browsing->search(u"4K"_s, SearchField::All); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=1&q=4K&t=2"));
        if (protocol2) {
            QVERIFY(
                andWait([this] { browsing->searchAgain(browsing->history()->entries().at(2)); }));
            QCOMPARE(lastPageQuery(), titleSearch);
            QCOMPARE(browsing->scope(), u"电影-动作"_s);
        }
    }

    // Another order asks for page 1 of the listing in it, and paging keeps it; the start page
    // is in the service's order again. A seed service is never asked for an order.
    void wholeResultOrder()
    {
        QVERIFY(start(true));
        QVERIFY(andWait([this] { browsing->setOrder(ListingOrder::Title); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=1&order=title"));
        QVERIFY(andWait([this] { browsing->nextPage(); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=2&order=title"));
        QVERIFY(andWait([this] { browsing->search(u"x"_s, SearchField::Title); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=1&q=x&t=1&order=title"));
        QVERIFY(andWait([this] { browsing->start(); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=1"));
        QCOMPARE(browsing->order(), ListingOrder::Newest);
    }

    void seedServiceKeepsItsOrder()
    {
        QVERIFY(start(false));
        const qsizetype asked = server->targets().size();
        browsing->setOrder(ListingOrder::Title);
        browsing->setPageSize(50);
        QVERIFY(!browsing->isLoading());
        QCOMPARE(server->targets().size(), asked);
        QCOMPARE(browsing->order(), ListingOrder::Newest);
    }

    // A page by its number, the first and the last; a number the listing does not have is
    // refused without a request.
    void pageJumps()
    {
        catalogue.pages = 500;
        QVERIFY(start(false));
        QVERIFY(andWait([this] { QVERIFY(browsing->goToPage(250)); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=250"));
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::Jump, u"1000"_s));
        const qsizetype asked = server->targets().size();
        QVERIFY(!browsing->goToPage(501));
        QVERIFY(!browsing->goToPage(0));
        QCOMPARE(server->targets().size(), asked);
        QVERIFY(andWait([this] { browsing->lastPage(); }));
        QCOMPARE(browsing->shownPage()->page, 500);
        browsing->lastPage();
        QVERIFY(!browsing->isLoading());
        QVERIFY(andWait([this] { browsing->firstPage(); }));
        QCOMPARE(browsing->shownPage()->page, 1);
    }

    // F5 on a page the listing no longer has (the catalogue shrank) shows its last page, and
    // says so.
    void pastTheEndGoesToTheLastPage()
    {
        QVERIFY(start(false));
        QVERIFY(andWait([this] { browsing->lastPage(); }));
        QCOMPARE(browsing->shownPage()->page, 3);
        catalogue.pages = 2;
        QSignalSpy shown(browsing.get(), &BrowsingSession::pageChanged);
        QVERIFY(andWait([this] { browsing->reload(); }));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(browsing->shownPage()->page, 2);
        QCOMPARE(browsing->records()->rowCount(), 2);
        QCOMPARE(browsing->status(), LoadStatus::shown(PageUse::PastTheEnd, u"4"_s));
        QCOMPARE(pageQueries().mid(pageQueries().size() - 2),
                 (QList<QByteArray>{"page=3", "page=2"}));
    }

    // The filter over the page stays while the user pages through one listing, and goes when
    // another listing comes, so that it never empties a search's page unseen.
    void filterGoesWithItsListing()
    {
        QVERIFY(start(false));
        browsing->filter()->setText(u"b"_s);
        QVERIFY(andWait([this] { browsing->nextPage(); }));
        QCOMPARE(browsing->filter()->text(), u"b"_s);
        QVERIFY(andWait([this] { browsing->search(u"y"_s, SearchField::Title); }));
        QCOMPARE(browsing->filter()->text(), QString());
    }

    // A page size the user chose is asked for once the service is known to take it.
    void pageSizeWaitsForTheService()
    {
        browsing->setPageSize(50);
        QVERIFY(start(false));
        QCOMPARE(lastPageQuery(), QByteArray("page=1"));
        catalogue.protocol2 = true;
        QSignalSpy protocol(browsing.get(), &BrowsingSession::protocolChanged);
        QVERIFY(andWait([this] { browsing->categories()->learn(); }));
        QCOMPARE(protocol.size(), 1);
        QCOMPARE(lastPageQuery(), QByteArray("page=1&size=50"));
        QVERIFY(andWait([this] { browsing->setPageSize(100); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=1&size=100"));
    }

    // Another page size keeps the user where they were reading: the new page is the one that
    // holds the first record on screen.
    void pageSizeKeepsTheFirstRecordOnScreen()
    {
        catalogue.pages = 500;
        QVERIFY(start(true));
        QVERIFY(andWait([this] { QVERIFY(browsing->goToPage(7)); })); // records 121 to 140
        QVERIFY(andWait([this] { browsing->setPageSize(50); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=3&size=50")); // 101 to 150
        QVERIFY(andWait([this] { browsing->setPageSize(10); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=11&size=10")); // 101 to 110
        QVERIFY(andWait([this] { browsing->setPageSize(0); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=6")); // 101 to 120
        QVERIFY(andWait([this] { browsing->firstPage(); }));
        QVERIFY(andWait([this] { browsing->setPageSize(100); }));
        QCOMPARE(lastPageQuery(), QByteArray("page=1&size=100"));
    }

    // What the service speaks is learnt from its categories answer; anything else, or none,
    // is the seed's protocol. An answer that could not be had is asked for again.
    void protocolIsLearnt()
    {
        QVERIFY(start(false));
        QVERIFY(!browsing->speaksProtocol2());
        catalogue.protocol2 = true;
        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(503); });
        QSignalSpy asked(browsing->categories(), &session::ServiceCategories::answered);
        browsing->categories()->learn();
        QVERIFY(asked.wait(10'000));
        QCOMPARE(asked.takeFirst().first().toBool(), false);
        QVERIFY(!browsing->speaksProtocol2());
        serve();
        QVERIFY(andWait([this] { browsing->nextPage(); }));
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked.takeFirst().first().toBool(), true);
        QVERIFY(browsing->speaksProtocol2());
        QCOMPARE(browsing->categories()->rowCount(), 1);
        QCOMPARE(browsing->categories()->index(0).data().toString(), u"电影-动作（6）"_s);
    }
};

QTEST_MAIN(TestSearching)
#include "tst_searching.moc"
