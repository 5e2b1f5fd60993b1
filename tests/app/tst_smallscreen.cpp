#include "app/mainwindow.h"
#include "session/browsingsession.h"

#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSmallScreen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // At 150 % on a 1280 x 800 screen (853 x 533 in the window's pixels) the whole window is on
    // the screen, the links box included; it can be made as small as 760 x 500, where the
    // controls still stand apart, inside the window.
    void windowFitsTheScreen()
    {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
        const app::Settings settings{u"http://127.0.0.1:1/qelvo/"_s,  QUrl(u"about:blank"_s),
                                     QUrl(u"about:blank"_s),          u"/nonexistent/skin.she"_s,
                                     u"/nonexistent/web-engine.so"_s, QString()};
        session::BrowsingSession browsing(catalogue::Endpoint::at(settings.BaseUrl));
        app::Main window(settings, browsing);
        window.Load();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect room = window.screen()->availableGeometry();
        QCOMPARE(room.size(), QSize(853, 533));
        QVERIFY2(room.contains(window.frameGeometry()),
                 qPrintable(u"%1,%2 %3x%4"_s.arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));

        QWidget *client = window.centralWidget();
        const auto inside = [client](const char *name) {
            auto *widget = client->findChild<QWidget *>(QString::fromLatin1(name));
            return widget && client->rect().contains(widget->geometry());
        };
        for (const char *name : {"ListView", "List1", "Hou", "Qian", "JiLu_Text", "SoSo"})
            QVERIFY2(inside(name), name);

        window.resize(600, 400);
        QTRY_COMPARE(window.size(), QSize(760, 500));
        for (const char *name : {"ListView", "List1", "Hou", "Qian", "JiLu_Text", "SoSo"})
            QVERIFY2(inside(name), name);
        const QRect list = client->findChild<QWidget *>(u"ListView"_s)->geometry();
        const QRect links = client->findChild<QWidget *>(u"List1"_s)->geometry();
        const QRect next = client->findChild<QWidget *>(u"Hou"_s)->geometry();
        const QRect status = client->findChild<QWidget *>(u"JiLu_Text"_s)->geometry();
        QVERIFY(!list.intersects(links));
        QVERIFY(!list.intersects(next));
        QVERIFY(!next.intersects(links));
        QVERIFY(status.width() > 100);
    }
};

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
