#include "downloadfield.h"

#include <algorithm>

namespace catalogue {

namespace {

constexpr QStringView terminator = u"/**/";
constexpr QStringView separator = u"/*/";

// Appends the entry's label and address; an entry without a separator adds nothing.
void readEntry(QStringView entry, QList<DownloadEntry> &entries)
{
    const qsizetype first = entry.indexOf(separator);
    if (first < 0)
        return;
    const qsizetype addressStart = first + separator.size();
    qsizetype addressEnd = entry.indexOf(separator, addressStart);
    if (addressEnd < 0)
        addressEnd = entry.size();
    entries.append(DownloadEntry{entry.first(first).toString(),
                                 entry.sliced(addressStart, addressEnd - addressStart).toString()});
}

} // namespace

QList<DownloadEntry> readDownloadField(QStringView field)
{
    QList<DownloadEntry> entries;
    // Terminators bound the entry count from above (overlapping matches only overcount).
    entries.reserve(std::min(field.count(terminator), maxDownloadEntries));

    qsizetype start = 0;
    while (entries.size() < maxDownloadEntries) {
        const qsizetype end = field.indexOf(terminator, start);
        if (end < 0)
            break;
        readEntry(field.sliced(start, end - start), entries);
        start = end + terminator.size();
    }
    return entries;
}

} // namespace catalogue
