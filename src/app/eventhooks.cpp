/*
 * Attaches reactions to existing widgets without subclassing them. Apart from addCopyCommand(),
 * which uses a QAction, each function creates an EventHook that filters the widget's events, runs
 * the action on a match and then passes the event on or withholds it. Hooks are children of their
 * widget, so callers keep no handle. Qt asks the filter installed last first, so the order of
 * calls matters when two hooks on one widget match the same key.
 */
#include "eventhooks.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace app {

namespace {

enum class Times { Every, Once };

// Calls `action` for the events `matches` picks; `consume` says whether the widget still sees
// them. Owned by the widget it watches; a hook for one event goes away after it.
class EventHook final : public QObject
{
public:
    EventHook(QWidget *widget, std::function<bool(const QEvent &)> matches, bool consume,
              std::function<void()> action, Times times = Times::Every)
        : QObject(widget)
        , m_matches(std::move(matches))
        , m_action(std::move(action))
        , m_consume(consume)
        , m_times(times)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_done || !m_matches(*event))
            return QObject::eventFilter(watched, event);
        // Retired before the action runs, so that an event the action causes cannot start it
        // again. deleteLater() is needed because this call still uses the members.
        if (m_times == Times::Once) {
            m_done = true;
            watched->removeEventFilter(this);
            deleteLater();
        }
        // The action must not delete the widget directly: the hook would go with it, and m_consume
        // is still read afterwards.
        m_action();
        return m_consume;
    }

private:
    std::function<bool(const QEvent &)> m_matches;
    std::function<void()> m_action;
    bool m_consume;
    Times m_times;
    bool m_done = false;
};

} // namespace

void onLeftPress(QWidget *widget, std::function<void()> action)
{
    new EventHook(
        widget,
        [](const QEvent &event) {
            return event.type() == QEvent::MouseButtonPress &&
                   static_cast<const QMouseEvent &>(event).button() == Qt::LeftButton;
        },
        false, std::move(action));
}

void onEnterKey(QWidget *widget, std::function<void()> action)
{
    new EventHook(
        widget,
        [](const QEvent &event) {
            if (event.type() != QEvent::KeyPress)
                return false;
            // Modifiers are not looked at, so Ctrl+Enter matches as well; on a widget that also
            // uses onControlEnterKey(), that hook has to be installed later to be asked first.
            const int key = static_cast<const QKeyEvent &>(event).key();
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        },
        true, std::move(action));
}

void onControlEnterKey(QWidget *widget, std::function<void()> action)
{
    new EventHook(
        widget,
        [](const QEvent &event) {
            if (event.type() != QEvent::KeyPress)
                return false;
            const auto &key = static_cast<const QKeyEvent &>(event);
            return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
                   key.modifiers().testFlag(Qt::ControlModifier);
        },
        true, std::move(action));
}

void onKeyWhen(QWidget *widget, int key, std::function<bool()> when, std::function<void()> action)
{
    new EventHook(
        widget,
        [key, when = std::move(when)](const QEvent &event) {
            // The condition stands last, so when() is called only for a press of this key.
            return event.type() == QEvent::KeyPress &&
                   static_cast<const QKeyEvent &>(event).key() == key && when();
        },
        true, std::move(action));
}

void addCopyCommand(QWidget *widget, const QString &caption, std::function<void()> copy)
{
    auto *command = new QAction(caption, widget);
    command->setShortcut(QKeySequence::Copy);
    // Tied to the focus in this widget, so that several widgets with a copy command in one window
    // do not make Ctrl+C ambiguous.
    command->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(command, &QAction::triggered, widget, std::move(copy));
    widget->addAction(command);
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void afterFirstPaint(QWidget *widget, std::function<void()> action)
{
    // The event is let through, as withholding it would leave the widget unpainted. The widget is
    // also the context of the queued call, which is dropped if the widget is destroyed first.
    new EventHook(
        widget, [](const QEvent &event) { return event.type() == QEvent::Paint; }, false,
        [widget, action = std::move(action)] {
            // Queued, so that the painted frame reaches the screen before the action runs.
            QMetaObject::invokeMethod(widget, action, Qt::QueuedConnection);
        },
        Times::Once);
}

} // namespace app
