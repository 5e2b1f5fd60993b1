/*
 * Checks the addresses built for the catalogue's requests; no request is sent. The data functions
 * build each address from one shared endpoint, and the test functions compare it as a whole
 * string, so the order and the escaping of the query keys matter as much as their values. Listing
 * requests start with page, then q and t for a search, then scope, order and size where these
 * differ from the default.
 */
#include "catalogue/requests.h"

#include <QTest>

using namespace catalogue;
using namespace Qt::StringLiterals;

class TestRequests final : public QObject
{
    Q_OBJECT

    const Endpoint endpoint{u"http://127.0.0.1:8790/qelvo/"_s, u"admin_upload.php?"_s};
    // Written out in full and not put together from endpoint, so that a mistake in joining the two
    // parts shows. The script name already ends in a question mark, and the query follows it
    // directly.
    const QString prefix = u"http://127.0.0.1:8790/qelvo/admin_upload.php?"_s;

private Q_SLOTS:
    void forms_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("query");

        QTest::newRow("start") << StartRequest(endpoint) << u"page=1"_s;
        // The field is sent as a number: Category is 0, Title 1 and All 2.
        QTest::newRow("category search")
            << SearchRequest(endpoint, u"电影-动作"_s, SearchField::Category)
            << u"page=1&q=%E7%94%B5%E5%BD%B1-%E5%8A%A8%E4%BD%9C&t=0"_s;
        QTest::newRow("title search, outer spaces trimmed, inner kept")
            << SearchRequest(endpoint, u"  a b  "_s, SearchField::Title) << u"page=1&q=a%20b&t=1"_s;
        // A listing search with nothing but spaces still sends an empty q and its t. The category
        // request below leaves both out in the same case.
        QTest::newRow("empty search")
            << SearchRequest(endpoint, u"   "_s, SearchField::Category) << u"page=1&q=&t=0"_s;
        QTest::newRow("only spaces are trimmed, not tabs")
            << SearchRequest(endpoint, u"\tx"_s, SearchField::Category) << u"page=1&q=%09x&t=0"_s;
        QTest::newRow("browse page") << BrowsePageRequest(endpoint, 3) << u"page=3"_s;
        // The page number is passed on as given; these requests set no lower limit.
        QTest::newRow("negative page") << BrowsePageRequest(endpoint, -1) << u"page=-1"_s;
        // A bare plus sign in a query is commonly read as a space, so "C++" has to be sent as
        // C%2B%2B.
        QTest::newRow("search page keeps the field")
            << SearchPageRequest(endpoint, 3, u"C++"_s, SearchField::Title)
            << u"page=3&q=C%2B%2B&t=1"_s;
        QTest::newRow("all fields")
            << SearchRequest(endpoint, u"4K"_s, SearchField::All) << u"page=1&q=4K&t=2"_s;
        QTest::newRow("a default shape adds nothing")
            << SearchRequest(endpoint, u"x"_s, SearchField::Title, ListingShape{})
            << u"page=1&q=x&t=1"_s;
        // The three optional keys come in a fixed order after the others. An empty scope, the
        // Newest order and a size of 0 are defaults and are left out, as the rows below show.
        QTest::newRow("scope, order and size after the seed keys")
            << BrowsePageRequest(endpoint, 3, {u"电影"_s, ListingOrder::Title, 50})
            << u"page=3&scope=%E7%94%B5%E5%BD%B1&order=title&size=50"_s;
        QTest::newRow("start in the oldest order")
            << StartRequest(endpoint, {{}, ListingOrder::Oldest, 0}) << u"page=1&order=oldest"_s;
        QTest::newRow("search within a scope")
            << SearchRequest(endpoint, u"4K"_s, SearchField::All,
                             {u"电影-动作"_s, ListingOrder::Newest, 0})
            << u"page=1&q=4K&t=2&scope=%E7%94%B5%E5%BD%B1-%E5%8A%A8%E4%BD%9C"_s;
        // Unescaped, the "&" would end the scope at "a" and add a key "b" with the value "c".
        QTest::newRow("a scope is escaped like a text")
            << StartRequest(endpoint, {u"a&b=c"_s, ListingOrder::Newest, 0})
            << u"page=1&scope=a%26b%3Dc"_s;
        QTest::newRow("search page keeps its shape")
            << SearchPageRequest(endpoint, 2, u"x"_s, SearchField::Title,
                                 {{}, ListingOrder::TitleDescending, 100})
            << u"page=2&q=x&t=1&order=title-desc&size=100"_s;
        QTest::newRow("by category") << StartRequest(endpoint, {{}, ListingOrder::Category, 0})
                                     << u"page=1&order=category"_s;
        QTest::newRow("by category, reversed")
            << StartRequest(endpoint, {{}, ListingOrder::CategoryDescending, 0})
            << u"page=1&order=category-desc"_s;
    }

    void forms()
    {
        QFETCH(QString, address);
        QFETCH(QString, query);
        QCOMPARE(address, prefix + query);
    }

    void categories_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");

        // The file name takes the place of the script name under the same base address. It has no
        // question mark, as one is added only when a key follows.
        const QString base = u"http://127.0.0.1:8790/qelvo/categories.json"_s;
        QTest::newRow("counts only") << CategoriesRequest(endpoint) << base;
        QTest::newRow("a text of spaces is no search")
            << CategoriesRequest(endpoint, u"  "_s, SearchField::Title) << base;
        QTest::newRow("a search") << CategoriesRequest(endpoint, u" c++ "_s, SearchField::Title)
                                  << base + u"?q=c%2B%2B&t=1"_s;
        // Without a text the field has no meaning, so t is left out although a field is passed,
        // and scope becomes the first key after the question mark.
        QTest::newRow("a scope alone")
            << CategoriesRequest(endpoint, {}, SearchField::Category, u"电影"_s)
            << base + u"?scope=%E7%94%B5%E5%BD%B1"_s;
        QTest::newRow("a search within a scope")
            << CategoriesRequest(endpoint, u"x"_s, SearchField::All, u"电影"_s)
            << base + u"?q=x&t=2&scope=%E7%94%B5%E5%BD%B1"_s;
    }

    void categories()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(address, expected);
    }
};

// Building addresses needs no event loop, so this main runs the tests without an application
// object.
QTEST_APPLESS_MAIN(TestRequests)
#include "tst_requests.moc"
