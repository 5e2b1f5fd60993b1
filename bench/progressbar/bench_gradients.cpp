// DrawGradientFourColour over a full-HD surface against Qt's own gradient fill of the same
// area (QLinearGradient through QPainter), measured in the same run.
#include "colourmath.h"
#include "gdi.h"
#include "qelvo/progressbar/gradients.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int surfaceWidth = 1920;
constexpr int surfaceHeight = 1080;

// Four distinct corners, each channel moving, as a host would paint a backdrop.
constexpr std::int32_t topLeft = 0x2040F0; // COLORREF: red 0xF0, green 0x40, blue 0x20
constexpr std::int32_t topRight = 0xF0C010;
constexpr std::int32_t bottomLeft = 0x10F080;
constexpr std::int32_t bottomRight = 0x808020;

QImage surface()
{
    QImage image(surfaceWidth, surfaceHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void DrawGradientFourColour(benchmark::State &state, std::array<std::int32_t, 4> corners)
{
    QImage image = surface();
    const qelvo::progressbar::control::DeviceContext dc(&image);
    for (auto _ : state) {
        qelvo::progressbar::drawGradientFourColour(dc, 0, 0, surfaceWidth, surfaceHeight,
                                                   corners[0], corners[1], corners[2], corners[3]);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * surfaceWidth * surfaceHeight);
}

// For comparison: the painter's loop without its reuse of channels whose edge values equal the
// previous row's, every row computed whole with gradientLineInto and handed over.
void DrawGradientFourColourEveryRowComputed(benchmark::State &state)
{
    using qelvo::progressbar::BgrPixel;
    QImage image = surface();
    const qelvo::progressbar::control::DeviceContext dc(&image);
    const auto pixel = [](std::int32_t c) {
        return BgrPixel{static_cast<std::uint8_t>(qelvo::progressbar::GetBlue(c)),
                        static_cast<std::uint8_t>(qelvo::progressbar::GetGreen(c)),
                        static_cast<std::uint8_t>(qelvo::progressbar::GetRed(c))};
    };
    qelvo::progressbar::control::gdi::BITMAPINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = surfaceWidth;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    std::vector<BgrPixel> row(surfaceWidth + 1);
    for (auto _ : state) {
        for (int i = 0; i < surfaceHeight; ++i) {
            BgrPixel left;
            BgrPixel right;
            qelvo::progressbar::gradientLineInto(surfaceHeight, pixel(topLeft), pixel(bottomLeft),
                                                 i, i + 1, &left);
            qelvo::progressbar::gradientLineInto(surfaceHeight, pixel(topRight), pixel(bottomRight),
                                                 i, i + 1, &right);
            qelvo::progressbar::gradientLineInto(surfaceWidth, left, right, 0, surfaceWidth,
                                                 row.data());
            qelvo::progressbar::control::gdi::SetDIBitsToDevice(
                dc, 0, i, surfaceWidth, 1, 0, 0, 0, 1, row.data(), &info,
                qelvo::progressbar::control::gdi::DIB_RGB_COLORS);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * surfaceWidth * surfaceHeight);
}

// Baseline: Qt's raster engine filling the same area with a two-stop linear gradient.
void QPainterLinearGradient(benchmark::State &state, QPointF end)
{
    QImage image = surface();
    QLinearGradient gradient(QPointF(0, 0), end);
    gradient.setColorAt(0, QColor(0xF0, 0x40, 0x20));
    gradient.setColorAt(1, QColor(0x20, 0x80, 0x80));
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), gradient);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * surfaceWidth * surfaceHeight);
}

void GradientTwoColourHorizontal(benchmark::State &state)
{
    QImage image = surface();
    const qelvo::progressbar::control::DeviceContext dc(&image);
    for (auto _ : state) {
        qelvo::progressbar::gradientTwoColour(dc, 0, topLeft, bottomRight, 0, 0, surfaceWidth,
                                              surfaceHeight);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * surfaceWidth * surfaceHeight);
}

} // namespace

BENCHMARK_CAPTURE(DrawGradientFourColour, fourCorners,
                  std::array{topLeft, topRight, bottomLeft, bottomRight})
    ->Unit(benchmark::kMillisecond);
// Black to white down the left edge, grey to white down the right: every channel of a row
// changes as often as 1080 rows over 255 levels allow.
BENCHMARK_CAPTURE(DrawGradientFourColour, mostRowsChange,
                  std::array<std::int32_t, 4>{0x000000, 0x7F7F7F, 0xFFFFFF, 0xFFFFFF})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DrawGradientFourColourEveryRowComputed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QPainterLinearGradient, diagonal, QPointF(surfaceWidth, surfaceHeight))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QPainterLinearGradient, horizontal, QPointF(surfaceWidth, 0))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GradientTwoColourHorizontal)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
