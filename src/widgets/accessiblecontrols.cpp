#include "widgets/accessiblecontrols.h"

#include "labelledcomboboxaccessible.h"
#include "shownaccessible.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QSet>
#include <QWidget>

namespace widgets {

namespace {

// The containers read with their shown children only. The factory is asked about every object
// a reader meets, the web engine's internal ones included, and only looks them up here: it
// never calls into an object it does not know.
QSet<const QObject *> &shownOnlyContainers()
{
    static QSet<const QObject *> containers;
    return containers;
}

QAccessibleInterface *shownOnlyFactory(const QString &className, QObject *object)
{
    Q_UNUSED(className);
    if (object == qApp)
        return new ShownWindowsApplicationAccessible;
    if (!shownOnlyContainers().contains(object))
        return nullptr;
    auto *container = static_cast<QWidget *>(object);
    return new ShownChildrenAccessible(container, container->isWindow() ? QAccessible::Window
                                                                        : QAccessible::Client);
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
    if (shownOnlyContainers().contains(container))
        return;
    shownOnlyContainers().insert(container);
    QObject::connect(container, &QObject::destroyed,
                     [](QObject *gone) { shownOnlyContainers().remove(gone); });
    forgetInterface(container);
    new ShownChildrenAnnouncer(container);
}

} // namespace widgets
