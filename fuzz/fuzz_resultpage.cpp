// The response reader never fails on any bytes, never returns more rows than a page may hold,
// and, for well-formed UTF-8, agrees with the plain reading: decode the whole body, cut it at
// the record terminator and the field separator, and read the trailer after the first marker.
#include "catalogue/resultpage.h"

#include <QStringDecoder>
#include <QStringList>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

std::optional<catalogue::ResultPage> readBySplit(const QString &text)
{
    const QString marker = u"?TtbBa?"_s;
    const QStringList trailerPieces = text.split(marker);
    if (trailerPieces.size() < 2 || trailerPieces.at(1).isEmpty())
        return std::nullopt;
    const QStringList counts = trailerPieces.at(1).split(u'?');

    catalogue::ResultPage page;
    page.trailer.total = counts.at(0);
    bool ok = false;
    const qint32 pageCount = counts.value(1).trimmed().toInt(&ok);
    page.trailer.pageCount = ok ? pageCount : 0;

    const QStringList records = text.split(QChar(1));
    for (qsizetype i = 0; i + 1 < records.size(); ++i) {
        if (records.at(i).isEmpty())
            continue;
        if (page.records.size() == catalogue::MaxRecordsPerPage)
            break;
        const QStringList f = records.at(i).split(QChar(2));
        page.records.append(
            {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5)});
    }
    return page;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView body(data, static_cast<qsizetype>(size));
    const std::optional<catalogue::ResultPage> page = catalogue::readResultPage(body);
    if (page && page->records.size() > catalogue::MaxRecordsPerPage)
        std::abort();

    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(body);
    if (!decoder.hasError() && page != readBySplit(text))
        std::abort();
    return 0;
}
