#pragma once

class QWidget;

namespace app {

// Shows what this program is: its version, the Qt it runs on and the licences of what ships
// with it. The box does not block the window; asked again while open, it comes to the front.
void showAboutBox(QWidget *window);

// Lists the window's keys, in a box that does not block the window either.
void showKeysBox(QWidget *window);

} // namespace app
