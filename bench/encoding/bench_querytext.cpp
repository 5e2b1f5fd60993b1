// The query text encoder against Qt's general percent-encoder on the same 1 KiB search-like
// text (CJK with ASCII words, spaces and punctuation), in the same run.
#include "encoding/querytext.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// About 1 KiB of UTF-16 (512 code units): a mix of CJK and ASCII as category and title
// searches look.
QString mixedText()
{
    const QString piece = u"电影-动作 Avatar 2 高清 1080p 下载&游戏 C++ 教程 "_s;
    QString text;
    while (text.size() < 512)
        text += piece;
    text.truncate(512);
    return text;
}

void percentEncodedUtf8Mixed(benchmark::State &state)
{
    const QString text = mixedText();
    for (auto _ : state) {
        QString encoded = encoding::percentEncodedUtf8(text);
        benchmark::DoNotOptimize(encoded.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(char16_t)));
}

// Baseline: what a caller would write with Qt alone; it includes the UTF-8 conversion that
// QUrl::toPercentEncoding needs as its input, and the result back as text.
void QUrlToPercentEncodingMixed(benchmark::State &state)
{
    const QString text = mixedText();
    for (auto _ : state) {
        QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text));
        benchmark::DoNotOptimize(encoded.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(char16_t)));
}

// Baseline without the conversion back to text, the cheapest form of the same work in Qt.
void QUrlToPercentEncodingBytesOnly(benchmark::State &state)
{
    const QString text = mixedText();
    for (auto _ : state) {
        QByteArray encoded = QUrl::toPercentEncoding(text);
        benchmark::DoNotOptimize(encoded.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(char16_t)));
}

} // namespace

BENCHMARK(percentEncodedUtf8Mixed);
BENCHMARK(QUrlToPercentEncodingMixed);
BENCHMARK(QUrlToPercentEncodingBytesOnly);

BENCHMARK_MAIN();
