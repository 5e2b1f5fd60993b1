#pragma once

#include "app/launch/launchplan.h"

#include <QString>

namespace app::launch {

// The per-user settings file: an INI file in the standard configuration folder
// (~/.config/Qelvo/qelvo.conf, or under $XDG_CONFIG_HOME), keys "base-url", "ad-url" and
// "board-url" in its [General] section. Empty without a home folder (neither HOME nor
// XDG_CONFIG_HOME set): nothing is then read or written.
QString settingsFilePath();

// Reads the three addresses from the INI file at `path`. A missing file holds no keys; a file
// that exists but cannot be read is marked unreadable.
FileAddresses readSettingsFile(const QString &path);

} // namespace app::launch
