// Runs under a real device pixel ratio: CTest starts it with QT_SCALE_FACTOR 2, 1.5 and 1.25.
#include "qelvo/progressbar/progressbar.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using qelvo::ProgressBar;

class TestProgressBarScreen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // On the screen the bar draws at the screen's ratio, each device pixel its own: the border
    // is whole device pixels, what lies outside it (the corners, the last line at the right and
    // bottom) is the parent's background with no fringe, and the inside is all the bar's.
    void paintsAtTheScreensRatio()
    {
        const double expected = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        if (expected <= 1.0)
            QSKIP("needs QT_SCALE_FACTOR above 1");
        QWidget window;
        window.resize(340, 60);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::magenta);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto *bar = new ProgressBar(&window);
        bar->setGeometry(8, 8, 295, 20);
        bar->setValue(37);
        bar->setTextStyle(ProgressBar::TextStyle::NoText);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const double ratio = bar->devicePixelRatio();
        QCOMPARE(ratio, expected);

        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int left = int(std::ceil(8 * ratio));
        const int top = int(std::ceil(8 * ratio));
        const int stroke = std::max(1, int(std::nearbyint(ratio)));
        const int width = int(std::ceil(295 * ratio - 1e-6)) - stroke;
        const int height = int(std::ceil(20 * ratio - 1e-6)) - stroke;
        const QRgb border = qRgb(0xCC, 0xA8, 0x3E);
        const QRgb background = QColor(Qt::magenta).rgb();
        // The border's straight parts are solid, one border width thick.
        for (int i = 0; i < stroke; ++i) {
            QCOMPARE(shown.pixel(left + width / 2, top + i), border);
            QCOMPARE(shown.pixel(left + width / 2, top + height - 1 - i), border);
        }
        // Just outside it at the right and bottom: the parent.
        for (int y = top + height; y < top + int(20 * ratio) - 1; ++y)
            QCOMPARE(shown.pixel(left + width / 2, y), background);
        for (int x = left + width; x < left + int(295 * ratio) - 1; ++x)
            QCOMPARE(shown.pixel(x, top + height / 2), background);
        // A rounded corner: the very corner pixel is the parent's (the rasteriser's curve may
        // lend it a trace of coverage, a step or two of 255); the ones inside are drawn.
        const QRgb corner = shown.pixel(left, top);
        QVERIFY2(qRed(corner) >= 252 && qGreen(corner) <= 3 && qBlue(corner) >= 252,
                 qPrintable(QColor(corner).name()));
        QVERIFY(shown.pixel(left + width / 2, top + height / 2) != background);
    }
};

QTEST_MAIN(TestProgressBarScreen)
#include "tst_progressbarscreen.moc"
