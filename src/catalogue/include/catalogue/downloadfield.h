#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace catalogue {

// One labelled link of a record: the text shown to the user and the address handed to the
// desktop, both exactly as the service sent them (no trimming, no decoding).
struct DownloadEntry
{
    QString label;
    QString address;

    friend bool operator==(const DownloadEntry &, const DownloadEntry &) = default;
};

// The most entries one field yields: the lines of the link list are addressed by a 16-bit
// signed index.
inline constexpr qsizetype maxDownloadEntries = 32767;

// Reads a record's download field: entries, each followed by the terminator "/**/"; each entry
// a label, the separator "/*/" and an address.
//
// - Markers are matched exactly, from the left, without overlap. The field is cut at every
//   terminator first; text after the last terminator is not an entry, so a field without a
//   terminator has none.
// - Label: the entry's text before its first separator. Address: the text between the first
//   and the second separator, or to the end of the entry; text from a second separator on is
//   dropped.
// - An entry without a separator (an empty one included, as from a leading terminator or two
//   terminators in a row) names no link and is skipped.
// - At most `maxDownloadEntries` entries are returned, the first ones in field order.
//
// Never fails: every text has a result, possibly empty.
QList<DownloadEntry> readDownloadField(QStringView field);

} // namespace catalogue
