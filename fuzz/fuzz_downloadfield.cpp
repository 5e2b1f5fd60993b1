// The download-field reader never fails and agrees with the plain reading by QString::split
// at both markers (entries without a separator skipped, at most the cap returned).
#include "catalogue/downloadfield.h"
#include "fuzzinput.h"

#include <QStringList>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QList<catalogue::DownloadEntry> readBySplit(const QString &field)
{
    QList<catalogue::DownloadEntry> entries;
    const QStringList pieces = field.split(u"/**/"_s);
    for (qsizetype i = 0; i + 1 < pieces.size() && entries.size() < catalogue::maxDownloadEntries;
         ++i) {
        const QStringList parts = pieces.at(i).split(u"/*/"_s);
        if (parts.size() >= 2)
            entries.append({parts.at(0), parts.at(1)});
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString field = fuzz::codeUnits(data, size);
    if (catalogue::readDownloadField(field) != readBySplit(field))
        std::abort();
    return 0;
}
