#pragma once

#include "app/launch/launchplan.h"

#include <QCoreApplication>
#include <QString>

namespace app::launch {

// What start-up prints instead of starting. Each text is in the interface language of the
// translators installed when it is made; an application object must exist.
class LaunchTexts final
{
    Q_DECLARE_TR_FUNCTIONS(LaunchTexts)

public:
    // Columns a line of --help takes at most: an 80-column terminal's, its last one left free
    // so that a full line does not wrap on its own.
    static constexpr int helpWidth = 79;

    // --help: usage, every option and where the addresses come from, several lines of at most
    // helpWidth columns ending with a line break. `settingsFile` is the settings file's path.
    static QString help(const QString &settingsFile);
    // --version: the program's name and version, one line.
    static QString version();
    // Why a refused plan does not start, as one line beginning "qelvo: ". `settingsFile` is
    // the path the file addresses came from.
    static QString refusal(const LaunchPlan &plan, const QString &settingsFile);
};

} // namespace app::launch
