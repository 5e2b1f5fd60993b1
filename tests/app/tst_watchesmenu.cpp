#include "app/menus.h"
#include "app/watchesmenu.h"
#include "app/watchespane.h"

#include "net/transfer.h"
#include "session/watches.h"
#include "support/httpfixture.h"

#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The object names of every action of `actions`, menus' items after their menu, in order.
QStringList namesOf(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *action : actions) {
        names.append(action->objectName());
        if (action->menu())
            names += namesOf(action->menu()->actions());
    }
    return names;
}

} // namespace

class TestWatchesMenu final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_folder.isValid());
        m_fixture = std::make_unique<testsupport::HttpFixture>();
        // Every watch's first answer: nothing new yet, the catalogue's last id 130.
        m_fixture->setRequestHandler([](const testsupport::HttpFixture::Request &) {
            return testsupport::HttpFixture::Response::ok("?TtbBa?0?0")
                .withHeader("Qelvo-Last-Id", "130");
        });
        m_watches = std::make_unique<session::Watches>(
            catalogue::Endpoint::at(m_fixture->url(u"/"_s).toString()), m_transfer, m_folder.path(),
            std::chrono::hours(1), [] { return QDateTime(); });
    }
    void cleanup()
    {
        m_watches.reset();
        QFile::remove(session::watchListPath(m_folder.path()));
    }

    // The watches come before "帮助"; every other entry of the menu bar keeps its place.
    void placedBeforeHelp()
    {
        QMenuBar bar;
        app::Menus menus(&bar);
        const QStringList before = namesOf(bar.actions());
        app::WatchesMenu watches(&bar, *m_watches);
        QStringList after = namesOf(bar.actions());
        const qsizetype ours = after.indexOf(u"guanzhuMenu"_s);
        QCOMPARE(after.at(ours + 1), u"guanzhucisousuo"_s);
        after.remove(ours, 2);
        QCOMPARE(after, before);
        QCOMPARE(bar.actions().constLast()->objectName(), u"bangzhuMenu"_s);
    }

    void captions_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("unchecked");
        QTest::addColumn<QString>("caption");
        QTest::newRow("nothing new") << qint64(0) << false << u"仙剑 && 客户端"_s;
        QTest::newRow("new") << qint64(3) << false << u"仙剑 && 客户端  (3 条新)"_s;
        QTest::newRow("out of reach")
            << qint64(3) << true << u"仙剑 && 客户端  (3 条新)  (自 %1 起无法检查)"_s;
    }
    // An entry says its name as typed, how many records are new and since when it could not be
    // checked; the title the new records of all.
    void captions()
    {
        QFETCH(qint64, count);
        QFETCH(bool, unchecked);
        QFETCH(QString, caption);
        session::Watch watch;
        watch.name = u"仙剑 & 客户端"_s;
        watch.newCount = count;
        if (unchecked) {
            watch.uncheckedSince = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
            caption = caption.arg(
                QLocale().toString(watch.uncheckedSince.toLocalTime(), QLocale::ShortFormat));
        }
        QCOMPARE(app::WatchesMenu::caption(watch), caption);
        QCOMPARE(app::WatchesMenu::title(0), u"关注"_s);
        QCOMPARE(app::WatchesMenu::title(12), u"关注 (12)"_s);
    }

    void names_data()
    {
        QTest::addColumn<session::Listing>("listing");
        QTest::addColumn<QString>("name");
        QTest::newRow("whole catalogue") << session::Listing::wholeCatalogue() << u"全部"_s;
        QTest::newRow("words") << session::Listing::search(u"  仙剑 "_s,
                                                           catalogue::SearchField::Title)
                               << u"仙剑"_s;
        session::Listing within = session::Listing::search(u"仙剑"_s, catalogue::SearchField::All);
        within.scope = u"游戏"_s;
        QTest::newRow("words within a category") << within << u"仙剑 (游戏)"_s;
        session::Listing category = session::Listing::wholeCatalogue();
        category.scope = u"游戏"_s;
        QTest::newRow("a category alone") << category << u"游戏"_s;
    }
    // A new watch is named by what it looks for, so that the menu tells watches apart.
    void names()
    {
        QFETCH(session::Listing, listing);
        QFETCH(QString, name);
        QCOMPARE(app::WatchesPane::nameFor(listing), name);
    }

    // "关注此搜索" only with a listing on screen; each watch shows, renames and drops itself.
    void entriesFollowTheWatches()
    {
        QMenuBar bar;
        app::WatchesMenu menu(&bar, *m_watches);
        QSignalSpy wanted(&menu, &app::WatchesMenu::watchRequested);
        QSignalSpy opened(&menu, &app::WatchesMenu::openRequested);
        QAction *watchThis = menu.menu()->actions().at(0);
        QCOMPARE(watchThis->objectName(), u"guanzhucisousuo"_s);
        QVERIFY(!watchThis->isEnabled());
        menu.setCanWatch(true);
        watchThis->trigger();
        QCOMPARE(wanted.size(), 1);

        QVERIFY(m_watches->add(session::Listing::search(u"甲"_s, catalogue::SearchField::Title),
                               u"甲"_s));
        QVERIFY(m_watches->add(session::Listing::wholeCatalogue(), u"全部"_s));
        QCOMPARE(menu.menu()->actions().size(), 4); // the command, a line, two watches
        QCOMPARE(menu.menu()->actions().at(3)->text(), u"全部"_s);
        // A renamed watch keeps its entry (a menu the user may hold open), with its new words.
        QMenu *second = menu.menu()->actions().at(3)->menu();
        m_watches->rename(1, u"一切"_s);
        QCOMPARE(menu.menu()->actions().at(3)->menu(), second);
        QCOMPARE(second->title(), u"一切"_s);
        const auto item = [&menu](int watch, const QString &name) {
            return menu.menu()->actions().at(2 + watch)->menu()->findChild<QAction *>(name);
        };
        QVERIFY(item(1, u"chongmingming"_s));
        item(1, u"xianshi"_s)->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.constFirst().constFirst().value<qsizetype>(), qsizetype(1));
        item(0, u"quxiaoguanzhu"_s)->trigger();
        QCOMPARE(m_watches->list().watches().size(), qsizetype(1));
        QCOMPARE(menu.menu()->actions().size(), 3);
        QCOMPARE(menu.menu()->actions().at(2)->text(), u"一切"_s);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::newRow("renamed") << u"  新名字 "_s << true << u"新名字"_s;
        QTest::newRow("cancelled") << u"新名字"_s << false << u"甲"_s;
        QTest::newRow("empty") << u"   "_s << true << u"甲"_s;
        QTest::newRow("too long") << QString(130, u'长') << true << QString(100, u'长');
        // A character of two UTF-16 units across the bound is left out whole.
        QTest::newRow("too long, cut at a pair")
            << QString(99, u'长') + u"𠀀𠀀"_s << true << QString(99, u'长');
    }
    // "重命名…" opens a dialog and returns at once (no loop of its own while the name is
    // typed); the name taken is trimmed and bounded, and cancelling or a blank name leaves the
    // old one.
    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        QMenuBar bar;
        app::WatchesMenu menu(&bar, *m_watches);
        QVERIFY(m_watches->add(session::Listing::search(u"甲"_s, catalogue::SearchField::Title),
                               u"甲"_s));
        menu.menu()->actions().at(2)->menu()->findChild<QAction *>(u"chongmingming"_s)->trigger();
        auto *dialog = bar.findChild<QInputDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->textValue(), u"甲"_s);
        dialog->setTextValue(typed);
        if (accepted)
            dialog->accept();
        else
            dialog->reject();
        QCOMPARE(m_watches->list().watches().at(0).name, name);
        QCOMPARE(menu.menu()->actions().at(2)->text(), QString(name).replace(u'&', u"&&"_s));
        // The dialog goes once answered.
        QTRY_VERIFY(!bar.findChild<QInputDialog *>());
    }

private:
    QTemporaryDir m_folder;
    net::Transfer m_transfer;
    std::unique_ptr<testsupport::HttpFixture> m_fixture;
    std::unique_ptr<session::Watches> m_watches;
};

QTEST_MAIN(TestWatchesMenu)
#include "tst_watchesmenu.moc"
