#include "catalogue/resultpage.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include <array>

namespace catalogue {

namespace {

constexpr QChar FieldSeparatorChar = QLatin1Char(FieldSeparator);

// The record's bytes up to its sixth separator: later fields are never shown, so they are never
// decoded either.
QByteArrayView firstSixFields(QByteArrayView record)
{
    qsizetype at = -1;
    for (int separators = 0; separators < CatalogueRecord::FieldCount; ++separators) {
        at = record.indexOf(FieldSeparator, at + 1);
        if (at < 0)
            return record;
    }
    return record.first(at);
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

CatalogueRecord::CatalogueRecord(QStringView Category, QStringView Title, QStringView Remark,
                                 QStringView UpdateTime, QStringView DownloadField, QStringView Id)
{
    const std::array<QStringView, FieldCount> fields{Category,   Title,         Remark,
                                                     UpdateTime, DownloadField, Id};
    qsizetype size = FieldCount - 1;
    for (QStringView f : fields)
        size += f.size();
    m_text.reserve(size);
    for (int i = 0; i < FieldCount; ++i) {
        m_text += fields[i];
        if (i + 1 < FieldCount) {
            m_separators[i] = static_cast<qint32>(m_text.size());
            m_text += FieldSeparatorChar;
        }
    }
}

CatalogueRecord CatalogueRecord::fromText(QString text)
{
    CatalogueRecord record;
    qsizetype at = -1;
    for (int i = 0; i < FieldCount; ++i) {
        const qsizetype next = at < text.size() ? text.indexOf(FieldSeparatorChar, at + 1) : -1;
        if (i + 1 == FieldCount) {
            if (next >= 0)
                text.truncate(next);
            break;
        }
        at = next < 0 ? text.size() : next;
        record.m_separators[i] = static_cast<qint32>(at);
    }
    record.m_text = std::move(text);
    return record;
}

QStringView CatalogueRecord::field(Field which) const
{
    const int i = static_cast<int>(which);
    const qsizetype start = i == 0 ? 0 : m_separators[i - 1] + 1;
    const qsizetype end = i + 1 == FieldCount ? m_text.size() : m_separators[i];
    return start < end ? QStringView(m_text).sliced(start, end - start) : QStringView();
}

bool operator==(const CatalogueRecord &a, const CatalogueRecord &b)
{
    for (int i = 0; i < CatalogueRecord::FieldCount; ++i) {
        const auto which = static_cast<CatalogueRecord::Field>(i);
        if (a.field(which) != b.field(which))
            return false;
    }
    return true;
}

QString Utf8ToUnicode(QByteArrayView bytes)
{
    // Decoded into scratch space first: UTF-16 may need as many units as there are bytes, but
    // Chinese text needs a third of that, and a page keeps its records as long as it is shown.
    // Records are short, so the scratch space is nearly always on the stack.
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
            page.records.append(CatalogueRecord::fromText(
                Utf8ToUnicode(firstSixFields(body.sliced(start, end - start)))));
        }
        start = end + 1;
    }
    return page;
}

} // namespace catalogue
