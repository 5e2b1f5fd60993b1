#include "resultpage.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include <array>

namespace catalogue {

namespace {

CatalogueRecord readRecord(QByteArrayView bytes)
{
    CatalogueRecord record;
    const std::array<QString *, 6> fields{&record.Category,   &record.Title,         &record.Remark,
                                          &record.UpdateTime, &record.DownloadField, &record.Id};
    qsizetype start = 0;
    for (QString *field : fields) {
        const qsizetype end = bytes.indexOf(FieldSeparator, start);
        *field = Utf8ToUnicode(bytes.sliced(start, (end < 0 ? bytes.size() : end) - start));
        if (end < 0)
            break;
        start = end + 1;
    }
    return record;
}

// The trailer is the text between the first marker and the next one (or the end); its pieces
// are separated by "?" and anything after the page count is ignored.
std::optional<ResultTrailer> readTrailer(QByteArrayView body)
{
    const qsizetype marker = body.indexOf(TrailerMarker);
    if (marker < 0)
        return std::nullopt;
    QByteArrayView trailer = body.sliced(marker + TrailerMarker.size());
    if (const qsizetype next = trailer.indexOf(TrailerMarker); next >= 0)
        trailer.truncate(next);
    if (trailer.isEmpty())
        return std::nullopt;

    ResultTrailer result;
    const qsizetype totalEnd = trailer.indexOf('?');
    result.total = Utf8ToUnicode(trailer.first(totalEnd < 0 ? trailer.size() : totalEnd));
    if (totalEnd >= 0) {
        QByteArrayView count = trailer.sliced(totalEnd + 1);
        if (const qsizetype end = count.indexOf('?'); end >= 0)
            count.truncate(end);
        bool ok = false;
        const qint32 value = count.trimmed().toInt(&ok);
        result.pageCount = ok ? value : 0;
    }
    return result;
}

} // namespace

QString Utf8ToUnicode(QByteArrayView bytes)
{
    // Decoded into scratch space first: UTF-16 may need as many units as there are bytes, but
    // Chinese text needs a third of that, and a page keeps its fields as long as it is shown.
    // Fields are short, so the scratch space is nearly always on the stack.
    QVarLengthArray<QChar, 2048> scratch;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    scratch.resize(decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(scratch.data(), bytes);
    return QString(scratch.data(), end - scratch.data());
}

std::optional<ResultPage> readResultPage(QByteArrayView body)
{
    std::optional<ResultTrailer> trailer = readTrailer(body);
    if (!trailer)
        return std::nullopt;

    ResultPage page;
    page.trailer = std::move(*trailer);
    // The piece after the last terminator is never a record, whatever it holds.
    qsizetype start = 0;
    for (qsizetype end = body.indexOf(RecordTerminator); end >= 0;
         end = body.indexOf(RecordTerminator, start)) {
        if (end > start) {
            if (page.records.size() == MaxRecordsPerPage)
                break;
            page.records.append(readRecord(body.sliced(start, end - start)));
        }
        start = end + 1;
    }
    return page;
}

} // namespace catalogue
