#include "app/resultspane.h"

#include "catalogue/recordmodel.h"
#include "catalogue/resultpage.h"
#include "session/recordfilter.h"
#include "widgets/edgelayout.h"
#include "widgets/listview.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A page of records titled as given, in that order.
QList<catalogue::CatalogueRecord> page(const QStringList &titles)
{
    QByteArray body;
    for (const QString &title : titles)
        body += (QStringList{u"电影-动作"_s, title, u"备注"_s, u"2026-12-01 10:00"_s,
                             u"A/*/http://dl.example/a/**/"_s, u"1"_s}
                     .join(QChar(2)) +
                 QChar(1))
                    .toUtf8();
    body += "?TtbBa?" + QByteArray::number(titles.size()) + "?1";
    return catalogue::readResultPage(body)->records;
}

} // namespace

class TestResultsPane final : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> client;
    catalogue::RecordModel *records = nullptr;
    session::RecordFilter *filter = nullptr;
    app::ResultsPane *pane = nullptr;

    QPoint rowCentre(int shownRow) const
    {
        widgets::ListView *list = pane->list();
        return list->visualRect(list->model()->index(shownRow, 1)).center();
    }

private Q_SLOTS:
    void init()
    {
        client = std::make_unique<QWidget>();
        client->resize(867, 574);
        auto *layout = new widgets::EdgeLayout(QSize(867, 574), client.get());
        records = new catalogue::RecordModel(client.get());
        filter = new session::RecordFilter(records, client.get());
        pane = new app::ResultsPane(layout, records, filter, client.get());
        pane->setUpColumns();
        records->setRecords(page({u"alpha"_s, u"beta"_s, u"gamma"_s}));
        client->show();
        QVERIFY(QTest::qWaitForWindowExposed(client.get()));
    }
    void cleanup() { client.reset(); }

    // A record is chosen by its position in the page, however it is reached: a click (again,
    // on the current row too), the keyboard moving to it, or Enter.
    void recordChosen()
    {
        QSignalSpy chosen(pane, &app::ResultsPane::recordChosen);
        widgets::ListView *list = pane->list();
        list->sortByColumn(1, Qt::DescendingOrder); // gamma, beta, alpha
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QCOMPARE(chosen.constLast().constFirst().toInt(), 2);
        const qsizetype afterClick = chosen.size();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QCOMPARE(chosen.size(), afterClick + 1);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(chosen.constLast().constFirst().toInt(), 1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(chosen.constLast().constFirst().toInt(), 1);
    }

    // A double click or Alt+Enter asks for a record in full, by its position in the page;
    // Enter only chooses it.
    void detailsRequested()
    {
        QSignalSpy details(pane, &app::ResultsPane::detailsRequested);
        widgets::ListView *list = pane->list();
        list->sortByColumn(1, Qt::DescendingOrder); // gamma, beta, alpha
        // A double click comes as a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QCOMPARE(details.size(), 1);
        QCOMPARE(details.constLast().constFirst().toInt(), 2);
        client->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(client.get()));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(details.size(), 1);
        QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
        QCOMPARE(details.size(), 2);
        QCOMPARE(details.constLast().constFirst().toInt(), 1);
    }

    // Ctrl+F's box narrows the rows to the filter the session keeps, and Esc closes it,
    // clearing it, with the focus back in the list.
    void filterBox()
    {
        QLineEdit *box = pane->filterBox();
        QVERIFY(!box->isVisible());
        pane->openFilter();
        QVERIFY(box->isVisible());
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, u"ETA"_s);
        QCOMPARE(filter->text(), u"ETA"_s);
        QCOMPARE(pane->list()->model()->rowCount(), 1);
        QCOMPARE(pane->list()->model()->index(0, 1).data().toString(), u"beta"_s);
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        QVERIFY(filter->text().isEmpty());
        QCOMPARE(pane->list()->model()->rowCount(), 3);
        QTRY_VERIFY(pane->list()->hasFocus());
    }

    // The words of an empty listing stand over the list's rows, inside them however the list is
    // resized, until a listing with rows comes.
    void emptyListingFollowsTheList()
    {
        widgets::ListView *list = pane->list();
        records->setRecords({});
        pane->showEmptyListing(u"没有找到 “仙剑” 的记录"_s, u"在全部字段中查找"_s);
        auto *words = list->viewport()->findChild<QLabel *>(u"emptyListing"_s);
        QVERIFY(words);
        QTRY_VERIFY(words->isVisible());
        for (const QSize size : {QSize(400, 200), QSize(820, 520)}) {
            list->resize(size);
            QTRY_COMPARE(words->geometry(), list->viewport()->rect().adjusted(16, 16, -16, -16));
        }
        pane->showEmptyListing({}, {});
        QVERIFY(!words->isVisible());
    }

    // Ctrl+C copies the selected record's title; with none selected the clipboard keeps what
    // it held.
    void copyTitle()
    {
        QGuiApplication::clipboard()->setText(u"before"_s);
        widgets::ListView *list = pane->list();
        list->setFocus();
        // The focus selects a row; with none selected the clipboard keeps what it held.
        list->selectionModel()->clear();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"gamma"_s);
    }
};

QTEST_MAIN(TestResultsPane)
#include "tst_resultspane.moc"
