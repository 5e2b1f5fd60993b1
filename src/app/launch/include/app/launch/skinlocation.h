#pragma once

#include <QString>
#include <QStringList>

namespace app::launch {

// Where the skin file may be, in the order they are tried: "dada/skin.she" beside the program
// (the build folder, or a program copied together with its skin), then "dada/skin.she" in the
// program's installed data folder, found relative to `programDir` so that an installed tree
// can be moved as a whole.
QStringList skinFileCandidates(const QString &programDir);

// The first candidate that is an existing file; the first candidate when none is, so that the
// skin step fails as it does for a missing file.
QString locateSkinFile(const QString &programDir);

} // namespace app::launch
