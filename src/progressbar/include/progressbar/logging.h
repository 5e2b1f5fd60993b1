#pragma once

#include <QLoggingCategory>

namespace progressbar {

// "qelvo.progressbar": what the bar reports to whoever embeds it (a redraw step that failed,
// once per step). Warnings are on by default; QT_LOGGING_RULES can switch them off.
Q_DECLARE_LOGGING_CATEGORY(lcProgressBar)

} // namespace progressbar
