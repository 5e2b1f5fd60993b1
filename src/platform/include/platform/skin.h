#pragma once

#include <QString>

class QApplication;

namespace platform {

// Gives the application its look from a skin file: a Qt style sheet in UTF-8.
// Returns false, leaving the look unchanged, when the file is missing or unreadable.
bool attachSkin(QApplication &application, const QString &skinFilePath);

} // namespace platform
