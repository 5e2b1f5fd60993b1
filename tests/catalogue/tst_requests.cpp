#include "catalogue/requests.h"

#include <QTest>

using namespace catalogue;
using namespace Qt::StringLiterals;

class TestRequests final : public QObject
{
    Q_OBJECT

    const Endpoint endpoint{u"http://127.0.0.1:8790/qelvo/"_s, u"admin_upload.php?"_s};
    const QString prefix = u"http://127.0.0.1:8790/qelvo/admin_upload.php?"_s;

private Q_SLOTS:
    void forms_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("query");

        QTest::newRow("start") << StartRequest(endpoint) << u"page=1"_s;
        QTest::newRow("category search")
            << SearchRequest(endpoint, u"电影-动作"_s, SearchField::Category)
            << u"page=1&q=%E7%94%B5%E5%BD%B1-%E5%8A%A8%E4%BD%9C&t=0"_s;
        QTest::newRow("title search, outer spaces trimmed, inner kept")
            << SearchRequest(endpoint, u"  a b  "_s, SearchField::Title) << u"page=1&q=a%20b&t=1"_s;
        QTest::newRow("empty search")
            << SearchRequest(endpoint, u"   "_s, SearchField::Category) << u"page=1&q=&t=0"_s;
        QTest::newRow("only spaces are trimmed, not tabs")
            << SearchRequest(endpoint, u"\tx"_s, SearchField::Category) << u"page=1&q=%09x&t=0"_s;
        QTest::newRow("browse page") << BrowsePageRequest(endpoint, 3) << u"page=3"_s;
        QTest::newRow("negative page") << BrowsePageRequest(endpoint, -1) << u"page=-1"_s;
        QTest::newRow("search page keeps the field")
            << SearchPageRequest(endpoint, 3, u"C++"_s, SearchField::Title)
            << u"page=3&q=C%2B%2B&t=1"_s;
    }

    void forms()
    {
        QFETCH(QString, address);
        QFETCH(QString, query);
        QCOMPARE(address, prefix + query);
    }
};

QTEST_APPLESS_MAIN(TestRequests)
#include "tst_requests.moc"
