#include "catalogue/downloadfield.h"

#include <algorithm>

namespace catalogue {

namespace {

constexpr QStringView terminator = u"/**/";
constexpr QStringView separator = u"/*/";

// Index of the first `marker` in `text` at or after `from`, or -1. A plain scan for the
// leading "/" with a check of the few characters after it: the markers are short and fields
// are full of "/" (addresses), where a general substring search or a library call per "/"
// costs several times more.
qsizetype indexOfMarker(QStringView text, QStringView marker, qsizetype from)
{
    const char16_t *const data = text.utf16();
    const char16_t *const markerData = marker.utf16();
    const qsizetype markerSize = marker.size();
    const qsizetype lastStart = text.size() - markerSize;
    for (qsizetype i = from; i <= lastStart; ++i) {
        if (data[i] == markerData[0] &&
            std::equal(markerData + 1, markerData + markerSize, data + i + 1))
            return i;
    }
    return -1;
}

// Appends the entry's label and address; an entry without a separator adds nothing.
void readEntry(QStringView entry, QList<DownloadEntry> &entries)
{
    const qsizetype first = indexOfMarker(entry, separator, 0);
    if (first < 0)
        return;
    const qsizetype addressStart = first + separator.size();
    qsizetype addressEnd = indexOfMarker(entry, separator, addressStart);
    if (addressEnd < 0)
        addressEnd = entry.size();
    entries.append(DownloadEntry{entry.first(first).toString(),
                                 entry.sliced(addressStart, addressEnd - addressStart).toString()});
}

} // namespace

QList<DownloadEntry> readDownloadField(QStringView field)
{
    QList<DownloadEntry> entries;
    // Terminators bound the entry count from above; counting stops at the cap.
    qsizetype terminators = 0;
    for (qsizetype at = 0;
         terminators < maxDownloadEntries && (at = indexOfMarker(field, terminator, at)) >= 0;
         at += terminator.size())
        ++terminators;
    entries.reserve(terminators);

    qsizetype start = 0;
    while (entries.size() < maxDownloadEntries) {
        const qsizetype end = indexOfMarker(field, terminator, start);
        if (end < 0)
            break;
        readEntry(field.sliced(start, end - start), entries);
        start = end + terminator.size();
    }
    return entries;
}

} // namespace catalogue
