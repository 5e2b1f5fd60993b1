#pragma once

namespace platform {

// How screen readers meet the controls of this layer where Qt's own reading falls short: a
// combo box given an accessible name is read by that name, with its entry as the value (Qt
// names it by its entry on Linux). Call once, before the first combo box is made; the list
// view sees to its own.
void installAccessibleControls();

} // namespace platform
