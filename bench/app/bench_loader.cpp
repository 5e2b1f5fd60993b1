// From the bytes of a response to rows in the result list,
// beside the least any reader must do: decode the UTF-8 and cut it into records and fields.
// Sorting a full page by title in the list, beside sorting the same titles by their collation
// keys; filtering it on one keystroke beside sorting it. Also prints the peak memory of showing
// a full page, against the body's size as UTF-16.
#include "catalogue/recordmodel.h"
#include "catalogue/resultpage.h"
#include "widgets/listview.h"

#include <QApplication>
#include <QCollator>
#include <QFile>
#include <QHeaderView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QByteArray makeBody(int records)
{
    QString body;
    for (int i = 0; i < records; ++i) {
        const QString n = QString::number(i);
        body += QStringList{u"电视剧-古装"_s,
                            u"大明王朝风云录 第"_s + n + u"集 国语中字 高清完整版"_s,
                            u"更新至第"_s + n + u"集"_s,
                            u"2026-12-01 10:"_s + n.right(2),
                            u"高清国语/*/http://dl.example.com/files/"_s + n +
                                u".mp4/**/迅雷下载/*/thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20v"_s +
                                n + u"/**/"_s,
                            n}
                    .join(QChar(2));
        body += QChar(1);
    }
    body += u"?TtbBa?"_s + QString::number(records) + u"?1"_s;
    return body.toUtf8();
}

const QLocale chinese(QLocale::Chinese, QLocale::China);

// The controls a page goes into, set up as the window sets them up.
struct Window
{
    QWidget top;
    catalogue::RecordModel *records = new catalogue::RecordModel(&top);
    widgets::ListView *list = new widgets::ListView(&top);

    Window()
    {
        list->setRowModel(records);
        list->setSortRole(catalogue::RecordModel::SortRole);
        list->setSortLocale(chinese);
        const int widths[] = {105, 250, 90, 140};
        for (int c = 0; c < catalogue::RecordModel::ColumnCount; ++c)
            list->setColumnWidth(c, widths[c]);
        list->applyStartupSettings();
        list->setGeometry(0, 40, 585, 385);
        top.resize(867, 574);
        top.show();
        QCoreApplication::processEvents();
    }

    // Up to the rows being laid out in the list, as a person would next see them.
    void load(const QByteArray &body)
    {
        auto page = catalogue::readResultPage(body);
        records->setRecords(std::move(page->records));
        list->doItemsLayout();
    }
};

void DecodeAndSplitBaseline(benchmark::State &state)
{
    const QByteArray body = makeBody(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QString text = QString::fromUtf8(body);
        const QStringList records = text.split(QChar(1));
        qsizetype fields = 0;
        for (const QString &r : records)
            fields += r.split(QChar(2)).size();
        benchmark::DoNotOptimize(fields);
    }
}

void LoadPageIntoList(benchmark::State &state)
{
    const QByteArray body = makeBody(static_cast<int>(state.range(0)));
    Window window;
    for (auto _ : state) {
        window.load(body);
        benchmark::DoNotOptimize(window.list->model()->rowCount());
    }
}

// The titles' collation keys, made once each, then a stable sort of the rows by them.
void SortTitlesBaseline(benchmark::State &state)
{
    const auto page = catalogue::readResultPage(makeBody(static_cast<int>(state.range(0))));
    QCollator collator(chinese);
    collator.setNumericMode(true);
    for (auto _ : state) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(static_cast<std::size_t>(page->records.size()));
        for (const catalogue::CatalogueRecord &record : page->records)
            keys.push_back(collator.sortKey(record.Title().toString()));
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}

// A click on the title header of a full page, up to the rows being laid out in their new order;
// the two directions alternate, as repeated clicks do.
void SortPageInList(benchmark::State &state)
{
    const QByteArray body = makeBody(static_cast<int>(state.range(0)));
    Window window;
    window.load(body);
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        // What a click on the header does.
        window.list->header()->setSortIndicator(catalogue::RecordModel::TitleColumn, order);
        window.list->doItemsLayout();
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}

// One keystroke in the filter over a full page, up to the rows being laid out: the matches of
// the new text, the list's rows rebuilt. The records' folded texts are made on the first
// keystroke after a page arrives; the figure is of the keystrokes that follow, as typing goes.
void FilterPageInList(benchmark::State &state)
{
    const QByteArray body = makeBody(static_cast<int>(state.range(0)));
    Window window;
    window.load(body);
    const auto filterBy = [&](const QString &typed) {
        const QString folded = catalogue::foldedForMatching(typed);
        const catalogue::RecordModel *records = window.records;
        window.list->setRowFilter(
            [records, folded](int row) { return records->matches(row, folded); });
        window.list->doItemsLayout();
    };
    filterBy(u"第1"_s);
    bool other = false;
    for (auto _ : state) {
        filterBy(other ? u"第12"_s : u"第1"_s);
        other = !other;
    }
    state.counters["shown"] = window.list->shownRowCount();
}

BENCHMARK(DecodeAndSplitBaseline)->Arg(20)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadPageIntoList)->Arg(20)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortTitlesBaseline)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(SortPageInList)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterPageInList)->Arg(32767)->Unit(benchmark::kMillisecond);

long statusKiB(const char *key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(qstrlen(key)))
                .trimmed()
                .split(' ')
                .first()
                .toLong();
    }
    return -1;
}

// Peak resident memory of one full-page load above the idle window, against the body as UTF-16.
void reportPeakMemory()
{
    const QByteArray body = makeBody(32767);
    const qint64 utf16KiB = QString::fromUtf8(body).size() * 2 / 1024;
    Window window;
    QFile clear(u"/proc/self/clear_refs"_s);
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) {
        std::printf("peak memory: cannot reset the peak counter here\n");
        return;
    }
    clear.close();
    const long idle = statusKiB("VmRSS:");
    window.load(body);
    QCoreApplication::processEvents();
    const long peak = statusKiB("VmHWM:");
    std::printf("peak memory of a 32767-record load: %ld KiB above idle; body as UTF-16: %lld KiB; "
                "ratio %.2f\n",
                peak - idle, static_cast<long long>(utf16KiB),
                static_cast<double>(peak - idle) / static_cast<double>(utf16KiB));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    reportPeakMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
