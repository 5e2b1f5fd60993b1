/*
 * Turns page requests into addresses and compares each with the endpoint's own address followed by
 * the query its row expects. The ordered and the scoped rows pair page 1 with a later page of the
 * same listing, so a setting dropped on a page step shows up as a different query.
 */
#include "session/pagerequest.h"

#include <QTest>

using namespace session;
using namespace Qt::StringLiterals;
using catalogue::ListingOrder;
using catalogue::SearchField;

// Every way a page is reached carries the listing's scope, order and page size, so that a page
// step stays a slice of the same result.
class TestPageRequest final : public QObject
{
    Q_OBJECT

    const catalogue::Endpoint endpoint = catalogue::Endpoint::at(u"http://h/qelvo/"_s);

private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<PageRequest>("request");
        QTest::addColumn<QString>("query");

        // Order and size appear in the query only when set: the untouched whole catalogue gives
        // just "page=1".
        Listing shaped = Listing::wholeCatalogue();
        shaped.order = ListingOrder::Oldest;
        shaped.pageSize = 50;
        Listing scopedSearch = Listing::search(u"4K"_s, SearchField::All);
        // The scope is sent as percent-encoded UTF-8, three bytes for each of these two
        // characters.
        scopedSearch.scope = u"电影"_s;

        QTest::newRow("seed start")
            << PageRequest{Listing::wholeCatalogue(), 1, PageUse::StartUp} << u"page=1"_s;
        QTest::newRow("seed step")
            << PageRequest{Listing::search(u"a"_s, SearchField::Title), 2, PageUse::NextPage}
            << u"page=2&q=a&t=1"_s;
        QTest::newRow("ordered start")
            << PageRequest{shaped, 1, PageUse::StartUp} << u"page=1&order=oldest&size=50"_s;
        QTest::newRow("ordered step back")
            << PageRequest{shaped, 4, PageUse::PreviousPage} << u"page=4&order=oldest&size=50"_s;
        QTest::newRow("scoped search") << PageRequest{scopedSearch, 1, PageUse::Search}
                                       << u"page=1&q=4K&t=2&scope=%E7%94%B5%E5%BD%B1"_s;
        QTest::newRow("scoped search step") << PageRequest{scopedSearch, 7, PageUse::NextPage}
                                            << u"page=7&q=4K&t=2&scope=%E7%94%B5%E5%BD%B1"_s;
    }

    void addresses()
    {
        QFETCH(PageRequest, request);
        QFETCH(QString, query);
        // The parts are joined with nothing between them, so ScriptPath must already end with
        // whatever comes before "page=".
        QCOMPARE(requestAddress(endpoint, request), endpoint.BaseUrl + endpoint.ScriptPath + query);
    }
};

QTEST_APPLESS_MAIN(TestPageRequest)
#include "tst_pagerequest.moc"
