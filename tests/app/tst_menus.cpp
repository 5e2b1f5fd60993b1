/*
 * Builds the menus on a bare QMenuBar and triggers their actions from code, with no window shown.
 * Signal spies attached before the trigger record what comes out. Each run makes its own bar and
 * menus, so no signal count carries over.
 */
#include "app/menus.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestMenus final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each category item and command says which text it searches; the board, the keys and
    // the About box are told apart; "帮助" comes last with the keys before About.
    void picksSaid_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("searchText");
        QTest::newRow("menu item") << u"aiqing"_s << u"电影-爱情"_s;
        QTest::newRow("first item of a menu") << u"quanbudianying"_s << u"电影"_s;
        QTest::newRow("menu bar command") << u"fuzhu"_s << u"游戏辅助"_s;
    }
    void picksSaid()
    {
        QFETCH(QString, item);
        QFETCH(QString, searchText);
        QMenuBar bar;
        app::Menus menus(&bar);
        QSignalSpy chosen(&menus, &app::Menus::categoryChosen);
        // The search by object name is recursive, so it reaches actions nested in menus too; an
        // unknown name gives null, which must stop the test before the trigger.
        auto *action = bar.findChild<QAction *>(item);
        QVERIFY(action);
        action->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.constFirst().constFirst().toString(), searchText);
    }

    void helpMenu()
    {
        QMenuBar bar;
        app::Menus menus(&bar);
        QSignalSpy board(&menus, &app::Menus::messageBoardChosen);
        QSignalSpy keys(&menus, &app::Menus::keysChosen);
        QSignalSpy about(&menus, &app::Menus::aboutChosen);
        QCOMPARE(bar.actions().constLast()->text(), u"帮助"_s);
        const QList<QAction *> help = bar.actions().constLast()->menu()->actions();
        QCOMPARE(help.size(), 2);
        help.at(0)->trigger();
        help.at(1)->trigger();
        bar.findChild<QAction *>(u"zaixianliuyan"_s)->trigger();
        // Counted only after all three triggers: an action that also sent another's signal would
        // make that count 2.
        QCOMPARE(keys.size(), 1);
        QCOMPARE(about.size(), 1);
        QCOMPARE(board.size(), 1);
    }
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
