#include "app/searchbar.h"

#include "session/searchhistorymodel.h"
#include "widgets/edgelayout.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using catalogue::SearchField;

class TestSearchBar final : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> client;
    session::SearchHistoryModel *history = nullptr;
    app::SearchBar *bar = nullptr;

    QList<std::pair<QString, SearchField>> requests(const QSignalSpy &spy) const
    {
        QList<std::pair<QString, SearchField>> asked;
        for (const QList<QVariant> &arguments : spy)
            asked.append({arguments.at(0).toString(), arguments.at(1).value<SearchField>()});
        return asked;
    }

private Q_SLOTS:
    void init()
    {
        client = std::make_unique<QWidget>();
        auto *layout = new widgets::EdgeLayout(QSize(867, 574), client.get());
        history = new session::SearchHistoryModel(client.get());
        bar = new app::SearchBar(layout, history, client.get());
    }
    void cleanup() { client.reset(); }

    // The chooser's items carry the field they search as item data, whatever their order or
    // caption; the bar asks for a search of the text as typed in the chosen field.
    void fieldTravelsAsItemData()
    {
        QComboBox *chooser = bar->chooser();
        QCOMPARE(chooser->objectName(), u"xuanze"_s);
        QCOMPARE(chooser->count(), 2);
        QCOMPARE(chooser->itemData(0).toInt(), int(SearchField::Category));
        QCOMPARE(chooser->itemData(1).toInt(), int(SearchField::Title));
        // An item put before the others moves the indexes, not the fields.
        chooser->insertItem(0, u"elsewhere"_s, 7);
        bar->setField(SearchField::Title);
        QCOMPARE(chooser->currentText(), u"标题"_s);
        QCOMPARE(bar->field(), SearchField::Title);

        QSignalSpy asked(bar, &app::SearchBar::searchRequested);
        bar->textBox()->setText(u" 大明 "_s);
        QTest::keyClick(bar->textBox(), Qt::Key_Return);
        bar->setField(SearchField::Category);
        QTest::mouseClick(bar->button(), Qt::LeftButton);
        QCOMPARE(requests(asked),
                 (QList<std::pair<QString, SearchField>>{{u" 大明 "_s, SearchField::Title},
                                                         {u" 大明 "_s, SearchField::Category}}));
    }

    // "全部" kept from the last run is chosen once the service is known to take it, and
    // searched meanwhile as titles; a field the user picks before then is the one kept.
    void allFieldsAwaitedUntilOffered_data()
    {
        QTest::addColumn<bool>("userPicksFirst");
        QTest::newRow("kept until offered") << false;
        QTest::newRow("the user's pick meanwhile wins") << true;
    }

    void allFieldsAwaitedUntilOffered()
    {
        QFETCH(bool, userPicksFirst);
        QComboBox *chooser = bar->chooser();
        bar->setField(SearchField::All);
        QCOMPARE(bar->field(), SearchField::Title);
        QCOMPARE(bar->fieldToKeep(), SearchField::All);
        if (userPicksFirst) {
            chooser->setFocus();
            QTest::keyClick(chooser, Qt::Key_Up);
            QCOMPARE(bar->field(), SearchField::Category);
        }
        bar->setAllFieldsOffered(true);
        const SearchField chosen = userPicksFirst ? SearchField::Category : SearchField::All;
        QCOMPARE(bar->field(), chosen);
        QCOMPARE(bar->fieldToKeep(), chosen);
        QCOMPARE(chooser->currentData().toInt(), int(chosen));
    }

    // A menu's pick is shown as a search in its field, without asking for one; a click in the
    // box clears it for the next text.
    void showSearchAndClickClears()
    {
        QSignalSpy asked(bar, &app::SearchBar::searchRequested);
        bar->setField(SearchField::Title);
        bar->showSearch(u"电影-爱情"_s, SearchField::Category);
        QCOMPARE(bar->textBox()->text(), u"电影-爱情"_s);
        QCOMPARE(bar->field(), SearchField::Category);
        QCOMPARE(asked.size(), 0);
        QTest::mouseClick(bar->textBox(), Qt::LeftButton);
        QVERIFY(bar->textBox()->text().isEmpty());
    }

    // Down in the empty box offers every earlier search; one chosen runs again in the field it
    // last looked in; the box's menu can clear the history.
    void historyOffered()
    {
        history->setEntries(
            {{u"大明王朝"_s, SearchField::Title}, {u"风华"_s, SearchField::Category}});
        client->show();
        QVERIFY(QTest::qWaitForWindowExposed(client.get()));
        bar->textBox()->setFocus();
        QTest::keyClick(bar->textBox(), Qt::Key_Down);
        QCompleter *completer = bar->textBox()->completer();
        QTRY_VERIFY(completer->popup()->isVisible());
        QCOMPARE(completer->completionCount(), 2);
        QTest::keyClick(completer->popup(), Qt::Key_Escape);

        // Each line shows its field; picked by keys, the search runs in it with its text left in
        // the box, and the Enter that picked it asks for nothing else.
        bar->setField(SearchField::Category);
        QSignalSpy chosen(bar, &app::SearchBar::pastSearchChosen);
        QSignalSpy asked(bar, &app::SearchBar::searchRequested);
        QTest::keyClick(bar->textBox(), Qt::Key_Down);
        QTRY_VERIFY(completer->popup()->isVisible());
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QCOMPARE(completer->popup()->currentIndex().data().toString(), u"大明王朝 — 标题"_s);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        const auto past = chosen.first().first().value<session::PastSearch>();
        QCOMPARE(past.text, u"大明王朝"_s);
        QCOMPARE(past.field, SearchField::Title);
        QCOMPARE(past.scope, QString());
        QCOMPARE(bar->textBox()->text(), u"大明王朝"_s);
        QCOMPARE(bar->field(), SearchField::Title);
        QCOMPARE(asked.size(), 0);

        auto *clear = bar->textBox()->findChild<QAction *>(u"clearSearchHistory"_s);
        QVERIFY(clear);
        clear->trigger();
        QCOMPARE(history->rowCount(), 0);
    }
};

QTEST_MAIN(TestSearchBar)
#include "tst_searchbar.moc"
