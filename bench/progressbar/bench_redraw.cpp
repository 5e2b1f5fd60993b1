// One full redraw of a 295 x 20 ProgressBar beside Qt's own QProgressBar (Fusion style)
// rendered into an image of the same size, in the same run.
#include "platform/control/container.h"
#include "progressbar/progressbar.h"

#include <QApplication>
#include <QImage>
#include <QProgressBar>
#include <QStyle>
#include <QStyleFactory>

#include <benchmark/benchmark.h>

namespace {

// The bar as a designer places it (InitProperties: theme 1, shadowed text, rounded corners);
// each setValue stores, notifies and runs exactly one Redraw.
void BM_ProgressBarRedraw(benchmark::State &state)
{
    platform::Container container;
    progressbar::ProgressBar bar;
    bar.resize(295, 20);
    container.initNew(bar);
    int value = 0;
    for (auto _ : state) {
        bar.setValue(value);
        value = (value + 1) % 101;
        benchmark::DoNotOptimize(bar.surface().constBits());
    }
}
BENCHMARK(BM_ProgressBarRedraw);

void BM_QProgressBarFusionRender(benchmark::State &state)
{
    QProgressBar bar;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    bar.setStyle(fusion.get());
    bar.setRange(0, 100);
    bar.setTextVisible(true);
    bar.resize(295, 20);
    QImage image(295, 20, QImage::Format_RGB32);
    int value = 0;
    for (auto _ : state) {
        bar.setValue(value);
        value = (value + 1) % 101;
        bar.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QProgressBarFusionRender);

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
