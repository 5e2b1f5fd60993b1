/*
 * Defines lcProgressBar, the logging category that filter rules address as qelvo.progressbar.
 */
#include "progressbar/logging.h"

namespace progressbar {

Q_LOGGING_CATEGORY(lcProgressBar, "qelvo.progressbar")

} // namespace progressbar
