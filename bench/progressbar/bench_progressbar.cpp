// The progress bar beside Qt's QProgressBar in the Fusion style, measured the same way in the
// same run, at the screen's device pixel ratio (run it once plain and once with
// QT_SCALE_FACTOR=2; the ratio is printed with every figure):
//   VisibleUpdate  setValue on a shown 295 x 20 bar, then the event loop until its paint has
//                  reached the window's backing store and been flushed to the screen;
//   Frame20        twenty shown bars in a column each given a new value, then one frame;
//   HeapPerBar     bytes of heap one more shown and painted 295 x 20 bar takes (an average
//                  over 200 bars, from the C library's allocation count).
#include "qelvo/progressbar/progressbar.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

namespace {

constexpr int barWidth = 295;
constexpr int barHeight = 20;

enum class Kind {
    Ours,        // as `new` makes it: theme 1, "Zavo ProgressBar" with a shadow, rounded corners
    OursPercent, // the same showing what QProgressBar shows, its percentage, with the shadow
    Qt,          // QProgressBar with its percentage
};

QWidget *makeBar(Kind kind, QWidget *parent)
{
    if (kind != Kind::Qt) {
        auto *bar = new qelvo::ProgressBar(parent);
        if (kind == Kind::OursPercent)
            bar->setTextStyle(qelvo::ProgressBar::TextStyle::Format);
        return bar;
    }
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    return bar;
}

void setValue(QWidget *bar, Kind kind, int value)
{
    if (kind != Kind::Qt)
        static_cast<qelvo::ProgressBar *>(bar)->setValue(value);
    else
        static_cast<QProgressBar *>(bar)->setValue(value);
}

void label(benchmark::State &state)
{
    state.counters["ratio"] = qApp->devicePixelRatio();
}

void visibleUpdate(benchmark::State &state, Kind ours)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QWidget *bar = makeBar(ours, &window);
    bar->setFixedSize(barWidth, barHeight);
    layout->addWidget(bar);
    window.show();
    QCoreApplication::processEvents();
    int value = 0;
    for (auto _ : state) {
        value = value % 100 + 1;
        setValue(bar, ours, value);
        QCoreApplication::processEvents();
    }
    label(state);
}

void frame20(benchmark::State &state, Kind ours)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    std::vector<QWidget *> bars;
    for (int i = 0; i < 20; ++i) {
        bars.push_back(makeBar(ours, &window));
        bars.back()->setFixedSize(barWidth, barHeight);
        layout->addWidget(bars.back());
    }
    window.show();
    QCoreApplication::processEvents();
    int value = 0;
    for (auto _ : state) {
        value = value % 80 + 1;
        for (int i = 0; i < 20; ++i)
            setValue(bars[static_cast<std::size_t>(i)], ours, value + i);
        QCoreApplication::processEvents();
    }
    label(state);
}

void heapPerBar(benchmark::State &state, Kind ours)
{
    constexpr int count = 200;
    for (auto _ : state) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(makeBar(ours, &window)); // the first of a kind sets up shared caches
        window.show();
        QCoreApplication::processEvents();
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < count; ++i) {
            QWidget *bar = makeBar(ours, &window);
            bar->setGeometry(0, 0, barWidth, barHeight);
            bar->show();
            bar->repaint();
        }
        QCoreApplication::processEvents();
        const std::size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_bar"] = static_cast<double>(after - before) / count;
    }
    label(state);
}

BENCHMARK_CAPTURE(visibleUpdate, ProgressBar, Kind::Ours);
BENCHMARK_CAPTURE(visibleUpdate, ProgressBarPercent, Kind::OursPercent);
BENCHMARK_CAPTURE(visibleUpdate, QProgressBarFusion, Kind::Qt);
BENCHMARK_CAPTURE(frame20, ProgressBar, Kind::Ours);
BENCHMARK_CAPTURE(frame20, ProgressBarPercent, Kind::OursPercent);
BENCHMARK_CAPTURE(frame20, QProgressBarFusion, Kind::Qt);
BENCHMARK_CAPTURE(heapPerBar, ProgressBar, Kind::Ours)->Iterations(1);
BENCHMARK_CAPTURE(heapPerBar, QProgressBarFusion, Kind::Qt)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
