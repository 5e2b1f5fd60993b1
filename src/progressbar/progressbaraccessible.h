#pragma once

namespace qelvo::progressbar {

// Makes assistive technology see every qelvo::ProgressBar as a progress bar: role ProgressBar,
// the value interface (minimum, maximum, current value, read-only), the name from
// accessibleName or else the text drawn, the drawn text (or the percentage) as its value text.
// Installs the factory once per process; later calls do nothing.
void installAccessibleFactory();

} // namespace qelvo::progressbar
