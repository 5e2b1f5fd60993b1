// The window through the interfaces a screen reader reads (QAccessible), with the toolkit's
// accessibility switched on as a desktop with a screen reader has it, and the events it sends.
#include "app/mainwindow.h"
#include "catalogue/downloadlinkmodel.h"
#include "session/browsingsession.h"
#include "session/watches.h"
#include "support/httpfixture.h"
#include "webpanel/webengine.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QtTest/qtestaccessible.h>

#include <dlfcn.h>
#include <link.h>

#include <string_view>

using namespace Qt::StringLiterals;
using testsupport::HttpFixture;

namespace {

QByteArray record(const QString &title, const QString &downloads, int id)
{
    return (QStringList{u"电影-动作"_s, title, u"备注"_s, u"2026-12-01 10:00"_s, downloads,
                        QString::number(id)}
                .join(QChar(2)) +
            QChar(1))
        .toUtf8();
}

// Two pages of two records each.
QByteArray page(const QByteArray &target)
{
    const QByteArray number = target.contains("page=2") ? "2" : "1";
    return record(u"甲 "_s + QString::fromLatin1(number), u"高清/*/http://dl.example/a/**/"_s, 1) +
           record(u"乙"_s, u"迅雷/*/ftp://dl.example/b.zip/**/"_s, 2) + "?TtbBa?4?2";
}

// Objects a screen reader could move to (focusable and shown) that have no name, below `node`.
// Cells are read by their text and left out.
QStringList unnamedFocusable(QAccessibleInterface *node)
{
    QStringList found;
    if (!node)
        return found;
    const QAccessible::State state = node->state();
    if (state.focusable && !state.invisible && node->text(QAccessible::Name).isEmpty())
        found.append(u"%1 (%2)"_s
                         .arg(QString::fromLatin1(
                             node->object() ? node->object()->metaObject()->className() : "?"))
                         .arg(node->role()));
    if (node->role() == QAccessible::Cell || node->role() == QAccessible::ListItem ||
        node->role() == QAccessible::MenuItem)
        return found;
    for (int i = 0; i < node->childCount(); ++i)
        found += unnamedFocusable(node->child(i));
    return found;
}

// Objects below `node` that are not on show. A combo box's list and the menus are read as Qt
// gives them, a popup each, and are left out.
QStringList hiddenBelow(QAccessibleInterface *node)
{
    QStringList found;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child || child->role() == QAccessible::Cell ||
            child->role() == QAccessible::ListItem || child->role() == QAccessible::MenuBar ||
            child->role() == QAccessible::ComboBox)
            continue;
        if (child->state().invisible)
            found.append(u"%1 '%2'"_s.arg(child->role()).arg(child->text(QAccessible::Name)));
        found += hiddenBelow(child);
    }
    return found;
}

} // namespace

class TestAccessibility final : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpFixture> server;
    std::unique_ptr<session::BrowsingSession> browsing;
    std::unique_ptr<app::Main> window;

    [[nodiscard]] bool andWait(const std::function<void()> &action) const
    {
        QSignalSpy finished(browsing.get(), &session::BrowsingSession::loadFinished);
        action();
        return finished.wait(10'000);
    }
    template <typename T> T *control(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    static QAccessibleInterface *of(QObject *object)
    {
        return QAccessible::queryAccessibleInterface(object);
    }
    // QTestAccessibility keeps a copy of every event and forgets them without deleting them.
    static void forgetEvents()
    {
        qDeleteAll(QTestAccessibility::events());
        QTestAccessibility::clearEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The toolkit finds the accessibility bus once its event loop runs. Run under
        // atspi-session.sh, which skips the test where there is no such bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10'000);
        QTestAccessibility::initialize();
    }

    void init()
    {
        server = std::make_unique<HttpFixture>();
        server->setHandler(
            [](const QByteArray &target) { return HttpFixture::Response::ok(page(target)); });
        const app::Settings settings{server->url(u"/qelvo/"_s).toString(),
                                     QUrl(u"about:blank"_s),
                                     QUrl(u"about:blank"_s),
                                     u"/nonexistent/skin.she"_s,
                                     u"/nonexistent/web-engine.so"_s,
                                     QString()};
        browsing =
            std::make_unique<session::BrowsingSession>(catalogue::Endpoint::at(settings.BaseUrl));
        window = std::make_unique<app::Main>(settings, *browsing);
        QVERIFY(andWait([this] { window->Load(); }));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        forgetEvents();
    }

    void cleanup()
    {
        window.reset();
        browsing.reset();
        server.reset();
        forgetEvents();
    }

    void cleanupTestCase() { forgetEvents(); }

    // The status is read by its text and announced when it changes, a failure included.
    void statusSpoken()
    {
        auto *status = control<QLabel>("JiLu_Text");
        QAccessibleInterface *label = of(status);
        QCOMPARE(label->text(QAccessible::Name), u"Qelvo共有 4 个资源"_s);
        QCOMPARE(label->text(QAccessible::Description), u"状态"_s);

        server->setHandler([](const QByteArray &) { return HttpFixture::Response::error(503); });
        QVERIFY(andWait([this] { control<QPushButton>("Hou")->click(); }));
        QVERIFY(label->text(QAccessible::Name).contains(u"503"_s));
        QAccessibleEvent changed(status, QAccessible::NameChanged);
        QVERIFY(QTestAccessibility::containsEvent(&changed));
    }

    // A new page tells the list's readers that its rows are new; so do the links of a row.
    void newRowsAnnounced()
    {
        auto *list = window->findChild<QWidget *>(u"ListView"_s);
        QVERIFY(andWait([this] { control<QPushButton>("Hou")->click(); }));
        const bool reset = std::any_of(
            QTestAccessibility::events().cbegin(), QTestAccessibility::events().cend(),
            [list](const QAccessibleEvent *event) {
                return event->object() == list && event->type() == QAccessible::TableModelChanged;
            });
        QVERIFY(reset);

        auto *links = control<QListView>("List1");
        forgetEvents();
        browsing->setCurrentRecord(1);
        const bool linksReset = std::any_of(
            QTestAccessibility::events().cbegin(), QTestAccessibility::events().cend(),
            [links](const QAccessibleEvent *event) {
                return event->object() == links && event->type() == QAccessible::TableModelChanged;
            });
        QVERIFY(linksReset);
        // Each link is read by its label, then its address; pressing it opens it, by the same
        // rules as Enter: a local file's address is refused, and the status says so.
        QAccessibleInterface *line = of(links)->child(0);
        QVERIFY(line);
        QCOMPARE(line->role(), QAccessible::ListItem);
        QCOMPARE(line->text(QAccessible::Name), u"迅雷  ·  dl.example/b.zip"_s);
        QVERIFY(line->text(QAccessible::Description).startsWith(u"ftp://dl.example/b.zip"_s));
        QVERIFY(line->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        server->setHandler([](const QByteArray &) {
            return HttpFixture::Response::ok(
                record(u"本地"_s, u"本地/*/file:///etc/passwd/**/"_s, 3) + "?TtbBa?1?1");
        });
        QVERIFY(andWait([this] { browsing->reload(); }));
        browsing->setCurrentRecord(0);
        of(links)->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(control<QLabel>("JiLu_Text")->text().contains(u"不会交给系统打开"_s));
    }

    // A change in the number of new records is told once, by the window's name (what the task
    // bar shows), and not again by a round of checks that finds the same number.
    void newCountToldOnce()
    {
        qint64 lastId = 1;
        server->setHandler([&lastId](const QByteArray &target) {
            // The watch is seen up to 1: one record new once the catalogue's last id is 2.
            const bool oneNew = lastId == 2 && target.endsWith("since=1");
            return HttpFixture::Response::ok(target.contains("page=0")
                                                 ? QByteArray(oneNew ? "?TtbBa?1?1" : "?TtbBa?0?0")
                                                 : page(target))
                .withHeader("Qelvo-Last-Id", QByteArray::number(lastId));
        });
        QTemporaryDir folder;
        session::Watches watches(catalogue::Endpoint::at(server->url(u"/qelvo/"_s).toString()),
                                 browsing->transfer(), folder.path(), std::chrono::hours(1),
                                 [] { return QDateTime(); });
        QSignalSpy rounds(&watches, &session::Watches::roundFinished);
        window->watchWith(watches);
        QVERIFY(andWait([this] { browsing->reload(); }));
        control<QAction>("guanzhucisousuo")->trigger();
        QTRY_COMPARE(rounds.size(), 1);
        const auto namesTold = [this] {
            return std::count_if(QTestAccessibility::events().cbegin(),
                                 QTestAccessibility::events().cend(),
                                 [this](const QAccessibleEvent *event) {
                                     return event->object() == window.get() &&
                                            event->type() == QAccessible::NameChanged;
                                 });
        };
        forgetEvents();

        lastId = 2;
        watches.start();
        QTRY_COMPARE(rounds.size(), 2);
        QCOMPARE(of(window.get())->text(QAccessible::Name), u"(1) Qelvo3.0"_s);
        QCOMPARE(namesTold(), 1);
        watches.start();
        QTRY_COMPARE(rounds.size(), 3);
        QCOMPARE(namesTold(), 1);
    }

    // The results are a table of what is shown: the four columns a person reads, with their
    // headers, in the order on screen, and not the hidden id; the focus is told by cell.
    void resultsAsTable()
    {
        auto *list = window->findChild<QTreeView *>(u"ListView"_s);
        QAccessibleInterface *results = of(list);
        QCOMPARE(results->role(), QAccessible::Table);
        QAccessibleTableInterface *table = results->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers.append(results->child(column)->text(QAccessible::Name));
        QCOMPARE(headers, (QStringList{u"分类"_s, u"标题"_s, u"备注"_s, u"更新时间"_s}));
        QAccessibleInterface *cell = table->cellAt(1, 1);
        QCOMPARE(cell->text(QAccessible::Name), u"乙"_s);
        QCOMPARE(
            cell->tableCellInterface()->columnHeaderCells().constFirst()->text(QAccessible::Name),
            u"标题"_s);
        QCOMPARE(results->indexOfChild(cell), 2 * 4 + 1);

        // A column the user hides leaves the table too.
        list->header()->actions().at(2)->trigger();
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(results->child(2)->text(QAccessible::Name), u"更新时间"_s);

        // Pressing a cell acts as a click on its row: the row's links are listed.
        table->cellAt(0, 1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(browsing->links()->rowCount(), 1);

        window->activateWindow();
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        forgetEvents();
        list->setCurrentIndex(list->model()->index(1, 3));
        QAccessibleEvent focus(list, QAccessible::Focus);
        focus.setChild(2 * 3 + 2);
        QVERIFY(QTestAccessibility::containsEvent(&focus));
    }

    // Every control says what it is for; the menus' spaced captions are words; nothing that
    // takes the focus goes without a name.
    void controlsNamedAndInOrder()
    {
        QAccessibleInterface *field = of(control<QComboBox>("xuanze"));
        QCOMPARE(field->role(), QAccessible::ComboBox);
        QCOMPARE(field->text(QAccessible::Name), u"搜索范围"_s);
        QCOMPARE(field->text(QAccessible::Value), u"分类"_s);
        QCOMPARE(field->text(QAccessible::Description), u"在分类、标题还是全部字段中查找"_s);
        QCOMPARE(field->child(0)->childCount(), 2);
        QCOMPARE(of(control<QLabel>("pagePosition"))->text(QAccessible::Name), u"第 1 / 2 页"_s);
        QCOMPARE(of(control<QComboBox>("xuanze")->view())->text(QAccessible::Name), u"搜索范围"_s);
        auto *inputMethods = control<QAction>("shurufa");
        QVERIFY(inputMethods);
        QCOMPARE(inputMethods->text(), u"输入法"_s);

        QCOMPARE(unnamedFocusable(of(window.get())), QStringList());
    }

    // Only what is on show is read: a hidden control is not in the tree until it is shown, and
    // its coming and going is announced; the application lists only the windows on show.
    void onlyShownInTree()
    {
        QAccessibleInterface *client = of(window->centralWidget());
        auto *filter = window->findChild<QWidget *>(u"filter"_s);
        QVERIFY(filter && filter->isHidden());
        QCOMPARE(client->indexOfChild(of(filter)), -1);
        QCOMPARE(hiddenBelow(of(window.get())), QStringList());

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(filter->isVisible());
        const int shownAt = client->indexOfChild(of(filter));
        QVERIFY(shownAt >= 0);
        QCOMPARE(client->child(shownAt)->object(), filter);
        QAccessibleEvent came(filter, QAccessible::ObjectCreated);
        QVERIFY(QTestAccessibility::containsEvent(&came));

        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(filter->isHidden());
        QCOMPARE(client->indexOfChild(of(filter)), -1);
        QAccessibleEvent went(filter, QAccessible::ObjectDestroyed);
        QVERIFY(QTestAccessibility::containsEvent(&went));

        QAccessibleInterface *application = of(qApp);
        QWidget unshown;
        unshown.winId();
        QStringList windows;
        for (int i = 0; i < application->childCount(); ++i)
            windows.append(application->child(i)->text(QAccessible::Name));
        QCOMPARE(windows, QStringList{window->windowTitle()});
        QCOMPARE(application->indexOfChild(of(window.get())), 0);
    }

    // The message board is read, then closed; the advertisement under it is out of reach of
    // the keyboard while covered, and back once the board is closed.
    void boardInTabOrder()
    {
        control<QAction>("zaixianliuyan")->trigger();
        auto *ad = window->findChild<QWidget *>(u"WebBrowser1"_s);
        auto *board = window->findChild<QWidget *>(u"WebBrowser2"_s);
        auto *close = control<QPushButton>("LiuYan");
        QVERIFY(ad && board && close);
        QVERIFY(board->isVisible());
        QVERIFY(!ad->isEnabled());
        QCOMPARE(of(board)->text(QAccessible::Name), u"留言板"_s);
        QWidget *next = board->nextInFocusChain();
        while (next != close && board->isAncestorOf(next))
            next = next->nextInFocusChain();
        QCOMPARE(next, close);
        close->click();
        QVERIFY(!board->isVisible());
        QVERIFY(ad->isEnabled());
    }
};

// The display's OpenGL driver is unloaded when the application ends, and what it keeps until
// then would reach LeakSanitizer from a module it can no longer name. Kept loaded, it is named,
// and scripts/lsan.supp lets the driver's own allocations be.
void keepGraphicsDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            if (path.find("/dri/") != std::string_view::npos ||
                path.find("libGLX_mesa") != std::string_view::npos)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// The web engine is readied before the application object, as the program does, so that the
// window starts on a real display as the program's does.
int main(int argc, char *argv[])
{
    webpanel::prepareWebEngine();
    QApplication application(argc, argv);
    TestAccessibility test;
    const int status = QTest::qExec(&test, argc, argv);
    keepGraphicsDriversLoaded();
    return status;
}
#include "tst_accessibility.moc"
