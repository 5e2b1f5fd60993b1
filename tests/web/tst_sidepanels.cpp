#include "app/panels/sidepanels.h"

#include "webpanel/webpanel.h"
#include "webtesting.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <memory>

using namespace Qt::StringLiterals;
using app::SidePanels;
using testsupport::HttpFixture;
using webpanel::WebPanel;

namespace {

constexpr int LoadTimeoutMs = 30'000;
constexpr char AdPath[] = "/gg/mini/domain1123.asp";
constexpr char BoardPath[] = "/";

// The main window's side of the panels: a window of the main window's client size, the
// panels on it, hidden and loading as at start-up.
struct Window
{
    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>();
    SidePanels *panels = nullptr;
    WebPanel *ad = nullptr;
    WebPanel *board = nullptr;
    QPushButton *closeBoard = nullptr;

    Window(const QUrl &adPageUrl, const QUrl &messageBoardUrl)
    {
        widget->resize(867, 574);
        panels =
            new SidePanels(widget.get(), adPageUrl, messageBoardUrl, webtesting::enginePlugin());
        ad = widget->findChild<WebPanel *>(u"WebBrowser1"_s);
        board = widget->findChild<WebPanel *>(u"WebBrowser2"_s);
        closeBoard = widget->findChild<QPushButton *>(u"LiuYan"_s);
    }
};

} // namespace

class TestSidePanels final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void placesAndStacksTheControls();
    void contextMenuSwitchedOffAfterEachLoad_data();
    void contextMenuSwitchedOffAfterEachLoad();
    void realRightClickOpensNoMenu();
    void boardLoadsWhileHiddenAndIsReadyWhenShown();
    void showingAndHidingNeverReloadsTheBoard();
    void failingScriptIsSkipped_data();
    void failingScriptIsSkipped();
    void newWindowBecomesLinkOpenRequest_data();
    void newWindowBecomesLinkOpenRequest();
    void pageCannotAskForWindowsByItself();
    void failedPageShowsOurNoticeUntilReloaded();
    void panelInFrontGoesBackToItsPage();

private:
    QUrl url(const char *path) const { return m_server.url(QString::fromLatin1(path)); }

    HttpFixture m_server;
};

// Starting the engine logs about the graphics set-up; that is done here, so that a test
// watching for warnings sees only its own.
void TestSidePanels::initTestCase()
{
    m_server.setHandler(&webtesting::page);
    WebPanel panel(webtesting::enginePlugin());
    QSignalSpy complete(&panel, &WebPanel::DocumentComplete);
    panel.Navigate(url(BoardPath));
    QVERIFY(complete.wait(LoadTimeoutMs));
}

void TestSidePanels::init()
{
    m_server.setHandler(&webtesting::page);
    m_server.clearTargets();
}

// Places are the window's twips divided by 15, rounded to the nearest pixel; the message board
// lies over the advertisement, below its close button, which covers none of it.
void TestSidePanels::placesAndStacksTheControls()
{
    Window window(url(AdPath), url(BoardPath));
    QVERIFY(window.ad && window.board && window.closeBoard);

    QCOMPARE(window.ad->geometry(), QRect(592, 0, 273, 569));
    QCOMPARE(window.board->geometry(), QRect(599, 74, 271, 495));
    QVERIFY(!window.board->geometry().intersects(window.closeBoard->geometry()));
    QCOMPARE(window.closeBoard->geometry(), QRect(758, 1, 111, 72));
    QCOMPARE(window.closeBoard->text(), u"关闭留言"_s);

    const QObjectList &stack = window.widget->children(); // bottom first
    QVERIFY(stack.indexOf(window.ad) < stack.indexOf(window.board));
    QVERIFY(stack.indexOf(window.board) < stack.indexOf(window.closeBoard));

    window.panels->hideMessageBoard();
    window.widget->show();
    QVERIFY(window.ad->isVisible());
    QVERIFY(!window.board->isVisible());
    QVERIFY(!window.closeBoard->isVisible());
}

void TestSidePanels::contextMenuSwitchedOffAfterEachLoad_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QByteArray>("firstPath");
    QTest::addColumn<QByteArray>("secondPath");

    QTest::newRow("advertisement") << u"WebBrowser1"_s << QByteArray(AdPath) << QByteArray("/ad2");
    QTest::newRow("message board")
        << u"WebBrowser2"_s << QByteArray(BoardPath) << QByteArray("/board2");
}

// Right-clicking a page in either panel opens no context menu, also on a page reached by
// following a link inside the panel.
void TestSidePanels::contextMenuSwitchedOffAfterEachLoad()
{
    QFETCH(QString, panel);
    QFETCH(QByteArray, firstPath);
    QFETCH(QByteArray, secondPath);

    Window window(url(AdPath), url(BoardPath));
    auto *web = window.widget->findChild<WebPanel *>(panel);
    QVERIFY(web);
    QSignalSpy complete(web, &WebPanel::DocumentComplete);
    window.panels->hideMessageBoard();
    window.panels->showMessageBoard();
    window.widget->show();
    window.panels->startLoading();

    QVERIFY(complete.wait(LoadTimeoutMs));
    QCOMPARE(webtesting::pageOf(web)->url().path(), QString::fromLatin1(firstPath));
    // The exact handler text, carriage return and line feed included, is what runs.
    QCOMPARE(
        webtesting::evaluate(webtesting::pageOf(web), u"String(document.body.oncontextmenu)"_s),
        QVariant(u"function()\r\n{event.returnValue=false;}"_s));
    QVERIFY(webtesting::contextMenuCancelled(webtesting::pageOf(web)));

    webtesting::evaluate(webtesting::pageOf(web),
                         u"location.href = '%1'; true"_s.arg(QString::fromLatin1(secondPath)));
    QVERIFY(complete.wait(LoadTimeoutMs));
    QCOMPARE(webtesting::pageOf(web)->url().path(), QString::fromLatin1(secondPath));
    QVERIFY(webtesting::contextMenuCancelled(webtesting::pageOf(web)));
}

// A real right-click anywhere in the advertisement, here below its short content and so
// outside the body's box, reaches the page, is cancelled there, and the engine never asks the
// panel for a context menu.
void TestSidePanels::realRightClickOpensNoMenu()
{
    Window window(url(AdPath), url(BoardPath));
    window.ad->setContextMenuPolicy(Qt::CustomContextMenu); // report a menu rather than open it
    QSignalSpy complete(window.ad, &WebPanel::DocumentComplete);
    QSignalSpy menus(window.ad, &QWidget::customContextMenuRequested);
    window.panels->hideMessageBoard();
    window.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget.get()));
    window.panels->startLoading();
    QVERIFY(complete.wait(LoadTimeoutMs));
    // Listens after the panel's handler, on the way up, and keeps what the handler decided.
    webtesting::evaluate(webtesting::pageOf(window.ad),
                         u"window.menus = [];"
                         "addEventListener('contextmenu', e => "
                         "window.menus.push(e.defaultPrevented)); true"_s);

    QVERIFY(webtesting::evaluate(
                webtesting::pageOf(window.ad),
                u"document.body.getBoundingClientRect().bottom < %1"_s.arg(window.ad->height() / 2))
                .value_or(QVariant())
                .toBool());

    QTRY_VERIFY_WITH_TIMEOUT(webtesting::inputTarget(window.ad), LoadTimeoutMs);
    const auto seen = [&] {
        return webtesting::evaluate(webtesting::pageOf(window.ad), u"window.menus.length"_s)
                   .value_or(QVariant())
                   .toInt() > 0;
    };
    QVERIFY(webtesting::clickUntil(webtesting::inputTarget(window.ad), window.ad->rect().center(),
                                   seen, Qt::RightButton));
    QCOMPARE(webtesting::evaluate(webtesting::pageOf(window.ad),
                                  u"window.menus.every(cancelled => cancelled)"_s),
             QVariant(true));
    QCOMPARE(menus.count(), 0);
}

// The message board finishes loading while hidden; shown afterwards, it has its context menu
// switched off and is not fetched again.
void TestSidePanels::boardLoadsWhileHiddenAndIsReadyWhenShown()
{
    Window window(url(AdPath), url(BoardPath));
    QSignalSpy complete(window.board, &WebPanel::DocumentComplete);
    window.panels->hideMessageBoard();
    window.widget->show();
    window.panels->startLoading();

    QVERIFY(complete.wait(LoadTimeoutMs));
    QVERIFY(!window.board->isVisible());

    window.panels->showMessageBoard();
    QVERIFY(window.board->isVisible());
    QVERIFY(webtesting::contextMenuCancelled(webtesting::pageOf(window.board)));
    QCOMPARE(webtesting::requestCount(m_server, BoardPath), 1);
}

// "在线留言" shows the board and its close button, a second time changes nothing; "关闭留言"
// hides both and uncovers the advertisement as it was; the board keeps its page and state
// throughout and is never fetched again.
void TestSidePanels::showingAndHidingNeverReloadsTheBoard()
{
    Window window(url(AdPath), url(BoardPath));
    QSignalSpy adComplete(window.ad, &WebPanel::DocumentComplete);
    QSignalSpy boardComplete(window.board, &WebPanel::DocumentComplete);
    window.panels->hideMessageBoard();
    window.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget.get()));
    window.panels->startLoading();
    QVERIFY(boardComplete.wait(LoadTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(adComplete.count(), 1, LoadTimeoutMs);
    webtesting::evaluate(webtesting::pageOf(window.board), u"window.boardState = 'typed'; true"_s);

    const auto expectShown = [&](bool shown) {
        QCOMPARE(window.board->isVisible(), shown);
        QCOMPARE(window.closeBoard->isVisible(), shown);
        QVERIFY(window.ad->isVisible());
    };

    window.panels->showMessageBoard();
    expectShown(true);
    window.panels->showMessageBoard();
    expectShown(true);
    QTest::mouseClick(window.closeBoard, Qt::LeftButton);
    expectShown(false);
    QCOMPARE(webtesting::pageOf(window.ad)->url().path(), QString::fromLatin1(AdPath));
    window.panels->showMessageBoard();
    expectShown(true);

    // Any reload the commands started would reach the server before this later page does.
    QSignalSpy started(webtesting::pageOf(window.board), &QWebEnginePage::loadStarted);
    window.ad->Navigate(url("/ad2"));
    QTRY_COMPARE_WITH_TIMEOUT(adComplete.count(), 2, LoadTimeoutMs);
    QCOMPARE(started.count(), 0);
    QCOMPARE(boardComplete.count(), 1);
    QCOMPARE(webtesting::requestCount(m_server, BoardPath), 1);
    QCOMPARE(webtesting::evaluate(webtesting::pageOf(window.board), u"window.boardState"_s),
             QVariant(u"typed"_s));
}

void TestSidePanels::failingScriptIsSkipped_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("hasBody");

    // Chromium wraps plain text and an empty HTML answer in a document with a body. A bare
    // XML answer is left out: the engine's XML viewer turns it into an HTML page with a body
    // at a moment of its own.
    QTest::newRow("plain text") << QByteArray("/plain") << true;
    QTest::newRow("empty document") << QByteArray("/empty") << true;
    QTest::newRow("XHTML without body") << QByteArray("/xhtml") << false;
    QTest::newRow("SVG image") << QByteArray("/svg") << false;
}

// A document without a body keeps its context menu; the failure is silent and the panel
// switches the menu off on the next page as usual.
void TestSidePanels::failingScriptIsSkipped()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, hasBody);
    QTest::failOnWarning(QRegularExpression(u"."_s));

    Window window(m_server.url(QString::fromLatin1(path)), url(BoardPath));
    QSignalSpy complete(window.ad, &WebPanel::DocumentComplete);
    window.panels->hideMessageBoard();
    window.widget->show();
    window.panels->startLoading();
    QVERIFY(complete.wait(LoadTimeoutMs));

    QCOMPARE(webtesting::evaluate(webtesting::pageOf(window.ad), u"document.body !== null"_s)
                 .value_or(QVariant())
                 .toBool(),
             hasBody);
    QCOMPARE(webtesting::contextMenuCancelled(webtesting::pageOf(window.ad)), hasBody);

    window.ad->Navigate(url("/ad2"));
    QVERIFY(complete.wait(LoadTimeoutMs));
    QVERIFY(webtesting::contextMenuCancelled(webtesting::pageOf(window.ad)));
}

void TestSidePanels::newWindowBecomesLinkOpenRequest_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("requested");

    QTest::newRow("link with target _blank") << QByteArray("/target-blank") << QByteArray("/popup");
    QTest::newRow("window.open on a click")
        << QByteArray("/window-open") << QByteArray("/popup?from=script");
}

// A page asking for a new window on the user's click hands its address to the window; the
// panels open nothing and stay where they were.
void TestSidePanels::newWindowBecomesLinkOpenRequest()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, requested);

    Window window(url(path.constData()), url(BoardPath));
    QSignalSpy complete(window.ad, &WebPanel::DocumentComplete);
    QSignalSpy linkRequests(window.panels, &SidePanels::linkOpenRequested);
    window.panels->hideMessageBoard();
    window.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget.get()));
    const auto topLevels = QApplication::topLevelWidgets().size();
    window.panels->startLoading();
    QVERIFY(complete.wait(LoadTimeoutMs));

    QTRY_VERIFY_WITH_TIMEOUT(webtesting::inputTarget(window.ad), LoadTimeoutMs);
    QVERIFY(webtesting::clickUntil(webtesting::inputTarget(window.ad), window.ad->rect().center(),
                                   [&] { return !linkRequests.isEmpty(); }));

    for (const QList<QVariant> &request : std::as_const(linkRequests))
        QCOMPARE(request.first().toUrl(), url(requested.constData()));
    QCOMPARE(webtesting::pageOf(window.ad)->url(), url(path.constData()));
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
    QCOMPARE(webtesting::requestCount(m_server, requested), 0);
}

// An advertisement cannot push addresses to the desktop: a window it asks for while loading,
// with no click of the user's, is refused by the engine and never reported.
void TestSidePanels::pageCannotAskForWindowsByItself()
{
    Window window(url("/open-on-load"), url(BoardPath));
    QSignalSpy complete(window.ad, &WebPanel::DocumentComplete);
    QSignalSpy linkRequests(window.panels, &SidePanels::linkOpenRequested);
    window.panels->hideMessageBoard();
    window.widget->show();
    window.panels->startLoading();
    QVERIFY(complete.wait(LoadTimeoutMs));
    // The onload handler has run by now; a later round trip to the page lets any request
    // it raised arrive first.
    QCOMPARE(webtesting::evaluate(webtesting::pageOf(window.ad), u"document.readyState"_s),
             QVariant(u"complete"_s));
    QCOMPARE(linkRequests.count(), 0);
}

int main(int argc, char *argv[])
{
    return webtesting::run<TestSidePanels>(argc, argv);
}

#include "tst_sidepanels.moc"

// A page that cannot be loaded is replaced by a notice of the window's own, in the interface
// language, not the engine's error page; reloading the failed panels loads their own pages
// again, and leaves a panel whose page came alone.
void TestSidePanels::failedPageShowsOurNoticeUntilReloaded()
{
    const QUrl refused = HttpFixture::refusingUrl(QString::fromLatin1(AdPath));
    Window window(refused, url(BoardPath));
    window.panels->hideMessageBoard();
    QSignalSpy adFailed(window.ad, &WebPanel::NavigateError);
    QSignalSpy adComplete(window.ad, &WebPanel::DocumentComplete);
    QSignalSpy boardComplete(window.board, &WebPanel::DocumentComplete);
    window.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget.get()));
    window.panels->startLoading();
    QVERIFY(adFailed.wait(LoadTimeoutMs));
    QVERIFY(boardComplete.wait(LoadTimeoutMs));
    // The notice is shown as a page of its own.
    QTRY_COMPARE_WITH_TIMEOUT(adComplete.count(), 1, LoadTimeoutMs);
    const std::optional<QVariant> text =
        webtesting::evaluate(webtesting::pageOf(window.ad), u"document.body.innerText"_s);
    QVERIFY(text);
    QCOMPARE(text->toString().simplified(), u"此页面暂时无法打开。 按 F5 重试。"_s);

    window.panels->reloadFailed();
    QVERIFY(adFailed.wait(LoadTimeoutMs));
    QCOMPARE(webtesting::requestCount(m_server, BoardPath), 1);
}

// The panel in front that went to another page (a link in it followed) offers a way back to its
// own page, and only then.
void TestSidePanels::panelInFrontGoesBackToItsPage()
{
    Window window(url(AdPath), url(BoardPath));
    auto *back = window.widget->findChild<QPushButton *>(u"fanhui"_s);
    QVERIFY(back);
    window.panels->hideMessageBoard();
    QSignalSpy adComplete(window.ad, &WebPanel::DocumentComplete);
    QSignalSpy boardComplete(window.board, &WebPanel::DocumentComplete);
    window.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.widget.get()));
    window.panels->startLoading();
    QTRY_COMPARE_WITH_TIMEOUT(adComplete.count(), 1, LoadTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(boardComplete.count(), 1, LoadTimeoutMs);
    QVERIFY(!back->isVisible());

    window.ad->Navigate(url(BoardPath));
    QTRY_COMPARE_WITH_TIMEOUT(adComplete.count(), 2, LoadTimeoutMs);
    QVERIFY(back->isVisible());
    QVERIFY(!back->geometry().intersects(window.closeBoard->geometry()));
    QTest::mouseClick(back, Qt::LeftButton);
    QVERIFY(!back->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(adComplete.count(), 3, LoadTimeoutMs);
    QCOMPARE(window.ad->url(), url(AdPath));
    QVERIFY(!back->isVisible());

    // The board in front takes the button for itself; the advertisement behind it waits.
    window.ad->Navigate(url(BoardPath));
    QTRY_COMPARE_WITH_TIMEOUT(adComplete.count(), 4, LoadTimeoutMs);
    window.panels->showMessageBoard();
    QVERIFY(!back->isVisible());
    window.board->Navigate(url(AdPath));
    QTRY_COMPARE_WITH_TIMEOUT(boardComplete.count(), 2, LoadTimeoutMs);
    QVERIFY(back->isVisible());
    QCOMPARE(back->accessibleDescription(), u"回到留言板"_s);
    QTest::mouseClick(back, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(boardComplete.count(), 3, LoadTimeoutMs);
    QCOMPARE(window.board->url(), url(BoardPath));
    QVERIFY(!back->isVisible());
    QCOMPARE(window.ad->url(), url(BoardPath));
    window.panels->hideMessageBoard();
    QVERIFY(back->isVisible());
    QCOMPARE(back->accessibleDescription(), u"回到广告页面"_s);
}
