/*
 * Gives a plain, non-editable combo box an accessible interface that names it by its current entry
 * when it has no accessible name of its own. The factory hands it out for such boxes, the box's
 * list is its one child, and both its actions open the popup.
 */
#include "labelledcomboboxaccessible.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace widgets {

namespace {

QAccessibleInterface *labelledComboBoxFactory(const QString &className, QObject *object)
{
    auto *box =
        className == QLatin1String("QComboBox") ? qobject_cast<QComboBox *>(object) : nullptr;
    // Asked for as soon as the box exists, before it has a name: the name is read when read.
    if (box && !box->isEditable())
        return new LabelledComboBoxAccessible(box);
    // Editable boxes and all other objects are left to Qt's other factories.
    return nullptr;
}

} // namespace

LabelledComboBoxAccessible::LabelledComboBoxAccessible(QComboBox *box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

void LabelledComboBoxAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(labelledComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QComboBox *LabelledComboBoxAccessible::box() const
{
    return static_cast<QComboBox *>(widget());
}

QString LabelledComboBoxAccessible::text(QAccessible::Text t) const
{
    // A box named "Sort by" showing "Date" has that name and the value "Date"; unnamed, it gives
    // "Date" for both.
    if (t == QAccessible::Value || (t == QAccessible::Name && box()->accessibleName().isEmpty()))
        return box()->currentText();
    return QAccessibleWidget::text(t);
}

// The entries, as Qt's own combo box gives them: its list.
int LabelledComboBoxAccessible::childCount() const
{
    return 1;
}

QAccessibleInterface *LabelledComboBoxAccessible::child(int index) const
{
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
}

int LabelledComboBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Compares the underlying objects, so it does not matter which interface object stands for the
    // list.
    return child && child->object() == box()->view() ? 0 : -1;
}

QStringList LabelledComboBoxAccessible::actionNames() const
{
    return {QAccessibleActionInterface::showMenuAction(),
            QAccessibleActionInterface::pressAction()};
}

void LabelledComboBoxAccessible::doAction(const QString &actionName)
{
    // Any other action name is ignored.
    if (actionName == QAccessibleActionInterface::showMenuAction() ||
        actionName == QAccessibleActionInterface::pressAction())
        box()->showPopup();
}

} // namespace widgets
