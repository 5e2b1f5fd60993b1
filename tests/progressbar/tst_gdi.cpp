/*
 * Exercises SetDIBitsToDevice and GradientFill on small in-memory images, with a QImage wrapped in
 * a DeviceContext as the drawing target. A surface is first filled with a marker colour, then
 * drawn on, and its pixels are read back: painted ones must have the expected colour and the
 * others must still hold the marker. Calls that must be refused are judged by their return value
 * as well as by the unchanged surface.
 */
#include "gdi.h"

#include <QImage>
#include <QTest>

#include <array>
#include <cstdint>
#include <vector>

using namespace qelvo::progressbar::control;
using namespace qelvo::progressbar::control::gdi;

namespace {

// The alpha byte is 0xFF because QImage reports RGB32 pixels as opaque; with another alpha, an
// untouched pixel would not compare equal. Test colours must differ from it, or a painted pixel
// would pass as untouched.
constexpr QRgb sentinel = 0xFF010203u;

QImage blankSurface(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(sentinel);
    return image;
}

} // namespace

class TestGdi final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
            1,  2,  3,  4,  5,  6,  7,  8,  9,  0xEE, 0xEE, 0xEE, // bottom row
            10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE, // top row
        };
        QImage image = blankSurface(4, 3);
        // The bitmap is three columns wide but starts at x = 2 on a surface of width 4, so its
        // last column is clipped. The result is still 2, the number of scan lines. Bytes 10, 11,
        // 12 start the top row and appear at (2, 1) as red 12, green 11, blue 10.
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
        // With height 1 only the first 12 bytes are used. Starting at x = -2 drops two source
        // columns, so the third, bytes 7, 8, 9, lands at x = 0.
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
            // Rounds the row up to a multiple of 4 bytes: width 3 needs 9 bytes and gets 12.
            std::vector<std::uint8_t> bits(static_cast<std::size_t>((width * 3 + 3) / 4 * 4), 0xEE);
            // The values wrap at 256 but stay distinct over the longest row of 63 bytes, and none
            // equals the 0xEE padding, so a misplaced byte shows up.
            for (int i = 0; i < width * 3; ++i)
                bits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(7 * i + 1);
            // The extra column catches a conversion that writes past the end of the row.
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
        // Each row departs in one respect from a combination of 24 bits, height 1, no compression
        // and a valid context, so the refusal has a single cause.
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
        // The first vertex is the right, black end and the second the left, red one. Channels are
        // 16 bits wide: at x = 3 red is 0xFF00 / 4 = 16320, whose high byte is 63.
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
        // Two vertices allow the indices 0 and 1, so 2 is the first one out of range.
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
