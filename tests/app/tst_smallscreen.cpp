#include "app/mainwindow.h"
#include "session/browsingsession.h"

#include <QImage>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

// Whether `widget`'s frame shows a line along each of its four sides in `window` as drawn: a
// pixel darker than both the window's background and the list's base near the middle of each.
bool framedOnEverySide(QWidget &window, const QWidget *widget)
{
    const QImage drawn = window.grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    const QRect at = QRect(widget->mapTo(&window, QPoint()), widget->size());
    const QRect pixels(qRound(at.left() * ratio), qRound(at.top() * ratio),
                       qRound(at.width() * ratio), qRound(at.height() * ratio));
    const auto lineWithin = [&](QPoint from, QPoint step) {
        for (int i = -1; i < 4; ++i) {
            const QPoint p = from + step * i;
            if (drawn.rect().contains(p) && qGray(drawn.pixel(p)) < 0xd8)
                return true;
        }
        return false;
    };
    const QPoint middle = pixels.center();
    return lineWithin({pixels.left(), middle.y()}, {1, 0}) &&
           lineWithin({pixels.right(), middle.y()}, {-1, 0}) &&
           lineWithin({middle.x(), pixels.top()}, {0, 1}) &&
           lineWithin({middle.x(), pixels.bottom()}, {0, -1});
}

class TestSmallScreen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // At 150 % on a 1280 x 800 screen (853 x 533 in the window's pixels) the whole window is on
    // the screen, the links box included, with its frame whole; it can be made as small as 760 x
    // 500, where the controls still stand apart, inside the window.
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
        for (const char *name : {"ListView", "List1"})
            QVERIFY2(
                framedOnEverySide(window, client->findChild<QWidget *>(QString::fromLatin1(name))),
                name);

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
