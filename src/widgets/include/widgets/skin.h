#pragma once

#include <QString>

class QApplication;
class QPalette;

namespace widgets {

// True when the palette draws light text on a dark window, as a dark desktop's palette does.
bool isDarkPalette(const QPalette &palette);

// The dark counterpart of a skin file: "dada/skin.she" has "dada/skin-dark.she".
QString darkSkinFile(const QString &skinFilePath);

// Gives the application its look from a skin file: a Qt style sheet in UTF-8. On a dark desktop
// the skin's dark counterpart is used; where a skin has none, its light colours give way to the
// desktop's palette and nothing is attached. Returns whether a skin was attached; false leaves
// the look unchanged (also when the file is missing or unreadable).
bool attachSkin(QApplication &application, const QString &skinFilePath);

} // namespace widgets
