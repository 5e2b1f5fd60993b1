// The window through the interfaces a screen reader reads (QAccessible), with the toolkit's
// accessibility switched on as a desktop with a screen reader has it, and the events it sends.
#include "app/mainwindow.h"
#include "platform/web/webengine.h"
#include "session/browsingsession.h"
#include "support/httpfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestaccessible.h>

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
        found.append(u"%1 (%2)"_s.arg(QString::fromLatin1(node->object()
                                                              ? node->object()->metaObject()->className()
                                                              : "?"))
                         .arg(node->role()));
    if (node->role() == QAccessible::Cell || node->role() == QAccessible::ListItem ||
        node->role() == QAccessible::MenuItem)
        return found;
    for (int i = 0; i < node->childCount(); ++i)
        found += unnamedFocusable(node->child(i));
    return found;
}

} // namespace

class TestAccessibility final : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpFixture> server;
    std::unique_ptr<app::Main> window;

    [[nodiscard]] bool andWait(const std::function<void()> &action) const
    {
        QSignalSpy finished(&window->session(), &session::BrowsingSession::loadFinished);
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
        server->setHandler([](const QByteArray &target) { return HttpFixture::Response::ok(page(target)); });
        window = std::make_unique<app::Main>(app::Settings{
            server->url(u"/qelvo/"_s).toString(), QUrl(u"about:blank"_s), QUrl(u"about:blank"_s),
            u"/nonexistent/skin.she"_s, QStringLiteral(QELVO_WEBENGINE_PLUGIN), QString()});
        QVERIFY(andWait([this] { window->Load(); }));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTestAccessibility::clearEvents();
    }

    void cleanup()
    {
        window.reset();
        server.reset();
        QTestAccessibility::clearEvents();
    }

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
        QTestAccessibility::clearEvents();
        window->session().setCurrentRecord(1);
        const bool linksReset = std::any_of(
            QTestAccessibility::events().cbegin(), QTestAccessibility::events().cend(),
            [links](const QAccessibleEvent *event) {
                return event->object() == links &&
                       event->type() == QAccessible::TableModelChanged;
            });
        QVERIFY(linksReset);
        // Each link is read by its label, then its address.
        QAccessibleInterface *line = of(links)->child(0);
        QVERIFY(line);
        QCOMPARE(line->text(QAccessible::Name), u"迅雷"_s);
        QCOMPARE(line->text(QAccessible::Description), u"ftp://dl.example/b.zip"_s);
    }

    // Every control says what it is for; the menus' spaced captions are words; nothing that
    // takes the focus goes without a name.
    void controlsNamedAndInOrder()
    {
        QCOMPARE(of(control<QComboBox>("xuanze"))->text(QAccessible::Description),
                 u"在分类还是标题中查找"_s);
        QCOMPARE(of(control<QComboBox>("xuanze")->view())->text(QAccessible::Name),
                 u"搜索范围"_s);
        auto *inputMethods = control<QAction>("shurufa");
        QVERIFY(inputMethods);
        QCOMPARE(inputMethods->text(), u"输入法"_s);

        QCOMPARE(unnamedFocusable(of(window.get())), QStringList());
    }
};

// The web engine is readied before the application object, as the program does, so that the
// panels start on a real display.
int main(int argc, char *argv[])
{
    platform::prepareWebEngine();
    QApplication application(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_accessibility.moc"
