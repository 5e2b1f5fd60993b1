#include "platform/accessiblecontrols.h"

#include "labelledcomboboxaccessible.h"
#include "shownaccessible.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

constexpr char ShownChildrenOnlyProperty[] = "platformShownChildrenOnly";

QAccessibleInterface *shownOnlyFactory(const QString &className, QObject *object)
{
    Q_UNUSED(className);
    if (object == qApp)
        return new ShownWindowsApplicationAccessible;
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(ShownChildrenOnlyProperty).toBool())
        return new ShownChildrenAccessible(widget, widget->isWindow() ? QAccessible::Window
                                                                      : QAccessible::Client);
    return nullptr;
}

// A reader keeps its own copy of the tree: it hears of a child that came or went only from an
// event, and a hidden child is one that went.
class ShownChildrenAnnouncer final : public QObject
{
public:
    explicit ShownChildrenAnnouncer(QWidget *container)
        : QObject(container)
    {
        container->installEventFilter(this);
        for (QObject *child : container->children())
            watch(child);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::ChildAdded)
                watch(static_cast<QChildEvent *>(event)->child());
        } else if (QAccessible::isActive() && (event->type() == QEvent::ShowToParent ||
                                               event->type() == QEvent::HideToParent)) {
            QAccessibleEvent change(watched, event->type() == QEvent::ShowToParent
                                                 ? QAccessible::ObjectCreated
                                                 : QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&change);
        }
        return false;
    }

private:
    void watch(QObject *child)
    {
        if (child != this && child->isWidgetType())
            child->installEventFilter(this);
    }
};

// An interface made before the object was marked (or the factory installed) stays in Qt's
// cache; dropping it makes the next reader ask the factories again.
void forgetInterface(QObject *object)
{
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void installAccessibleControls()
{
    LabelledComboBoxAccessible::installFactory();
    static const bool installed = [] {
        QAccessible::installFactory(shownOnlyFactory);
        forgetInterface(qApp);
        return true;
    }();
    Q_UNUSED(installed);
}

void readShownChildrenOnly(QWidget *container)
{
    if (container->property(ShownChildrenOnlyProperty).toBool())
        return;
    container->setProperty(ShownChildrenOnlyProperty, true);
    forgetInterface(container);
    new ShownChildrenAnnouncer(container);
}

} // namespace platform
