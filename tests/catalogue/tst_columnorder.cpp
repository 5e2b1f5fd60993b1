/*
 * Checks how a click on a column header changes the listing's order, and which column and
 * direction the header then marks. Each table row is one click: orderAfterHeaderClick takes the
 * column and the present order, and its result goes on to sortIndicatorOf. A last test pins the
 * indicators for single orders directly.
 */
#include "catalogue/columnorder.h"
#include "catalogue/recordmodel.h"

#include <QTest>

using namespace catalogue;

class TestColumnOrder final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Title and category go through three steps, for example Newest, Title, TitleDescending and
    // back to Newest. Time has only two, since Newest is already its descending order.
    void clicks_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<ListingOrder>("before");
        QTest::addColumn<ListingOrder>("after");

        using O = ListingOrder;
        QTest::newRow("title: first click A to Z")
            << int(RecordModel::TitleColumn) << O::Newest << O::Title;
        QTest::newRow("title: second click reverses")
            << int(RecordModel::TitleColumn) << O::Title << O::TitleDescending;
        QTest::newRow("title: third click, the service's order")
            << int(RecordModel::TitleColumn) << O::TitleDescending << O::Newest;
        // Another column's order counts as none of its own, so the clicked column starts from its
        // first step.
        QTest::newRow("title after another column's order")
            << int(RecordModel::TitleColumn) << O::Category << O::Title;
        QTest::newRow("time: first click oldest first")
            << int(RecordModel::UpdateTimeColumn) << O::Newest << O::Oldest;
        QTest::newRow("time: second click newest first")
            << int(RecordModel::UpdateTimeColumn) << O::Oldest << O::Newest;
        QTest::newRow("category: first click")
            << int(RecordModel::CategoryColumn) << O::Newest << O::Category;
        QTest::newRow("category: second click reverses")
            << int(RecordModel::CategoryColumn) << O::Category << O::CategoryDescending;
        QTest::newRow("category: third click, the service's order")
            << int(RecordModel::CategoryColumn) << O::CategoryDescending << O::Newest;
        QTest::newRow("remark has no order")
            << int(RecordModel::RemarkColumn) << O::Title << O::Newest;
        // Handled like the remark column: whatever the order was, it falls back to Newest.
        QTest::newRow("a column out of range") << 17 << O::Title << O::Newest;
    }

    void clicks()
    {
        QFETCH(int, column);
        QFETCH(ListingOrder, before);
        QFETCH(ListingOrder, after);
        QCOMPARE(orderAfterHeaderClick(column, before), after);
        // Every order a click gives shows on the column clicked, or on none.
        const SortIndicator indicator = sortIndicatorOf(after);
        // Rows for several different columns end in Newest, so its indicator can pass in all of
        // them only with column -1.
        QVERIFY(indicator.column == column || indicator.column == -1);
    }

    void indicators()
    {
        QCOMPARE(sortIndicatorOf(ListingOrder::Newest), SortIndicator{});
        QCOMPARE(sortIndicatorOf(ListingOrder::TitleDescending),
                 (SortIndicator{RecordModel::TitleColumn, Qt::DescendingOrder}));
        QCOMPARE(sortIndicatorOf(ListingOrder::Oldest),
                 (SortIndicator{RecordModel::UpdateTimeColumn, Qt::AscendingOrder}));
        QCOMPARE(sortIndicatorOf(ListingOrder::CategoryDescending),
                 (SortIndicator{RecordModel::CategoryColumn, Qt::DescendingOrder}));
    }
};

QTEST_APPLESS_MAIN(TestColumnOrder)
#include "tst_columnorder.moc"
