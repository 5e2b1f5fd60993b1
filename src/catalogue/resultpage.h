#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace catalogue {

// One result row as the service sends it. A record with fewer than six fields leaves the
// missing ones empty.
struct CatalogueRecord
{
    QString Category;
    QString Title;
    QString Remark;
    QString UpdateTime;
    QString DownloadField;
    QString Id;

    friend bool operator==(const CatalogueRecord &, const CatalogueRecord &) = default;
};

// The end of a response. `total` is shown exactly as sent and never converted; `pageCount` is 0
// when the service sent no number.
struct ResultTrailer
{
    QString total;
    qint32 pageCount = 0;

    friend bool operator==(const ResultTrailer &, const ResultTrailer &) = default;
};

struct ResultPage
{
    QList<CatalogueRecord> records;
    ResultTrailer trailer;

    friend bool operator==(const ResultPage &, const ResultPage &) = default;
};

// Row indexes of the result list are 16-bit: a page never holds more records than this.
inline constexpr qsizetype MaxRecordsPerPage = 32767;

// The body's markers. All are ASCII, so in UTF-8 they can be found in the bytes themselves: no
// byte of a multi-byte sequence is below 0x80.
inline constexpr char RecordTerminator = '\x01';
inline constexpr char FieldSeparator = '\x02';
inline constexpr QByteArrayView TrailerMarker = "?TtbBa?";

// UTF-8 to UTF-16. Malformed sequences become U+FFFD; a leading byte-order mark is kept as
// U+FEFF so that the text is exactly what the service sent.
QString Utf8ToUnicode(QByteArrayView bytes);

// Reads a response body, as the UTF-8 text it is. Returns nothing for a body that is not a
// result page: one without the trailer marker (an empty body, an error page) or without a total
// after it. Records beyond MaxRecordsPerPage are dropped; empty records (two terminators in a
// row) give no row; fields past the sixth are ignored. Each field is decoded on its own, so a
// large page never exists twice in memory, once decoded whole and once as fields.
std::optional<ResultPage> readResultPage(QByteArrayView body);

} // namespace catalogue
