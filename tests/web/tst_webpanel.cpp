#include "webpanel/webpanel.h"

#include "webtesting.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::HttpFixture;
using webpanel::WebPanel;

class TestWebPanel final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void documentCompleteOncePerTopLevelLoad();
    void failedLoadShowsErrorPageWithoutDocumentComplete();
    void execScriptUnderstandsOnlyJavascript_data();
    void execScriptUnderstandsOnlyJavascript();
    void newWindowIsReportedNotOpened();
    void rightClickAsksForContextMenu();
    void browsesOffTheRecord();
    void destroysCleanlyWhileLoading();
    void missingEngineLeavesPanelsBlank();

private:
    HttpFixture m_server;
};

void TestWebPanel::initTestCase()
{
    QVERIFY(m_server.port() != 0);
}

void TestWebPanel::init()
{
    m_server.setHandler(&webtesting::page);
    m_server.clearTargets();
}

// Each finished top-level page is announced once; a page's frames are not announced.
void TestWebPanel::documentCompleteOncePerTopLevelLoad()
{
    m_server.setHandler([](const QByteArray &target) {
        if (target == "/framed") {
            auto response =
                HttpFixture::Response::ok("<!DOCTYPE html><html><body><iframe src='/ad2'></iframe>"
                                          "<iframe src='/board2'></iframe></body></html>");
            response.contentType = "text/html";
            return response;
        }
        return webtesting::page(target);
    });
    WebPanel panel(webtesting::enginePlugin());
    QSignalSpy complete(&panel, &WebPanel::DocumentComplete);

    panel.Navigate(m_server.url(u"/framed"_s));
    QVERIFY(complete.wait(30'000));
    // The frames have loaded too by now: a top-level load finishes after its frames.
    QCOMPARE(webtesting::requestCount(m_server, "/ad2"), 1);
    QCOMPARE(webtesting::requestCount(m_server, "/board2"), 1);

    panel.Navigate(m_server.url(u"/"_s));
    QVERIFY(complete.wait(30'000));
    QCOMPARE(complete.count(), 2);
}

// A page that cannot be reached leaves the engine's error page and no DocumentComplete.
void TestWebPanel::failedLoadShowsErrorPageWithoutDocumentComplete()
{
    WebPanel panel(webtesting::enginePlugin());
    QSignalSpy complete(&panel, &WebPanel::DocumentComplete);
    QSignalSpy finished(webtesting::pageOf(&panel), &QWebEnginePage::loadFinished);

    panel.Navigate(HttpFixture::refusingUrl(u"/"_s));
    QVERIFY(finished.wait(30'000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(complete.count(), 0);

    // The panel is still usable afterwards.
    panel.Navigate(m_server.url(u"/"_s));
    QVERIFY(complete.wait(30'000));
    QCOMPARE(complete.count(), 1);
}

void TestWebPanel::execScriptUnderstandsOnlyJavascript_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("runs");

    QTest::newRow("javascript") << u"javascript"_s << true;
    QTest::newRow("JavaScript") << u"JavaScript"_s << true;
    QTest::newRow("vbscript") << u"vbscript"_s << false;
    QTest::newRow("jscript") << u"jscript"_s << false;
    QTest::newRow("empty") << QString() << false;
}

// Script in a language the panel does not understand is ignored; javascript runs on the
// top-level document.
void TestWebPanel::execScriptUnderstandsOnlyJavascript()
{
    QFETCH(QString, language);
    QFETCH(bool, runs);

    WebPanel panel(webtesting::enginePlugin());
    QSignalSpy complete(&panel, &WebPanel::DocumentComplete);
    panel.Navigate(m_server.url(u"/"_s));
    QVERIFY(complete.wait(30'000));
    QVERIFY(!webtesting::contextMenuCancelled(webtesting::pageOf(&panel)));

    panel.execScript(u"document.body.oncontextmenu = function () { return false; };"_s, language);
    QCOMPARE(webtesting::contextMenuCancelled(webtesting::pageOf(&panel)), runs);
}

// A page asking for a new window is reported with the address it asked for; no window opens
// and the address is not fetched.
void TestWebPanel::newWindowIsReportedNotOpened()
{
    QWidget window;
    window.resize(300, 300);
    auto *panel = new WebPanel(webtesting::enginePlugin(), &window);
    panel->setGeometry(0, 0, 300, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy complete(panel, &WebPanel::DocumentComplete);
    QSignalSpy requested(panel, &WebPanel::newWindowRequested);
    const auto topLevels = QApplication::topLevelWidgets().size();

    panel->Navigate(m_server.url(u"/target-blank"_s));
    QVERIFY(complete.wait(30'000));
    QTRY_VERIFY_WITH_TIMEOUT(webtesting::inputTarget(panel), 10'000);
    QVERIFY(webtesting::clickUntil(webtesting::inputTarget(panel), QPoint(150, 150),
                                   [&] { return !requested.isEmpty(); }));
    for (const QList<QVariant> &request : std::as_const(requested))
        QCOMPARE(request.first().toUrl(), m_server.url(u"/popup"_s));
    QCOMPARE(webtesting::pageOf(panel)->url(), m_server.url(u"/target-blank"_s));
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
    QCOMPARE(webtesting::requestCount(m_server, "/popup"), 0);
}

// Without a handler of the page's, a right-click makes the engine ask the view for its
// context menu; the side panels' tests rely on this to see that no menu is asked for.
void TestWebPanel::rightClickAsksForContextMenu()
{
    QWidget window;
    window.resize(300, 300);
    auto *panel = new WebPanel(webtesting::enginePlugin(), &window);
    panel->setGeometry(0, 0, 300, 300);
    QWebEngineView *view = webtesting::viewOf(panel);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy complete(panel, &WebPanel::DocumentComplete);
    QSignalSpy menus(view, &QWidget::customContextMenuRequested);

    panel->Navigate(m_server.url(u"/"_s));
    QVERIFY(complete.wait(30'000));
    QTRY_VERIFY_WITH_TIMEOUT(webtesting::inputTarget(panel), 10'000);
    QVERIFY(webtesting::clickUntil(
        webtesting::inputTarget(panel), QPoint(150, 150), [&] { return !menus.isEmpty(); },
        Qt::RightButton));
}

// Nothing of a panel's browsing is written to disk; the panels browse in a profile of their
// own, apart from the engine's default one, and pages of one site share one renderer process.
void TestWebPanel::browsesOffTheRecord()
{
    WebPanel first(webtesting::enginePlugin());
    WebPanel second(webtesting::enginePlugin());
    QWebEnginePage *firstPage = webtesting::pageOf(&first);
    QWebEnginePage *secondPage = webtesting::pageOf(&second);
    QVERIFY(firstPage->profile()->isOffTheRecord());
    QCOMPARE(secondPage->profile(), firstPage->profile());
    QVERIFY(firstPage->profile() != QWebEngineProfile::defaultProfile());

    QSignalSpy firstDone(&first, &WebPanel::DocumentComplete);
    QSignalSpy secondDone(&second, &WebPanel::DocumentComplete);
    first.Navigate(m_server.url(u"/"_s));
    second.Navigate(m_server.url(u"/"_s));
    QVERIFY(firstDone.wait(30'000));
    QVERIFY(!secondDone.isEmpty() || secondDone.wait(30'000));
    QVERIFY(firstPage->renderProcessPid() > 0);
    QCOMPARE(secondPage->renderProcessPid(), firstPage->renderProcessPid());
}

// Tearing a panel down in the middle of a load neither crashes nor complains.
void TestWebPanel::destroysCleanlyWhileLoading()
{
    QTest::failOnWarning(QRegularExpression(u"profile|WebEnginePage"_s));
    m_server.setHandler([](const QByteArray &) { return HttpFixture::Response::silent(); });
    auto panel = std::make_unique<WebPanel>(webtesting::enginePlugin());
    QSignalSpy started(webtesting::pageOf(panel.get()), &QWebEnginePage::loadStarted);
    panel->Navigate(m_server.url(u"/"_s));
    QVERIFY(started.wait(30'000));
    panel.reset();
}

// A broken installation costs the panels, not the window: they stay blank and ignore requests,
// and the reason is logged once, not once per panel.
void TestWebPanel::missingEngineLeavesPanelsBlank()
{
    const QString missing = u"/nonexistent/libqelvo-webengine.so"_s;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(u"web panels stay blank: cannot load the web "
                                            u"engine from /nonexistent/libqelvo-webengine.so: "_s));
    QTest::failOnWarning(QRegularExpression(u"web panels stay blank"_s));
    QWidget window;
    auto *first = new WebPanel(missing, &window);
    auto *second = new WebPanel(missing, &window);
    for (WebPanel *panel : {first, second}) {
        QVERIFY(!panel->findChild<QWebEngineView *>());
        panel->Navigate(m_server.url(u"/"_s));
        panel->execScript(u"document.title = 'x';"_s, u"javascript"_s);
    }
}

int main(int argc, char *argv[])
{
    return webtesting::run<TestWebPanel>(argc, argv);
}

#include "tst_webpanel.moc"
