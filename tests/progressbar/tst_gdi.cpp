#include "platform/control/gdi.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

using namespace platform;
using namespace platform::gdi;

namespace {

constexpr QRgb sentinel = 0xFF010203u;

QImage blankSurface(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(sentinel);
    return image;
}

// The mask pixels with a 4-neighbour outside the mask: the edge of a region.
bool onEdge(const QRegion &region, int x, int y)
{
    return region.contains(QPoint(x, y)) &&
           (!region.contains(QPoint(x - 1, y)) || !region.contains(QPoint(x + 1, y)) ||
            !region.contains(QPoint(x, y - 1)) || !region.contains(QPoint(x, y + 1)));
}

} // namespace

class TestGdi final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no corner ellipse the outline covers left..right-1 and top..bottom-1, in the pen
    // colour given as a colour value (red in the low byte), and nothing else is touched.
    void roundRectSquare()
    {
        QImage image = blankSurface(12, 9);
        QVERIFY(RoundRect(DeviceContext(&image, 0x0000FF), 2, 1, 10, 7, 0, 0));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool inFigure = x >= 2 && x <= 9 && y >= 1 && y <= 6;
                const bool onOutline = inFigure && (x == 2 || x == 9 || y == 1 || y == 6);
                QCOMPARE(image.pixel(x, y), onOutline ? qRgb(255, 0, 0) : sentinel);
            }
        }
    }

    // The rounded outline lies exactly on the edge of the window region made for a rectangle
    // one pixel larger (so RoundRect(0, 0, W - 1, H - 1) borders CreateRoundRectRgn(0, 0, W, H));
    // the interior and everything outside stay untouched.
    void roundRectMatchesRegion_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("ellipse");
        QTest::newRow("bar 295x20, 10") << 295 << 20 << 10;
        QTest::newRow("odd 31x21, 7") << 31 << 21 << 7;
        QTest::newRow("ellipse larger than the bar") << 40 << 12 << 60;
        QTest::newRow("ellipse 2") << 9 << 9 << 2;
        QTest::newRow("ellipse 1 is square") << 9 << 9 << 1;
        QTest::newRow("thin 3x30") << 3 << 30 << 8;
        QTest::newRow("negative ellipse") << 25 << 15 << -6;
    }
    void roundRectMatchesRegion()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, ellipse);
        const QRegion region = CreateRoundRectRgn(0, 0, width, height, ellipse, ellipse);
        QImage image = blankSurface(width, height);
        QVERIFY(RoundRect(DeviceContext(&image, 0x00FF00), 0, 0, width - 1, height - 1, ellipse,
                          ellipse));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb expected = onEdge(region, x, y) ? qRgb(0, 255, 0) : sentinel;
                if (image.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
        }
    }

    // Windows leaves the last column and row out of a rounded region; corners are cut, the
    // shape is symmetric, and square corners give the plain rectangle.
    void roundRectRegion_data()
    {
        QTest::addColumn<int>("ellipse");
        QTest::addColumn<bool>("cornerCut");
        QTest::newRow("square") << 0 << false;
        QTest::newRow("rounded") << 8 << true;
    }
    void roundRectRegion()
    {
        QFETCH(int, ellipse);
        QFETCH(bool, cornerCut);
        const QRegion region = CreateRoundRectRgn(5, 3, 45, 23, ellipse, ellipse);
        QCOMPARE(region.boundingRect(), QRect(QPoint(5, 3), QPoint(43, 21)));
        QCOMPARE(region.contains(QPoint(5, 3)), !cornerCut);
        QCOMPARE(region.contains(QPoint(43, 21)), !cornerCut);
        QVERIFY(region.contains(QPoint(24, 3)));  // middle of the top edge
        QVERIFY(region.contains(QPoint(5, 12)));  // middle of the left edge
        for (int y = 3; y <= 21; ++y) {
            for (int x = 5; x <= 43; ++x) {
                const bool in = region.contains(QPoint(x, y));
                QCOMPARE(region.contains(QPoint(5 + 43 - x, y)), in);
                QCOMPARE(region.contains(QPoint(x, 3 + 21 - y)), in);
            }
        }
        if (!cornerCut)
            QCOMPARE(region, QRegion(QRect(QPoint(5, 3), QPoint(43, 21))));
    }

    void roundRectRegionDegenerate()
    {
        QVERIFY(CreateRoundRectRgn(0, 0, 1, 10, 4, 4).isEmpty());
        QVERIFY(CreateRoundRectRgn(0, 0, 10, 1, 4, 4).isEmpty());
        QCOMPARE(CreateRoundRectRgn(10, 8, 0, 0, 0, 0), QRegion(0, 0, 9, 7));
    }

    void setWindowRgnMasksWidget()
    {
        QWidget widget;
        widget.resize(60, 20);
        const QRegion region = CreateRoundRectRgn(0, 0, 60, 20, 10, 10);
        QCOMPARE(SetWindowRgn(&widget, region, true), 1);
        QCOMPARE(widget.mask(), region);

        // An empty window region shows nothing, not the whole widget.
        QCOMPARE(SetWindowRgn(&widget, QRegion(), false), 1);
        QVERIFY(!widget.mask().isEmpty());
        QVERIFY(widget.mask().intersected(widget.rect()).isEmpty());

        QCOMPARE(SetWindowRgn(nullptr, region, true), 0);
    }

    // A bottom-up 24-bit bitmap: the last scan line in memory is the top row; rows are padded
    // to 4 bytes; pixels are Blue, Green, Red; the surface clips.
    void setDIBitsToDeviceBottomUp()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = 3;
        info.bmiHeader.biHeight = 2;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        // Bottom scan line first, each 9 bytes of pixels plus 3 of padding.
        const std::array<std::uint8_t, 24> bits = {
            1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE,          // bottom row
            10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE, // top row
        };
        QImage image = blankSurface(4, 3);
        QCOMPARE(SetDIBitsToDevice(DeviceContext(&image), 2, 1, 3, 2, 0, 0, 0, 2, bits.data(),
                                   &info, DIB_RGB_COLORS),
                 2);
        QCOMPARE(image.pixel(2, 1), qRgb(12, 11, 10));
        QCOMPARE(image.pixel(3, 1), qRgb(15, 14, 13));
        QCOMPARE(image.pixel(2, 2), qRgb(3, 2, 1));
        QCOMPARE(image.pixel(3, 2), qRgb(6, 5, 4));
        for (const QPoint untouched : {QPoint(0, 0), QPoint(1, 1), QPoint(2, 0), QPoint(0, 2)})
            QCOMPARE(image.pixel(untouched), sentinel);

        // Partly left of the surface: only the source columns that land on it are copied.
        QImage left = blankSurface(4, 1);
        info.bmiHeader.biHeight = 1;
        SetDIBitsToDevice(DeviceContext(&left), -2, 0, 3, 1, 0, 0, 0, 1, bits.data(), &info,
                          DIB_RGB_COLORS);
        QCOMPARE(left.pixel(0, 0), qRgb(9, 8, 7));
        QCOMPARE(left.pixel(1, 0), sentinel);
    }

    // Every row width converts each Blue, Green, Red triple to its own pixel, whatever the
    // width's remainder in groups of four.
    void setDIBitsToDeviceRowWidths()
    {
        for (int width = 1; width <= 21; ++width) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = 40;
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = 1;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 24;
            std::vector<std::uint8_t> bits(static_cast<std::size_t>((width * 3 + 3) / 4 * 4), 0xEE);
            for (int i = 0; i < width * 3; ++i)
                bits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(7 * i + 1);
            QImage image = blankSurface(width + 1, 1);
            SetDIBitsToDevice(DeviceContext(&image), 0, 0, static_cast<std::uint32_t>(width), 1, 0,
                              0, 0, 1, bits.data(), &info, DIB_RGB_COLORS);
            for (int x = 0; x < width; ++x) {
                const auto byte = [&](int k) { return bits[static_cast<std::size_t>(3 * x + k)]; };
                QCOMPARE(image.pixel(x, 0), qRgb(byte(2), byte(1), byte(0)));
            }
            QCOMPARE(image.pixel(width, 0), sentinel);
        }
    }

    void setDIBitsToDeviceRejects_data()
    {
        QTest::addColumn<int>("bitCount");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("compression");
        QTest::addColumn<bool>("validContext");
        QTest::newRow("32 bits per pixel") << 32 << 1 << 0 << true;
        QTest::newRow("top-down") << 24 << -1 << 0 << true;
        QTest::newRow("compressed") << 24 << 1 << 1 << true;
        QTest::newRow("invalid context") << 24 << 1 << 0 << false;
    }
    void setDIBitsToDeviceRejects()
    {
        QFETCH(int, bitCount);
        QFETCH(int, height);
        QFETCH(int, compression);
        QFETCH(bool, validContext);
        BITMAPINFO info{};
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = 1;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<std::uint16_t>(bitCount);
        info.bmiHeader.biCompression = static_cast<std::uint32_t>(compression);
        const std::array<std::uint8_t, 4> bits = {9, 9, 9, 9};
        QImage image = blankSurface(2, 2);
        QCOMPARE(SetDIBitsToDevice(validContext ? DeviceContext(&image) : DeviceContext(), 0, 0, 1,
                                   1, 0, 0, 0, 1, bits.data(), &info, DIB_RGB_COLORS),
                 0);
        QCOMPARE(image.pixel(0, 0), sentinel);
    }

    // Vertices given right-to-left still fill their span, coloured from the left vertex.
    void gradientFillReversedVertices()
    {
        QImage image = blankSurface(4, 1);
        const TRIVERTEX vertices[2] = {{4, 1, 0, 0, 0, 0}, {0, 0, 0xFF00, 0, 0, 0}};
        const GRADIENT_RECT mesh{0, 1};
        QVERIFY(GradientFill(DeviceContext(&image), vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_H));
        QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(3, 0), qRgb(63, 0, 0));
    }

    void gradientFillRejects_data()
    {
        QTest::addColumn<std::uint32_t>("lowerRight");
        QTest::addColumn<std::uint32_t>("mode");
        QTest::newRow("index out of range") << 2u << GRADIENT_FILL_RECT_H;
        QTest::newRow("triangle mode") << 1u << 2u;
    }
    void gradientFillRejects()
    {
        QFETCH(std::uint32_t, lowerRight);
        QFETCH(std::uint32_t, mode);
        QImage image = blankSurface(4, 4);
        const TRIVERTEX vertices[2] = {{0, 0, 0xFF00, 0, 0, 0}, {4, 4, 0, 0, 0, 0}};
        const GRADIENT_RECT mesh{0, lowerRight};
        QVERIFY(!GradientFill(DeviceContext(&image), vertices, 2, &mesh, 1, mode));
        QCOMPARE(image.pixel(0, 0), sentinel);
    }
};

QTEST_MAIN(TestGdi)
#include "tst_gdi.moc"
