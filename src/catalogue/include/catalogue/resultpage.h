#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace catalogue {

// One result row as the service sends it: six text fields. A record with fewer than six fields
// leaves the missing ones empty; fields past the sixth are not kept.
//
// A page holds tens of thousands of records, most of whose fields are a few characters long, so
// a record keeps its fields in one string, joined by the separator as sent, and knows where
// each one ends: one allocation per record instead of six.
class CatalogueRecord
{
public:
    enum class Field { Category, Title, Remark, UpdateTime, DownloadField, Id };
    static constexpr int FieldCount = 6;

    CatalogueRecord() = default;
    CatalogueRecord(QStringView Category, QStringView Title, QStringView Remark,
                    QStringView UpdateTime, QStringView DownloadField, QStringView Id);
    // `text` is one record of a body, decoded: fields joined by U+0002. Anything from a sixth
    // separator on is dropped.
    static CatalogueRecord fromText(QString text);

    QStringView field(Field which) const;
    QStringView Category() const { return field(Field::Category); }
    QStringView Title() const { return field(Field::Title); }
    QStringView Remark() const { return field(Field::Remark); }
    QStringView UpdateTime() const { return field(Field::UpdateTime); }
    QStringView DownloadField() const { return field(Field::DownloadField); }
    QStringView Id() const { return field(Field::Id); }

    // Records are equal when every field is, however each was built.
    friend bool operator==(const CatalogueRecord &a, const CatalogueRecord &b);

private:
    QString m_text;
    // Where the separator after each of the first five fields stands in m_text; m_text's size
    // for a field the record does not have.
    std::array<qint32, FieldCount - 1> m_separators{};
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

// A page never holds more records than this: a bound on what one answer can make the client
// hold and lay out, far past any page a person reads.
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
// row) give no row; fields past the sixth are ignored. Each record is decoded on its own, so a
// large page never exists twice in memory, once decoded whole and once as records.
std::optional<ResultPage> readResultPage(QByteArrayView body);

} // namespace catalogue
