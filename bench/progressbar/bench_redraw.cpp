// One full redraw of a 295 x 20 ProgressBar beside Qt's own QProgressBar (Fusion style)
// rendered into an image of the same size, at device pixel ratios 1 and 2, in the same run.
// The argument of each benchmark is the ratio.
#include "platform/control/container.h"
#include "progressbar/progressbar.h"

#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QStyle>
#include <QStyleFactory>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int barWidth = 295;
constexpr int barHeight = 20;

// The bar as a designer places it (InitProperties: theme 1, shadowed text, rounded corners),
// drawn for a device of the given ratio; each setValue stores, notifies and runs exactly one
// Redraw of the whole surface (590 x 40 pixels at ratio 2).
void BM_ProgressBarRedraw(benchmark::State &state)
{
    const auto ratio = static_cast<double>(state.range(0));
    platform::Container container;
    progressbar::ProgressBar bar;
    bar.resize(barWidth, barHeight);
    bar.setFixedPixelRatio(ratio);
    container.initNew(bar);
    int value = 0;
    for (auto _ : state) {
        bar.setValue(value);
        value = (value + 1) % 101;
        benchmark::DoNotOptimize(bar.surface().constBits());
    }
}
BENCHMARK(BM_ProgressBarRedraw)->Arg(1)->Arg(2);

// QProgressBar renders at the ratio of the image it paints into.
void BM_QProgressBarFusionRender(benchmark::State &state)
{
    const auto ratio = static_cast<double>(state.range(0));
    QProgressBar bar;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    bar.setStyle(fusion.get());
    bar.setRange(0, 100);
    bar.setTextVisible(true);
    bar.resize(barWidth, barHeight);
    QImage image(static_cast<int>(std::ceil(barWidth * ratio)),
                 static_cast<int>(std::ceil(barHeight * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    int value = 0;
    for (auto _ : state) {
        bar.setValue(value);
        value = (value + 1) % 101;
        bar.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QProgressBarFusionRender)->Arg(1)->Arg(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
