/*
 * Checks the two gradient painters by drawing on a marker-filled image and reading the pixels
 * back, both inside the target rectangle and around it. The painters differ in ways the expected
 * values depend on. drawGradientFourColour takes a width and a height, rounds as GradientLine does
 * and returns false on bad arguments; gradientTwoColour takes exclusive right and bottom edges and
 * truncates. In both, a gradient stops one step short of its end colour. GradientLine serves as
 * the reference for the four-colour pixels.
 */
#include "qelvo/progressbar/gradients.h"

#include "colourmath.h"

#include <QImage>
#include <QTest>

#include <cstdint>
#include <limits>

using namespace qelvo::progressbar;
using qelvo::progressbar::control::DeviceContext;

namespace {

constexpr std::int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// What the painters never write, so untouched pixels are recognisable.
constexpr QRgb sentinel = 0xFF010203u;

QImage blankSurface(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(sentinel);
    return image;
}

// qRgb sets the alpha to 0xFF, as QImage does for RGB32 pixels, so the two can be compared
// directly.
QRgb toRgb(const BgrPixel &pixel)
{
    return qRgb(pixel.Red, pixel.Green, pixel.Blue);
}

// The initialiser follows the field order Blue, Green, Red, the reverse of the arguments of rgb().
BgrPixel pixelOf(std::int32_t colour)
{
    return {static_cast<std::uint8_t>(GetBlue(colour)), static_cast<std::uint8_t>(GetGreen(colour)),
            static_cast<std::uint8_t>(GetRed(colour))};
}

// Counts pixels that differ from the sentinel outside `rect`.
int touchedOutside(const QImage &image, const QRect &rect)
{
    // An empty QRect contains no point, so passing QRect() counts changes on the whole image. A
    // pixel painted in exactly the marker colour would go unnoticed.
    int touched = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!rect.contains(x, y) && image.pixel(x, y) != sentinel)
                ++touched;
        }
    }
    return touched;
}

} // namespace

class TestGradients final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fourColourUniform()
    {
        QImage image = blankSurface(20, 12);
        const std::int32_t colour = rgb(12, 200, 77);
        // The corner colours come in the order top-left, top-right, bottom-left, bottom-right.
        // With four equal corners no rounding can show, so this checks only which pixels are
        // covered.
        drawGradientFourColour(DeviceContext(&image), 3, 2, 11, 7, colour, colour, colour, colour);
        const QRect rect(3, 2, 11, 7);
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                QCOMPARE(image.pixel(x, y), qRgb(12, 200, 77));
        }
        QCOMPARE(touchedOutside(image, rect), 0);
    }

    // Width 1: each row has its left edge colour, running from top-left towards bottom-left
    // over Height steps (0 to 255 over 7 gives 0, 36, 73, 109, 146, 182, 219).
    void fourColourWidthOne()
    {
        // The right-hand corners are 9, 9, 9 so that any influence from them would show. Blue
        // falls as red rises, hence 255 - reds[i]; the bottom-left colour itself would be an
        // eighth row.
        QImage image = blankSurface(4, 9);
        drawGradientFourColour(DeviceContext(&image), 1, 1, 1, 7, rgb(0, 5, 255), rgb(9, 9, 9),
                               rgb(255, 5, 0), rgb(9, 9, 9));
        const int reds[] = {0, 36, 73, 109, 146, 182, 219};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(image.pixel(1, 1 + i), qRgb(reds[i], 5, 255 - reds[i]));
        QCOMPARE(touchedOutside(image, QRect(1, 1, 1, 7)), 0);
    }

    // Height 1: the single row runs from top-left towards, one step short of, top-right.
    void fourColourHeightOne()
    {
        // The bottom corners must have no influence, since the only row takes the first pixel of
        // each edge run.
        QImage image = blankSurface(9, 3);
        drawGradientFourColour(DeviceContext(&image), 1, 1, 7, 1, rgb(0, 255, 40), rgb(255, 0, 40),
                               rgb(1, 1, 1), rgb(2, 2, 2));
        const int reds[] = {0, 36, 73, 109, 146, 182, 219};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(image.pixel(1 + i, 1), qRgb(reds[i], 255 - reds[i], 40));
        QCOMPARE(touchedOutside(image, QRect(1, 1, 7, 1)), 0);
    }

    // Pixel (x, y) is GradientLine(Width, L, R)[x] with L, R pixel y of the edge runs, also
    // where the surface clips the rectangle.
    void fourColourEveryPixel_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::newRow("inside") << QRect(2, 3, 37, 23);
        QTest::newRow("clipped at left and top") << QRect(-10, -4, 37, 23);
        QTest::newRow("clipped at right and bottom") << QRect(20, 15, 37, 23);
        QTest::newRow("larger than the surface") << QRect(-3, -2, 60, 40);
    }
    void fourColourEveryPixel()
    {
        QFETCH(QRect, rect);
        const std::int32_t corners[] = {rgb(250, 3, 90), rgb(7, 180, 255), rgb(0, 255, 1),
                                        rgb(128, 64, 32)};
        QImage image = blankSurface(40, 30);
        drawGradientFourColour(DeviceContext(&image), rect.x(), rect.y(), rect.width(),
                               rect.height(), corners[0], corners[1], corners[2], corners[3]);
        // The colours are rounded twice: first along the edges, then again across each row from
        // those rounded ends. Interpolating all four corners in one step could differ by a level.
        // The runs hold one pixel more than the height or width, and that last pixel is not used.
        const auto leftEdge = GradientLine(rect.height(), pixelOf(corners[0]), pixelOf(corners[2]));
        const auto rightEdge =
            GradientLine(rect.height(), pixelOf(corners[1]), pixelOf(corners[3]));
        for (int y = 0; y < rect.height(); ++y) {
            const auto row = GradientLine(rect.width(), leftEdge[y], rightEdge[y]);
            for (int x = 0; x < rect.width(); ++x) {
                // Positions count from the rectangle's own corner, even if it is off the surface.
                // Clipping must not restart the gradient at the first visible pixel.
                const QPoint at(rect.x() + x, rect.y() + y);
                if (image.rect().contains(at))
                    QCOMPARE(image.pixel(at), toRgb(row[x]));
            }
        }
        QCOMPARE(touchedOutside(image, rect), 0);
    }

    // Argument errors surface before anything is drawn; Height 0 is no error and draws nothing.
    void fourColourErrors_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("error");
        QTest::newRow("negative height") << 0 << 5 << -1 << QStringLiteral("range");
        QTest::newRow("width 0") << 0 << 0 << 5 << QStringLiteral("range");
        QTest::newRow("negative width") << 0 << -5 << 5 << QStringLiteral("range");
        QTest::newRow("width 0 and height 0") << 0 << 0 << 0 << QStringLiteral("range");
        // 800000000 * 3 is 2400000000, above the 32-bit limit of 2147483647.
        QTest::newRow("width times 3 overflows")
            << 0 << 800'000'000 << 1 << QStringLiteral("overflow");
        // The second row would lie at 2147483647 + 1. With height 1 that row does not exist, so
        // the last case succeeds.
        QTest::newRow("top plus row overflows")
            << std::numeric_limits<int>::max() << 5 << 2 << QStringLiteral("overflow");
        QTest::newRow("height 0") << 0 << 5 << 0 << QString();
        QTest::newRow("last row at the largest top")
            << std::numeric_limits<int>::max() << 5 << 1 << QString();
    }
    void fourColourErrors()
    {
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        // Only whether this text is empty matters to the check: both kinds of error come back as
        // the same false.
        QFETCH(QString, error);
        QImage image = blankSurface(8, 8);
        // A range or overflow error is a false result, before anything is drawn.
        QCOMPARE(drawGradientFourColour(DeviceContext(&image), 0, top, width, height, rgb(9, 9, 9),
                                        rgb(9, 9, 9), rgb(9, 9, 9), rgb(9, 9, 9)),
                 error.isEmpty());
        QCOMPARE(touchedOutside(image, QRect()), 0);
    }

    void fourColourInvalidContext()
    {
        drawGradientFourColour(DeviceContext(), 0, 0, 5, 5, 0, 0, 0, 0);
        QImage null;
        drawGradientFourColour(DeviceContext(&null), 0, 0, 5, 5, 0, 0, 0, 0);
        // An indexed image stores one byte per pixel, so 32-bit pixels would not fit its rows.
        // Index 3 must survive at (2, 2), which lies inside the requested rectangle. The two calls
        // before it only have to return without crashing.
        QImage indexed(8, 8, QImage::Format_Indexed8);
        indexed.fill(3);
        drawGradientFourColour(DeviceContext(&indexed), 0, 0, 5, 5, 0, 0, 0, 0);
        QCOMPARE(indexed.pixelIndex(2, 2), 3);
    }

    // Horizontal: the start colour fills the left column; the end colour is reached at the
    // right edge, which is exclusive, so with 10 columns red 0 -> 250 gives 0, 25, ..., 225.
    void twoColourHorizontal()
    {
        QImage image = blankSurface(16, 8);
        gradientTwoColour(DeviceContext(&image), 0, rgb(0, 250, 77), rgb(250, 0, 77), 3, 2, 13, 6);
        for (int k = 0; k < 10; ++k) {
            for (int y = 2; y < 6; ++y)
                QCOMPARE(image.pixel(3 + k, y), qRgb(25 * k, 250 - 25 * k, 77));
        }
        // QRect built from two points includes both, so the exclusive edges 13 and 6 become 12 and
        // 5.
        QCOMPARE(touchedOutside(image, QRect(QPoint(3, 2), QPoint(12, 5))), 0);
    }

    // Vertical: the start colour fills the top row, the bottom row stops one step short.
    void twoColourVertical()
    {
        QImage image = blankSurface(6, 14);
        gradientTwoColour(DeviceContext(&image), 1, rgb(40, 0, 250), rgb(40, 250, 0), 1, 2, 5, 12);
        for (int k = 0; k < 10; ++k) {
            for (int x = 1; x < 5; ++x)
                QCOMPARE(image.pixel(x, 2 + k), qRgb(40, 25 * k, 250 - 25 * k));
        }
        QCOMPARE(touchedOutside(image, QRect(QPoint(1, 2), QPoint(4, 11))), 0);
    }

    // The 16-bit interpolation is truncated before its high byte is taken: half of 255 is 127.
    void twoColourTruncates()
    {
        QImage image = blankSurface(2, 1);
        // Red at x = 1 is 0xFF00 / 2 = 32640, or 0x7F80, whose high byte is 127; rounding would
        // give 128. Green comes down to the same 32640, so the two channels add up to 254, not
        // 255.
        gradientTwoColour(DeviceContext(&image), 0, rgb(0, 255, 0), rgb(255, 0, 0), 0, 0, 2, 1);
        QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(1, 0), qRgb(127, 127, 0));
    }

    // Bits 24-31 of the colours are not read.
    void twoColourIgnoresHighByte()
    {
        QImage image = blankSurface(4, 1);
        // Both colours are negative as signed numbers, yet must act as plain red and plain blue.
        gradientTwoColour(DeviceContext(&image), 0, static_cast<std::int32_t>(0xFF0000FFu),
                          static_cast<std::int32_t>(0x80FF0000u), 0, 0, 4, 1);
        QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
        // Three of four steps: 65280 * 3 / 4 = 48960, and its high byte is 191.
        QCOMPARE(qBlue(image.pixel(3, 0)), (255 * 256 * 3 / 4) >> 8);
    }

    void twoColourPaintsNothing_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QRect>("edges"); // left, top and right, bottom as the two corners
        // QRect serves here only to carry four numbers: right() and bottom() return the second
        // point unchanged, and the painter reads them as exclusive edges. Equal edges therefore
        // mean an empty area.
        QTest::newRow("right edge equals left") << 0 << QRect(QPoint(3, 1), QPoint(3, 6));
        QTest::newRow("bottom edge equals top") << 0 << QRect(QPoint(1, 4), QPoint(7, 4));
        QTest::newRow("vertical, right edge equals left") << 1 << QRect(QPoint(3, 1), QPoint(3, 6));
        QTest::newRow("vertical, bottom edge equals top") << 1 << QRect(QPoint(1, 4), QPoint(7, 4));
        // The edges cover the whole surface, so only the direction can keep it blank; 0 and 1 are
        // the values that paint.
        QTest::newRow("unknown direction") << 2 << QRect(QPoint(0, 0), QPoint(8, 8));
        QTest::newRow("negative direction") << -1 << QRect(QPoint(0, 0), QPoint(8, 8));
        QTest::newRow("off the surface") << 0 << QRect(QPoint(9, 9), QPoint(20, 20));
    }
    void twoColourPaintsNothing()
    {
        QFETCH(int, direction);
        QFETCH(QRect, edges);
        QImage image = blankSurface(8, 8);
        gradientTwoColour(DeviceContext(&image), direction, rgb(255, 255, 255), 0, edges.left(),
                          edges.top(), edges.right(), edges.bottom());
        QCOMPARE(touchedOutside(image, QRect()), 0);
    }
};

QTEST_APPLESS_MAIN(TestGradients)
#include "tst_gradients.moc"
