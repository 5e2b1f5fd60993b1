#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace widgets {

// A drop-down list read by what it is for. On Linux, Qt names a combo box by its current
// entry and leaves the purpose to a label beside it; a box with no room for one ("分类" alone
// says nothing of a search field) is named by its accessible name instead, with the entry as
// its value. A box without one is named by its entry, as before. Its list, its actions and
// its events stay those of any combo box.
class LabelledComboBoxAccessible final : public QAccessibleWidget
{
public:
    explicit LabelledComboBoxAccessible(QComboBox *box);

    // Installed once; applies to every QComboBox that cannot be typed in.
    static void installFactory();

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QComboBox *box() const;
};

} // namespace widgets
