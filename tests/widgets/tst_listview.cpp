#include "widgets/listbox.h"
#include "widgets/listview.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using widgets::ListView;

namespace {

// Cells hold their text; a cell may carry a number under SortValue, which it sorts by instead.
constexpr int SortValue = Qt::UserRole + 7;

QStandardItemModel *table(QObject *parent, const QList<QStringList> &rows, int columns = 3)
{
    auto *model = new QStandardItemModel(0, columns, parent);
    model->setHorizontalHeaderLabels({u"分类"_s, u"标题"_s, u"id"_s});
    for (const QStringList &cells : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : cells)
            items.append(new QStandardItem(text));
        model->appendRow(items);
    }
    return model;
}

QStringList shownColumn(const ListView &list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        texts.append(list.model()->index(row, column).data().toString());
    return texts;
}

// Rows replaced as a whole, as a new page of results replaces the last one.
class PageModel final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void show(QList<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringList{u"分类"_s, u"标题"_s, u"id"_s}.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_rows.at(index.row()).at(index.column()))
                                       : QVariant();
    }

private:
    QList<QStringList> m_rows;
};

void clickRow(ListView &list, int shownRow)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(shownRow, 1)).center());
}

} // namespace

class TestListView final : public QObject
{
    Q_OBJECT

    // Columns as the window sets them: widths, a column kept hidden, then the start-up look.
    static void addColumns(ListView &list)
    {
        list.setColumnHidden(0, false);
        list.setColumnHidden(1, false);
        list.setColumnWidth(0, 105);
        list.setColumnWidth(1, 250);
        list.setColumnHidden(2, true);
        list.applyStartupSettings();
    }

private Q_SLOTS:
    void columns()
    {
        ListView list;
        QAbstractItemModelTester tester(list.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.setRowModel(table(&list, {}));
        addColumns(list);
        QCOMPARE(list.model()->columnCount(), 3);
        QCOMPARE(list.model()->headerData(1, Qt::Horizontal).toString(), u"标题"_s);
        QCOMPARE(list.columnWidth(0), 105);
        // The widest column absorbs whatever the frame and scroll bars leave.
        QCOMPARE(list.header()->sectionResizeMode(1), QHeaderView::Stretch);
        list.resize(105 + 250 + 2, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.columnWidth(1), list.viewport()->width() - 105);
        QVERIFY(!list.horizontalScrollBar()->isVisible());
        QVERIFY(list.isColumnHidden(2));
        QVERIFY(!list.isHeaderHidden());
        QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
    }

    // Rows appear in the model's order and a click reports the row's index in the model.
    void rowsAndRowClick()
    {
        ListView list;
        QAbstractItemModelTester tester(list.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.setRowModel(table(&list, {}));
        addColumns(list);
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        auto *rows = qobject_cast<QStandardItemModel *>(list.rowModel());
        QCOMPARE(list.model()->rowCount(), 0);
        for (int i = 0; i < 3; ++i)
            rows->appendRow(
                {new QStandardItem(u"c%1"_s.arg(i)), new QStandardItem(u"t%1"_s.arg(i))});
        QCOMPARE(list.model()->rowCount(), 3);
        QCOMPARE(list.model()->index(2, 0).data().toString(), u"c2"_s);
        QCOMPARE(list.model()->index(2, 1).data().toString(), u"t2"_s);

        QSignalSpy clicks(&list, &ListView::RowClick);
        clickRow(list, 2);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().toInt(), 2);
        QCOMPARE(list.selectedRow(), 2);

        rows->removeRows(0, rows->rowCount());
        QCOMPARE(list.model()->rowCount(), 0);
        QCOMPARE(list.selectedRow(), -1);
    }

    // The list draws its cells itself, with one text pass each; it must look exactly as Qt's
    // own delegate draws them: plain, elided, selected and focused rows, with the window active
    // and not, and a cell Qt's delegate keeps (two lines).
    void cellsLookAsQtDrawsThem()
    {
        ListView list;
        list.setRowModel(table(
            &list, {{u"电影-动作"_s, u"短标题"_s},
                    {u"电视剧-古装"_s, u"《大明王朝风云录》全46集 国语中字 1080P 高清版本"_s},
                    {u"Software"_s, u"A title long enough to be elided here"_s},
                    {u"两行"_s, u"第一行\n第二行"_s},
                    {u"变体"_s, u"一个长得在这一栏里放不下的标题，还有更多的字\x9c短标题"_s}}));
        addColumns(list);
        list.resize(360, 160);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setCurrentIndex(list.model()->index(1, 0));
        const QImage ours = list.viewport()->grab().toImage();
        auto *own = list.itemDelegate();
        list.setItemDelegate(new QStyledItemDelegate(&list));
        const QImage qts = list.viewport()->grab().toImage();
        QCOMPARE(ours, qts);
        list.setItemDelegate(own);
        list.setEnabled(false);
        const QImage oursDisabled = list.viewport()->grab().toImage();
        list.setItemDelegate(new QStyledItemDelegate(&list));
        QCOMPARE(oursDisabled, list.viewport()->grab().toImage());
    }

    // The grid lies on the last pixel of each row and of each column shown, over the rows
    // there are and no further, in the palette's mid colour.
    void gridLinesOnTheLastPixelOfRowsAndColumns()
    {
        ListView list;
        list.setRowModel(table(&list, {{u"电影-动作"_s, u"短标题"_s, u"1"_s},
                                       {u"电视剧-古装"_s, u"长一些的标题"_s, u"2"_s},
                                       {u"Software"_s, u"A title"_s, u"3"_s}}));
        addColumns(list);
        list.setColumnHidden(2, false);
        list.setColumnHidden(1, true);
        list.resize(360, 160);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setGridLines(false);
        QImage expected = list.viewport()->grab().toImage();
        {
            QPainter painter(&expected);
            painter.setPen(list.palette().color(QPalette::Mid));
            const QRect last = list.visualRect(list.model()->index(2, 0));
            for (int row = 0; row < 3; ++row) {
                const int bottom = list.visualRect(list.model()->index(row, 0)).bottom();
                painter.drawLine(0, bottom, list.viewport()->width() - 1, bottom);
            }
            for (const int column : {0, 2}) {
                const int right =
                    list.columnViewportPosition(column) + list.columnWidth(column) - 1;
                painter.drawLine(right, 0, right, last.bottom());
            }
        }
        list.setGridLines(true);
        QCOMPARE(list.viewport()->grab().toImage(), expected);

        // At 150 % each line is still one device pixel: across a row's bottom in the middle of
        // a cell, and across a column's right edge in the middle of a row.
        QPalette marked = list.palette();
        marked.setColor(QPalette::Mid, Qt::red);
        list.setPalette(marked);
        QImage scaled(list.viewport()->size() * 3 / 2, QImage::Format_ARGB32_Premultiplied);
        scaled.setDevicePixelRatio(1.5);
        list.viewport()->render(&scaled);
        const QRect firstCell = list.visualRect(list.model()->index(0, 0));
        const auto redPixels = [&scaled](QPoint from, QPoint step, int count) {
            int red = 0;
            for (QPoint at = from; count-- > 0; at += step)
                red += scaled.pixelColor(at) == QColor(Qt::red) ? 1 : 0;
            return red;
        };
        const QPoint middle = firstCell.center() * 3 / 2;
        const int rowBottom = (firstCell.bottom() + 1) * 3 / 2;
        const int columnRight = (firstCell.right() + 1) * 3 / 2;
        QCOMPARE(redPixels({middle.x(), rowBottom - 4}, {0, 1}, 8), 1);
        QCOMPARE(redPixels({columnRight - 4, middle.y()}, {1, 0}, 8), 1);
    }

    // A cell's text is shaped once and drawn as shaped until its text, font or width changes:
    // after each change, once the old look has been painted, the list still looks as Qt's own
    // delegate draws it, rows as high as Qt makes them.
    void shapedCellsFollowChanges_data()
    {
        QTest::addColumn<std::function<void(ListView &, PageModel &)>>("change");
        QTest::newRow("a new page") << std::function([](ListView &, PageModel &rows) {
            rows.show({{u"软件"_s, u"另一页的一个长得足以省略的标题，还有更多的字"_s, u"7"_s},
                       {u"Games"_s, u"Short"_s, u"8"_s}});
        });
        QTest::newRow("the same texts in other rows") << std::function(
            [](ListView &list, PageModel &) { list.sortByColumn(2, Qt::DescendingOrder); });
        QTest::newRow("a column narrowed")
            << std::function([](ListView &list, PageModel &) { list.setColumnWidth(0, 40); });
        QTest::newRow("a column widened so nothing is elided")
            << std::function([](ListView &list, PageModel &) { list.setColumnWidth(0, 400); });
        QTest::newRow("a larger font") << std::function([](ListView &list, PageModel &) {
            QFont larger = list.font();
            larger.setPointSizeF(larger.pointSizeF() * 1.6);
            list.setFont(larger);
        });
        QTest::newRow("a bold font") << std::function([](ListView &list, PageModel &) {
            QFont bold = list.font();
            bold.setBold(true);
            list.setFont(bold);
        });
    }

    void shapedCellsFollowChanges()
    {
        QFETCH(std::function<void(ListView &, PageModel &)>, change);
        ListView list;
        PageModel rows;
        rows.show(
            {{u"电视剧-古装"_s, u"《大明王朝风云录》全46集 国语中字 1080P 高清版本"_s, u"1"_s},
             {u"软件"_s, u"A title long enough to be elided here"_s, u"2"_s}});
        list.setRowModel(&rows);
        addColumns(list);
        list.resize(360, 160);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage before = list.viewport()->grab().toImage();
        const int heightBefore = list.visualRect(list.model()->index(0, 0)).height();

        change(list, rows);
        const QImage ours = list.viewport()->grab().toImage();
        QVERIFY(ours != before);
        auto *own = list.itemDelegate();
        list.setItemDelegate(new QStyledItemDelegate(&list));
        const QImage qts = list.viewport()->grab().toImage();
        QCOMPARE(ours, qts);
        list.setItemDelegate(own);
        // The row height follows the font, whatever text the first row holds.
        QCOMPARE(list.visualRect(list.model()->index(0, 0)).height() > heightBefore,
                 list.font().pointSizeF() > QApplication::font().pointSizeF());
    }

    // Every page's rows are as high, whatever script its first row is written in: Chinese drawn
    // in a fallback font may stand taller than the font's own letters.
    void rowHeightIsTheFontsWhateverTheText()
    {
        const auto rowHeight = [](const QList<QStringList> &rows) {
            ListView list;
            list.setRowModel(table(&list, rows));
            addColumns(list);
            list.resize(360, 160);
            list.show();
            return list.visualRect(list.model()->index(0, 0)).height();
        };
        const int chinese = rowHeight({{u"电影-动作"_s, u"短标题"_s}});
        QCOMPARE(rowHeight({{u"Software"_s, u"Title"_s}}), chinese);
        QCOMPARE(rowHeight({{QString(), QString()}}), chinese);
    }

    // A click on a header sorts by that column, a second click reverses it, and the indicator
    // shows which. Rows keep their index in the model: RowClick, selectedRow() and currentRow()
    // all speak of the model's row. Another model comes in its own order.
    void headerClickSortsAndRowsKeepTheirIndex()
    {
        ListView list;
        QAbstractItemModelTester tester(list.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStandardItemModel *rows = table(&list, {{u"c"_s, u"banana"_s, u"0"_s},
                                                 {u"a"_s, u"Cherry"_s, u"1"_s},
                                                 {u"b"_s, u"apple"_s, u"2"_s}});
        list.setRowModel(rows);
        list.setSortLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        addColumns(list);
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QHeaderView *header = list.header();
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), -1);

        const QPoint titleHeader(header->sectionViewportPosition(1) + 20, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleHeader);
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(shownColumn(list, 1), (QStringList{u"apple"_s, u"banana"_s, u"Cherry"_s}));
        const Qt::SortOrder first = header->sortIndicatorOrder();
        QCOMPARE(first, Qt::AscendingOrder);

        QSignalSpy clicks(&list, &ListView::RowClick);
        clickRow(list, 0); // "apple", added third
        QCOMPARE(clicks.takeFirst().first().toInt(), 2);
        QCOMPARE(list.selectedRow(), 2);
        QCOMPARE(list.currentRow(), 2);
        rows->item(2, 1)->setText(u"avocado"_s);
        QCOMPARE(list.model()->index(0, 1).data().toString(), u"avocado"_s);

        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleHeader);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(shownColumn(list, 1), (QStringList{u"Cherry"_s, u"banana"_s, u"avocado"_s}));
        // The selection and the keyboard focus follow their row to where it is now shown.
        QCOMPARE(list.selectedRow(), 2);
        QCOMPARE(list.currentRow(), 2);
        clickRow(list, 0);
        QCOMPARE(clicks.takeFirst().first().toInt(), 1);

        // Rows added while sorted take their place in the order, filtered or not.
        rows->appendRow({new QStandardItem(u"d"_s), new QStandardItem(u"aardvark"_s)});
        QCOMPARE(shownColumn(list, 1).last(), u"aardvark"_s);
        list.setRowFilter([](int) { return true; });
        QCOMPARE(shownColumn(list, 1).last(), u"aardvark"_s);
        QCOMPARE(list.shownRowCount(), 4);
        list.setRowFilter({});

        // Another model comes in its own order, unsorted.
        QStandardItemModel *other = table(&list, {{u"p"_s, u"z"_s}, {u"q"_s, u"m"_s}});
        list.setRowModel(other);
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(shownColumn(list, 1), (QStringList{u"z"_s, u"m"_s}));
    }

    // Texts sort by the locale's collation with digits read as numbers, numbers by value and
    // before texts; equal keys keep the order the rows were added in, in both directions.
    void sortOrder_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<qint64>>("numbers"); // -1: sorts by its text
        QTest::addColumn<QList<int>>("ascending");  // rows as added, in the order shown
        QTest::addColumn<QList<int>>("descending");
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        QTest::newRow("case does not split the alphabet")
            << english << QStringList{u"banana"_s, u"Apple"_s, u"cherry"_s}
            << QList<qint64>{-1, -1, -1} << QList<int>{1, 0, 2} << QList<int>{2, 0, 1};
        QTest::newRow("digits as numbers")
            << english << QStringList{u"第10集"_s, u"第2集"_s, u"第1集"_s}
            << QList<qint64>{-1, -1, -1} << QList<int>{2, 1, 0} << QList<int>{0, 1, 2};
        // 中 U+4E2D, 爸 U+7238, 阿 U+963F: pinyin zhong, ba, a.
        QTest::newRow("Chinese by pinyin, not code point")
            << chinese << QStringList{u"中"_s, u"爸"_s, u"阿"_s} << QList<qint64>{-1, -1, -1}
            << QList<int>{2, 1, 0} << QList<int>{0, 1, 2};
        QTest::newRow("numbers by value, before texts")
            << english << QStringList{u"x"_s, u"9"_s, u"a"_s, u"10"_s}
            << QList<qint64>{-1, 9, -1, 10} << QList<int>{1, 3, 2, 0} << QList<int>{0, 2, 3, 1};
        QTest::newRow("ties keep the order added")
            << english << QStringList{u"b"_s, u"a"_s, u"b"_s, u"a"_s}
            << QList<qint64>{-1, -1, -1, -1} << QList<int>{1, 3, 0, 2} << QList<int>{0, 2, 1, 3};
    }

    void sortOrder()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, texts);
        QFETCH(QList<qint64>, numbers);
        QFETCH(QList<int>, ascending);
        QFETCH(QList<int>, descending);

        ListView list;
        QAbstractItemModelTester tester(list.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto *rows = new QStandardItemModel(0, 2, &list);
        for (int i = 0; i < texts.size(); ++i) {
            auto *cell = new QStandardItem(texts.at(i));
            cell->setData(numbers.at(i) < 0 ? QVariant(texts.at(i)) : QVariant(numbers.at(i)),
                          SortValue);
            rows->appendRow({new QStandardItem(QString::number(i)), cell});
        }
        list.setRowModel(rows);
        list.setSortRole(SortValue);
        list.setSortLocale(locale);

        const auto shownRows = [&] {
            QList<int> order;
            for (const QString &text : shownColumn(list, 0))
                order.append(text.toInt());
            return order;
        };
        list.header()->setSortIndicator(1, Qt::AscendingOrder);
        QCOMPARE(shownRows(), ascending);
        list.header()->setSortIndicator(1, Qt::DescendingOrder);
        QCOMPARE(shownRows(), descending);
        list.header()->setSortIndicator(-1, Qt::AscendingOrder);
        QCOMPARE(shownRows(), (QList<int>{0, 1, 2, 3}).first(texts.size()));
    }

    // The row with the keyboard focus is reported by its index as added, whatever the order
    // shown, once per move to another row.
    void currentRowFollowsKeysAndClicks()
    {
        ListView list;
        list.setRowModel(
            table(&list, {{u"c0"_s, u"乙"_s}, {u"c1"_s, u"甲"_s}, {u"c2"_s, u"丙"_s}}));
        addColumns(list);
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.header()->setSortIndicator(0, Qt::DescendingOrder); // shown: c2, c1, c0

        QSignalSpy current(&list, &ListView::currentRowChanged);
        clickRow(list, 0);
        QCOMPARE(current.size(), 1);
        QCOMPARE(current.last().at(0).toInt(), 2);
        QTest::keyClick(list.viewport(), Qt::Key_Right); // another cell of the same row
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(current.size(), 2);
        QCOMPARE(current.last().at(0).toInt(), 1);
        QTest::mouseClick(list.viewport(), Qt::RightButton, {},
                          list.visualRect(list.model()->index(2, 0)).center());
        QCOMPARE(current.last().at(0).toInt(), 0);
    }

    // The row with the keyboard focus is the selected one, however the focus came: Tab into a
    // list where no row was current makes the first row current and selects it.
    void focusedRowIsSelected()
    {
        ListView list;
        list.setRowModel(table(&list, {{u"c0"_s, u"乙"_s}, {u"c1"_s, u"甲"_s}}));
        addColumns(list);
        QSignalSpy current(&list, &ListView::currentRowChanged);
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(list.currentRow(), 0);
        QCOMPARE(list.selectedRow(), 0);
        QCOMPARE(current.last().at(0).toInt(), 0);
    }

    // The report list and the list box are each read through an accessible interface of their
    // own: a table with a header row over the columns shown, a list of lines. Each finds its
    // own children by index, and no other view's.
    void accessibleChildren()
    {
        ListView list;
        list.setRowModel(table(&list, {{u"c0"_s, u"t0"_s}, {u"c1"_s, u"t1"_s}}));
        addColumns(list);
        widgets::ListBox box;
        QStringListModel lines({u"a"_s, u"b"_s, u"c"_s});
        box.setModel(&lines);

        QAccessibleInterface *results = QAccessible::queryAccessibleInterface(&list);
        QVERIFY(results);
        QCOMPARE(results->role(), QAccessible::Table);
        QCOMPARE(results->childCount(), (1 + 2) * 2); // a header row and two rows, two columns
        QCOMPARE(results->child(1)->role(), QAccessible::ColumnHeader);
        QCOMPARE(results->child(1)->text(QAccessible::Name), u"标题"_s);
        QCOMPARE(results->child(5)->role(), QAccessible::Cell);
        QCOMPARE(results->child(5)->text(QAccessible::Name), u"t1"_s);
        for (int i = 0; i < results->childCount(); ++i)
            QCOMPARE(results->indexOfChild(results->child(i)), i);

        QAccessibleInterface *links = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(links);
        QCOMPARE(links->role(), QAccessible::List);
        QCOMPARE(links->childCount(), 3);
        QCOMPARE(links->child(1)->role(), QAccessible::ListItem);
        QCOMPARE(links->child(1)->text(QAccessible::Name), u"b"_s);
        for (int i = 0; i < links->childCount(); ++i)
            QCOMPARE(links->indexOfChild(links->child(i)), i);

        QCOMPARE(results->indexOfChild(links->child(0)), -1);
        QCOMPARE(links->indexOfChild(results->child(2)), -1);
    }

    // The header's context menu shows and hides the choosable columns, never the last one
    // shown; remembered columns are taken only when they make sense for this list.
    void columnChooserAndRememberedColumns()
    {
        ListView list;
        list.setRowModel(table(&list, {{u"c0"_s, u"t0"_s, u"0"_s}}));
        addColumns(list);
        list.setChoosableColumns({0, 1});
        const QList<QAction *> choices = list.header()->actions();
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices.at(1)->text(), u"标题"_s);
        QCOMPARE(list.header()->contextMenuPolicy(), Qt::ActionsContextMenu);

        choices.at(0)->trigger();
        QVERIFY(list.isColumnHidden(0));
        QVERIFY(!choices.at(1)->isEnabled()); // the last one shown stays
        choices.at(0)->trigger();
        QVERIFY(!list.isColumnHidden(0));
        QVERIFY(choices.at(1)->isEnabled());

        list.setColumnWidth(0, 150);
        list.setColumnHidden(1, true);
        const QByteArray saved = list.header()->saveState();
        addColumns(list);
        list.setChoosableColumns({0, 1});
        QVERIFY(list.restoreColumns(saved));
        QCOMPARE(list.columnWidth(0), 150);
        QVERIFY(list.isColumnHidden(1));
        QVERIFY(!list.header()->actions().at(1)->isChecked());

        // Unreadable, or showing the column kept hidden: refused, the columns stay as they are.
        addColumns(list);
        QVERIFY(!list.restoreColumns("not a header state"));
        list.setColumnHidden(2, false);
        const QByteArray showsId = list.header()->saveState();
        addColumns(list);
        QVERIFY(!list.restoreColumns(showsId));
        QVERIFY(list.isColumnHidden(2));
        QCOMPARE(list.columnWidth(0), 105);
    }

    // The sort chosen holds for the next rows and comes back with the saved columns; a third
    // click on the header gives the rows' own order again.
    void sortOutlivesNewRows()
    {
        ListView list;
        PageModel page;
        list.setRowModel(&page);
        addColumns(list);
        page.show({{u"a"_s, u"pear"_s, u"1"_s}, {u"b"_s, u"fig"_s, u"2"_s}});
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QHeaderView *header = list.header();
        const QPoint titleHeader(header->sectionViewportPosition(1) + 20, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleHeader);
        QCOMPARE(shownColumn(list, 1), (QStringList{u"fig"_s, u"pear"_s}));

        page.show({{u"c"_s, u"plum"_s, u"3"_s},
                   {u"d"_s, u"kiwi"_s, u"4"_s},
                   {u"e"_s, u"lime"_s, u"5"_s}});
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(shownColumn(list, 1), (QStringList{u"kiwi"_s, u"lime"_s, u"plum"_s}));
        // Row indexes stay the page's own.
        QSignalSpy clicks(&list, &ListView::RowClick);
        clickRow(list, 0);
        QCOMPARE(clicks.takeFirst().first().toInt(), 1);

        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleHeader);
        const QByteArray descending = header->saveState();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleHeader);
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(shownColumn(list, 1), (QStringList{u"plum"_s, u"kiwi"_s, u"lime"_s}));

        // As the next run does: columns restored before the first rows arrive.
        ListView next;
        PageModel nextPage;
        next.setRowModel(&nextPage);
        addColumns(next);
        next.setChoosableColumns({0, 1});
        QVERIFY(next.restoreColumns(descending));
        QCOMPARE(next.header()->sortIndicatorSection(), 1);
        QCOMPARE(next.header()->sortIndicatorOrder(), Qt::DescendingOrder);
        nextPage.show({{u"a"_s, u"fig"_s, u"1"_s}, {u"b"_s, u"pear"_s, u"2"_s}});
        QCOMPARE(shownColumn(next, 1), (QStringList{u"pear"_s, u"fig"_s}));
    }

    // A filter hides rows without changing any row's index; it combines with sorting, keeps the
    // focused row while it stays shown, and applies to the next set of rows too.
    void rowFilter()
    {
        ListView list;
        auto *rows = table(
            &list,
            {{u"c0"_s, u"乙"_s}, {u"c1"_s, u"甲"_s}, {u"c2"_s, u"丙"_s}, {u"c3"_s, u"甲乙"_s}});
        list.setRowModel(rows);
        addColumns(list);
        QAbstractItemModelTester tester(list.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicks(&list, &ListView::RowClick);
        QSignalSpy current(&list, &ListView::currentRowChanged);

        clickRow(list, 3);
        const auto holdsJia = [rows](int row) {
            return rows->index(row, 1).data().toString().contains(u"甲"_s);
        };
        list.setRowFilter(holdsJia);
        QCOMPARE(list.shownRowCount(), 2);
        QCOMPARE(shownColumn(list, 0), (QStringList{u"c1"_s, u"c3"_s}));
        QCOMPARE(list.currentRow(), 3);
        list.header()->setSortIndicator(0, Qt::DescendingOrder);
        QCOMPARE(shownColumn(list, 0), (QStringList{u"c3"_s, u"c1"_s}));
        clickRow(list, 1);
        QCOMPARE(clicks.last().first().toInt(), 1);

        // The focused row hidden: no row has the focus, and the list says so.
        list.setRowFilter([](int row) { return row == 3; });
        QCOMPARE(shownColumn(list, 0), QStringList{u"c3"_s});
        QCOMPARE(current.last().at(0).toInt(), -1);

        list.setRowFilter(holdsJia);
        rows->setItem(0, 1, new QStandardItem(u"甲"_s)); // a row changed: filtered and sorted anew
        rows->removeRows(2, 2);
        QCOMPARE(shownColumn(list, 0), (QStringList{u"c1"_s, u"c0"_s}));
        list.setRowFilter({});
        QCOMPARE(list.shownRowCount(), 2);
    }
};

QTEST_MAIN(TestListView)
#include "tst_listview.moc"
