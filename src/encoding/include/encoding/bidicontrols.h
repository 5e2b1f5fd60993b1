#pragma once

#include <QString>
#include <QStringView>

namespace encoding {

// `text` as it can be shown without reordering what follows it: each bidirectional embedding,
// override and isolate control (U+202A..U+202E, U+2066..U+2069) becomes a visible mark
// naming it ("[U+202E]"), so a title such as "report\u202Eexe.txt" reads as written rather
// than as "reporttxt.exe". Every other character stays. Text without such controls comes
// back unchanged.
QString withBidiControlsShown(QStringView text);

} // namespace encoding
