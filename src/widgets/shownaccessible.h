#pragma once

#include <QAccessibleObject>
#include <QAccessibleWidget>

namespace widgets {

// A container read with only the children that are on show. Qt reads a widget with every
// child it has, hidden ones included: a closed panel, a filter box that is not open, a helper
// widget that is never shown. A screen reader would offer them all.
class ShownChildrenAccessible final : public QAccessibleWidget
{
public:
    ShownChildrenAccessible(QWidget *container, QAccessible::Role role);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QObjectList shownChildren() const;
};

// The application read with only its top-level windows on show. Qt lists every top-level
// window, and the web panels bring a never-shown one each (their renderer's offscreen window,
// named "Offscreen").
class ShownWindowsApplicationAccessible final : public QAccessibleObject
{
public:
    ShownWindowsApplicationAccessible();

    QWindow *window() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QObjectList shownWindows() const;
};

} // namespace widgets
