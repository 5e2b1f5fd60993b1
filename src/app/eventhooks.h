#pragma once

#include <functional>

class QString;
class QWidget;

namespace app {

// Runs `action` whenever `widget` is pressed with the left mouse button, before the widget
// handles the press itself (so a click that only places a caret counts).
void onLeftPress(QWidget *widget, std::function<void()> action);

// Runs `action` instead of the widget's own handling when Enter or Return is pressed in it.
void onEnterKey(QWidget *widget, std::function<void()> action);
// Runs `action` on Ctrl+Enter in `widget`, which it then does not see: a line edit takes it for
// Enter before the window's shortcuts see it.
void onControlEnterKey(QWidget *widget, std::function<void()> action);

// Runs `action` instead of the widget's own handling when `key` is pressed in it while `when`
// holds; otherwise the widget handles the key as usual.
void onKeyWhen(QWidget *widget, int key, std::function<bool()> when, std::function<void()> action);

// Offers `copy` in `widget`'s context menu under `caption`, and on the copy key (Ctrl+C) while
// `widget` or one of its children has the focus.
void addCopyCommand(QWidget *widget, const QString &caption, std::function<void()> copy);

// Runs `action` once, from the event loop, after `widget` has first been painted.
void afterFirstPaint(QWidget *widget, std::function<void()> action);

} // namespace app
