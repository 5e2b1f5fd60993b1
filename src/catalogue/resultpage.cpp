#include "resultpage.h"

#include <QStringDecoder>

#include <array>

namespace catalogue {

namespace {

CatalogueRecord readRecord(QStringView text)
{
    CatalogueRecord record;
    const std::array<QString *, 6> fields{&record.Category,   &record.Title,
                                          &record.Remark,     &record.UpdateTime,
                                          &record.DownloadField, &record.Id};
    qsizetype start = 0;
    for (QString *field : fields) {
        const qsizetype end = text.indexOf(FieldSeparator, start);
        *field = text.sliced(start, (end < 0 ? text.size() : end) - start).toString();
        if (end < 0)
            break;
        start = end + 1;
    }
    return record;
}

// The trailer is the text between the first marker and the next one (or the end); its pieces
// are separated by "?" and anything after the page count is ignored.
std::optional<ResultTrailer> readTrailer(QStringView decodedText)
{
    const qsizetype marker = decodedText.indexOf(TrailerMarker);
    if (marker < 0)
        return std::nullopt;
    QStringView trailer = decodedText.sliced(marker + TrailerMarker.size());
    if (const qsizetype next = trailer.indexOf(TrailerMarker); next >= 0)
        trailer.truncate(next);
    if (trailer.isEmpty())
        return std::nullopt;

    ResultTrailer result;
    const qsizetype totalEnd = trailer.indexOf(u'?');
    result.total = trailer.first(totalEnd < 0 ? trailer.size() : totalEnd).toString();
    if (totalEnd >= 0) {
        QStringView count = trailer.sliced(totalEnd + 1);
        if (const qsizetype end = count.indexOf(u'?'); end >= 0)
            count.truncate(end);
        bool ok = false;
        const qint32 value = count.trimmed().toInt(&ok);
        result.pageCount = ok ? value : 0;
    }
    return result;
}

} // namespace

QString Utf8ToUnicode(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

std::optional<ResultPage> readResultPage(QStringView decodedText)
{
    std::optional<ResultTrailer> trailer = readTrailer(decodedText);
    if (!trailer)
        return std::nullopt;

    ResultPage page;
    page.trailer = std::move(*trailer);
    // The piece after the last terminator is never a record, whatever it holds.
    qsizetype start = 0;
    for (qsizetype end = decodedText.indexOf(RecordTerminator); end >= 0;
         end = decodedText.indexOf(RecordTerminator, start)) {
        if (end > start) {
            if (page.records.size() == MaxRecordsPerPage)
                break;
            page.records.append(readRecord(decodedText.sliced(start, end - start)));
        }
        start = end + 1;
    }
    return page;
}

} // namespace catalogue
