/*
 * Answers assistive technology from the bar's live state, so no value is copied here that could go
 * stale. Qt asks the installed factory for an interface to an object, and the factory builds one
 * for a bar and declines anything else. Questions the overrides do not handle fall through to the
 * plain widget interface.
 */
#include "progressbaraccessible.h"

#include "qelvo/progressbar/progressbar.h"

#include <QAccessibleWidget>

namespace qelvo::progressbar {
namespace {

class ProgressBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ProgressBarAccessible(ProgressBar *bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast moves the pointer to the second base; a bare `this` would reach the caller
        // through void* as the wrong subobject.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        const ProgressBar *shown = bar();
        switch (type) {
        case QAccessible::Name: {
            const QString name = QAccessibleWidget::text(type);
            return name.isEmpty() ? shown->displayedText() : name;
        }
        case QAccessible::Value: {
            const QString drawn = shown->displayedText();
            // A bar at 50 that draws no text reports "50".
            return drawn.isEmpty() ? QString::number(shown->value()) : drawn;
        }
        default:
            return QAccessibleWidget::text(type);
        }
    }

    QVariant currentValue() const override { return bar()->value(); }
    // Shows progress; nothing is set through it.
    void setCurrentValue(const QVariant &value) override { Q_UNUSED(value); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    // Unchecked cast: the constructor accepts nothing but a ProgressBar.
    const ProgressBar *bar() const { return static_cast<const ProgressBar *>(object()); }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    Q_UNUSED(className);
    // Goes by the object's type, so subclasses of ProgressBar match too.
    if (auto *bar = qobject_cast<ProgressBar *>(object))
        return new ProgressBarAccessible(bar);
    return nullptr;
}

} // namespace

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace qelvo::progressbar
