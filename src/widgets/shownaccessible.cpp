/*
 * Accessibility interfaces that offer a screen reader only what is on show, one for a container
 * widget and one for the whole application. In each, the child count, the child at an index and
 * the index of a child come from the same freshly built list, so they agree with each other.
 * Nothing is cached, so an index holds only until something is shown, hidden, added or removed.
 */
#include "shownaccessible.h"

#include <QApplication>
#include <QFocusFrame>
#include <QMenu>
#include <QWindow>

namespace widgets {

namespace {

// An index out of range gives null rather than reaching past the list.
QAccessibleInterface *interfaceAt(const QObjectList &objects, int index)
{
    return index >= 0 && index < objects.size()
               ? QAccessible::queryAccessibleInterface(objects.at(index))
               : nullptr;
}

// Compares the objects behind the interfaces, not the interface pointers; a null child or one not
// on show gives -1.
int indexIn(const QObjectList &objects, const QAccessibleInterface *child)
{
    return child ? int(objects.indexOf(child->object())) : -1;
}

} // namespace

ShownChildrenAccessible::ShownChildrenAccessible(QWidget *container, QAccessible::Role role)
    : QAccessibleWidget(container, role)
{
}

// Qt's own choice of children, less the hidden ones. isHidden, not isVisible: the children of
// a window not yet shown are still its children.
QObjectList ShownChildrenAccessible::shownChildren() const
{
    QObjectList shown;
    for (QObject *object : widget()->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        // A dialog may have the container as its parent and still be a window of its own, so
        // isWindow() keeps it out.
        if (child && !child->isWindow() && !child->isHidden() && !qobject_cast<QMenu *>(child) &&
            !qobject_cast<QFocusFrame *>(child))
            shown.append(child);
    }
    return shown;
}

int ShownChildrenAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *ShownChildrenAccessible::child(int index) const
{
    return interfaceAt(shownChildren(), index);
}

int ShownChildrenAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return indexIn(shownChildren(), child);
}

ShownWindowsApplicationAccessible::ShownWindowsApplicationAccessible()
    : QAccessibleObject(qApp)
{
}

QObjectList ShownWindowsApplicationAccessible::shownWindows() const
{
    QObjectList shown;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        // Menus are read from the menu bar, as Qt reads them.
        if (!window->isVisible() || window->type() == Qt::Popup || window->type() == Qt::Desktop)
            continue;
        // The list holds the object behind a window's accessible root, not the QWindow, because
        // child() and indexOfChild() work on objects. A window without such a root is left out of
        // the count too.
        if (QAccessibleInterface *root = window->accessibleRoot(); root && root->object())
            shown.append(root->object());
    }
    return shown;
}

QWindow *ShownWindowsApplicationAccessible::window() const
{
    // The application spans all its windows and belongs to none of them.
    return nullptr;
}

int ShownWindowsApplicationAccessible::childCount() const
{
    return int(shownWindows().size());
}

QAccessibleInterface *ShownWindowsApplicationAccessible::child(int index) const
{
    return interfaceAt(shownWindows(), index);
}

int ShownWindowsApplicationAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return indexIn(shownWindows(), child);
}

// Gives the root of the focused window, not the widget focused inside it, and null while no window
// of the application has the focus.
QAccessibleInterface *ShownWindowsApplicationAccessible::focusChild() const
{
    QWindow *focused = QGuiApplication::focusWindow();
    return focused ? focused->accessibleRoot() : nullptr;
}

QAccessibleInterface *ShownWindowsApplicationAccessible::parent() const
{
    // The application is the top of the tree.
    return nullptr;
}

QString ShownWindowsApplicationAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return QGuiApplication::applicationName();
    case QAccessible::Description:
        return QGuiApplication::applicationFilePath();
    default:
        return {};
    }
}

QAccessible::Role ShownWindowsApplicationAccessible::role() const
{
    return QAccessible::Application;
}

QAccessible::State ShownWindowsApplicationAccessible::state() const
{
    QAccessible::State state;
    state.active = QGuiApplication::focusWindow() != nullptr;
    return state;
}

} // namespace widgets
