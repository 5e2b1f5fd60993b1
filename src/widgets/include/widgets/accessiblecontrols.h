#pragma once

class QWidget;

namespace widgets {

// How screen readers meet the controls of this layer where Qt's own reading falls short:
// - a combo box given an accessible name is read by that name, with its entry as the value
//   (Qt names it by its entry on Linux);
// - the application lists only its top-level windows on show (the web engine keeps offscreen
//   windows that nobody sees).
// Call once, before the first window or combo box is made; the list view sees to its own.
void installAccessibleControls();

// `container` is read with only its children on show, and a child shown or hidden later is
// announced as one that came or went. For windows and panels whose hidden children are not
// for the user (closed panels, boxes not open, helper widgets).
void readShownChildrenOnly(QWidget *container);

} // namespace widgets
