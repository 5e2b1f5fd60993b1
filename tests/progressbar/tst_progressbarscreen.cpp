// Runs under a real device pixel ratio: CTest starts it with QT_SCALE_FACTOR 2 and 1.5.
#include "progressbar/progressbar.h"

#include "platform/control/container.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::Container;
using progressbar::ProgressBar;

class TestProgressBarScreen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The surface follows the widget's device pixel ratio without being told, and painting
    // puts each surface pixel on one device pixel: what the screen shows inside the window
    // region is the surface itself, with no resampling, gap or seam.
    void paintsAtTheScreensRatio()
    {
        const double expected = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        if (expected <= 1.0)
            QSKIP("needs QT_SCALE_FACTOR above 1");
        QWidget window;
        window.resize(340, 60);
        Container container;
        auto *bar = new ProgressBar(&window);
        bar->move(8, 8);
        container.initNew(*bar);
        bar->setValue(37);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const double ratio = bar->devicePixelRatio();
        QCOMPARE(ratio, expected);
        QCOMPARE(bar->surfaceRatio(), ratio);
        const QImage &surface = bar->surface();
        QCOMPARE(surface.size(), QSize(int(std::ceil(295 * ratio)), int(std::ceil(20 * ratio))));

        const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRegion windowRegion = bar->mask();
        int compared = 0;
        for (int y = 0; y < std::min(shown.height(), surface.height()); ++y) {
            for (int x = 0; x < std::min(shown.width(), surface.width()); ++x) {
                if (!windowRegion.contains(QPoint(int(x / ratio), int(y / ratio))))
                    continue;
                QVERIFY2(shown.pixel(x, y) == surface.pixel(x, y),
                         qPrintable(u"differs at %1, %2"_s.arg(x).arg(y)));
                ++compared;
            }
        }
        QVERIFY(compared > surface.width() * surface.height() * 9 / 10);
    }
};

QTEST_MAIN(TestProgressBarScreen)
#include "tst_progressbarscreen.moc"
