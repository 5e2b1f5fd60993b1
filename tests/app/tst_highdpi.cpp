#include "app/appicon.h"
#include "app/mainwindow.h"
#include "session/browsingsession.h"
#include "webpanel/webengine.h"
#include "widgets/twips.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs with QT_SCALE_FACTOR=2 (set by CTest): the window keeps its layout in device-independent
// pixels and is drawn with twice as many device pixels, text and icons included.
class TestHighDpi final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowAtTwiceTheScale()
    {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        const app::Settings settings{u"http://127.0.0.1:1/qelvo/"_s,
                                     QUrl(u"about:blank"_s),
                                     QUrl(u"about:blank"_s),
                                     u"/nonexistent/skin.she"_s,
                                     QStringLiteral(QELVO_WEBENGINE_PLUGIN),
                                     QString()};
        session::BrowsingSession browsing(catalogue::Endpoint::at(settings.BaseUrl));
        app::Main window(settings, browsing);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.devicePixelRatio(), 2.0);

        // The same layout as at 1x, in device-independent pixels.
        QCOMPARE(window.centralWidget()->size(), QSize(867, 574));
        QCOMPARE(window.findChild<QPushButton *>(u"SoSo"_s)->geometry(),
                 widgets::fromTwips({3480, 50, 855, 375}));
        QCOMPARE(window.findChild<QPushButton *>(u"Hou"_s)->geometry(),
                 widgets::fromTwips({7080, 6435, 1335, 495}));
        // All sixteen menu bar entries on one line above the client area.
        QCOMPARE(window.size(), QSize(867, 574 + window.menuBar()->height()));
        const QList<QAction *> entries = window.menuBar()->actions();
        QCOMPARE(entries.size(), 16);
        QCOMPARE(window.menuBar()->actionGeometry(entries.constLast()).top(),
                 window.menuBar()->actionGeometry(entries.constFirst()).top());

        // Rendered at twice the size, not enlarged from a 1x picture.
        const QPixmap shot = window.grab();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        QCOMPARE(shot.size(), window.size() * 2);
        const QImage image = shot.toImage();
        QCOMPARE(image.size(), window.size() * 2);

        // The icon has a drawing of its own at every size the title bar may ask for.
        const QPixmap icon = window.windowIcon().pixmap(QSize(32, 32), 2.0);
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.devicePixelRatio(), 2.0);
        QCOMPARE(app::appIcon().availableSizes().size(), 8);
    }
};

int main(int argc, char *argv[])
{
    webpanel::prepareWebEngine();
    QApplication application(argc, argv);
    TestHighDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
