// Reading a download field of 10,000 entries into label and address pairs, against cutting
// the same text with QString::split at both markers, in the same run.
#include "catalogue/downloadfield.h"

#include <benchmark/benchmark.h>

#include <QList>
#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

constexpr int entryCount = 10000;

// Entries as the service writes them: a short CJK label and an address of some length.
QString field()
{
    QString text;
    for (int i = 0; i < entryCount; ++i)
        text += u"第"_s + QString::number(i) + u"集 高清/*/http://dl.example.com/video/电影/"_s +
                QString::number(i) + u".mp4/**/"_s;
    return text;
}

void readDownloadFieldEntries(benchmark::State &state)
{
    const QString text = field();
    for (auto _ : state) {
        QList<catalogue::DownloadEntry> entries = catalogue::readDownloadField(text);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
}

// Baseline: the straightforward reading with QString::split, to the same pairs.
void splitAtBothMarkers(benchmark::State &state)
{
    const QString text = field();
    for (auto _ : state) {
        QList<catalogue::DownloadEntry> entries;
        const QStringList pieces = text.split(u"/**/"_s);
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            const QStringList parts = pieces.at(i).split(u"/*/"_s);
            if (parts.size() >= 2)
                entries.append({parts.at(0), parts.at(1)});
        }
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * entryCount);
}

} // namespace

BENCHMARK(readDownloadFieldEntries)->Unit(benchmark::kMicrosecond);
BENCHMARK(splitAtBothMarkers)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
