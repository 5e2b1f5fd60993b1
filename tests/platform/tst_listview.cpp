/*
 * Drives a list widget through its column and row calls and reads the results back from its model,
 * header and viewport. Both tests attach a model tester before the first column exists, so the
 * resets, inserts and clears that follow are checked for consistent model signals. They build the
 * same three columns through one helper, and show the list and wait for its exposure before
 * relying on real geometry.
 */
#include "platform/listview.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::ListView;

class TestListView final : public QObject
{
    Q_OBJECT

    static void addColumns(ListView &list)
    {
        list.ResetColumns();
        list.AddColumn(0, u"分类"_s, 105);
        list.AddColumn(1, u"标题"_s, 250);
        // Width 0 asks for a hidden column: columns() expects it to be hidden yet still counted
        // among the model's three.
        list.AddColumn(2, u"id"_s, 0);
        list.applyStartupSettings();
    }

private Q_SLOTS:
    void columns()
    {
        ListView list;
        QAbstractItemModelTester tester(list.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        addColumns(list);
        QCOMPARE(list.model()->columnCount(), 3);
        QCOMPARE(list.model()->headerData(1, Qt::Horizontal).toString(), u"标题"_s);
        QCOMPARE(list.columnWidth(0), 105);
        // The widest column absorbs whatever the frame and scroll bars leave.
        QCOMPARE(list.header()->sectionResizeMode(1), QHeaderView::Stretch);
        list.resize(105 + 250 + 2, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The expected width comes from the viewport, so it holds whatever frame the style draws.
        // Column 0 keeps its 105 and the hidden column takes nothing.
        QCOMPARE(list.columnWidth(1), list.viewport()->width() - 105);
        QVERIFY(!list.horizontalScrollBar()->isVisible());
        QVERIFY(list.isColumnHidden(2));
        QVERIFY(!list.isHeaderHidden());
        QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);

        // Resetting leaves exactly the columns added afterwards.
        addColumns(list);
        QCOMPARE(list.model()->columnCount(), 3);
    }

    // Rows appear in the order added and a click reports the index the row was added under.
    void rowsAndRowClick()
    {
        ListView list;
        QAbstractItemModelTester tester(list.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        addColumns(list);
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        list.ClearRows(); // harmless on an empty list
        QCOMPARE(list.RowCount(), 0);
        for (int i = 0; i < 3; ++i) {
            // The count before the add is the new row's index, so the rows become 0, 1 and 2.
            // After the add the same row is RowCount() - 1.
            list.AddRow(list.RowCount(), u"c%1"_s.arg(i));
            list.SetCellText(static_cast<qint16>(list.RowCount() - 1), 1, u"t%1"_s.arg(i));
        }
        list.SetCellText(7, 1, u"ignored"_s); // no such row: nothing happens
        list.SetCellText(0, 9, u"ignored"_s); // no such column
        QCOMPARE(list.RowCount(), 3);
        QCOMPARE(list.model()->index(2, 0).data().toString(), u"c2"_s);
        QCOMPARE(list.model()->index(2, 1).data().toString(), u"t2"_s);

        QSignalSpy clicks(&list, &ListView::RowClick);
        const QRect third = list.visualRect(list.model()->index(2, 1));
        // visualRect() gives viewport coordinates, so the click has to go to the viewport and not
        // to the list itself.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().value<qint16>(), qint16(2));

        list.ClearRows();
        QCOMPARE(list.RowCount(), 0);
    }
};

QTEST_MAIN(TestListView)
#include "tst_listview.moc"
