// What the page cache takes from the heap when full, above an empty cache, as a ratio to its
// bound (at most 1.5): the bound counts bodies, tags, addresses and bookkeeping, and this
// shows how close that count comes to what the allocator really hands out. Pages are
// 20-record catalogue pages as the service sends them, arriving as the transfer hands them
// over (no slack capacity), twice the bound's worth, so that the cache has been evicting for
// a while.
#include "session/pagecache.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QByteArray pageBody(int page)
{
    QString body;
    for (int i = 0; i < 20; ++i) {
        const QString n = QString::number(i);
        body += QStringList{u"电视剧-古装"_s,
                            u"第%1页 大明王朝风云录 第%2集"_s.arg(page).arg(i),
                            u"更新至第"_s + n + u"集"_s,
                            u"2026-12-01 10:0"_s + n.right(1),
                            u"高清/*/http://dl.example.com/%1/%2.mp4/**/"_s.arg(page).arg(i),
                            QString::number(page * 20 + i)}
                    .join(QChar(2));
        body += QChar(1);
    }
    QByteArray bytes = (body + u"?TtbBa?20000?1000"_s).toUtf8();
    bytes.squeeze();
    return bytes;
}

std::size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void FullCacheHeapOverBound(benchmark::State &state)
{
    const qint64 bound = session::PageCache::DefaultMaxBytes;
    double ratio = 0;
    qsizetype entries = 0;
    for (auto _ : state) {
        const std::size_t empty = heapInUse();
        {
            session::PageCache cache(bound);
            const auto now = session::PageCache::Clock::now();
            const QDateTime receivedAt = QDateTime::currentDateTime();
            qint64 stored = 0;
            for (int page = 1; stored < 2 * bound; ++page) {
                QByteArray body = pageBody(page);
                stored += body.size();
                cache.store(u"http://catalogue.example/qelvo/admin_upload.php?page="_s +
                                QString::number(page) + u"&q=%E7%94%B5%E8%A7%86%E5%89%A7&t=0"_s,
                            std::move(body), QByteArray('"' + QByteArray::number(page, 16) + '"'),
                            {true, 60s}, now, receivedAt);
            }
            const std::size_t full = heapInUse();
            ratio = double(full - empty) / double(bound);
            entries = cache.size();
        }
    }
    state.counters["heap_over_bound"] = ratio;
    state.counters["entries"] = double(entries);
    if (ratio > 1.5)
        state.SkipWithError("the full cache takes more than 1.5 times its bound");
}

BENCHMARK(FullCacheHeapOverBound)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
