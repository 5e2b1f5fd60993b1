/*
 * Adds an edit action to a progress bar in Qt Designer and opens a dialog with the property form
 * for it. The factory creates one menu object when Designer asks for the task menu interface of a
 * bar. Triggering the action builds the dialog, or brings the open one to the front, and each edit
 * then travels from the form through a callback to the form window's cursor.
 */
#include "progressbartaskmenu.h"

#include "qelvo/progressbar/editor/propertyeditor.h"
#include "qelvo/progressbar/progressbar.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>

using namespace Qt::StringLiterals;

namespace qelvo::designer {

ProgressBarTaskMenu::ProgressBarTaskMenu(ProgressBar *bar, QObject *parent)
    : QObject(parent)
    , m_bar(bar)
    , m_editAction(new QAction(u"Edit Progress Bar..."_s, this))
{
    connect(m_editAction, &QAction::triggered, this, &ProgressBarTaskMenu::editProperties);
}

ProgressBarTaskMenu::~ProgressBarTaskMenu() = default;

QAction *ProgressBarTaskMenu::preferredEditAction() const
{
    return m_editAction;
}

QList<QAction *> ProgressBarTaskMenu::taskActions() const
{
    return {m_editAction};
}

void ProgressBarTaskMenu::editProperties()
{
    // The dialog deletes itself on closing, which resets this QPointer to null, so a non-null
    // value means the form is still open and a second one must not be made.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    QDesignerFormWindowInterface *form = QDesignerFormWindowInterface::findFormWindow(m_bar);
    // Opened window-modal and left to run: Designer's own event loop goes on, nothing waits here.
    auto *dialog = new QDialog(form);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Edit Progress Bar"_s);
    auto *editor = new PropertyEditor(
        *m_bar,
        [bar = m_bar, form = QPointer<QDesignerFormWindowInterface>(form)](const QString &name,
                                                                           const QVariant &value) {
            // The form window is held weakly and tested at each edit. With one present the change
            // goes through its cursor; without one, either from the start or because it has since
            // been deleted, the property is set directly on the bar.
            if (form)
                form->cursor()->setWidgetProperty(bar, name, value);
            else
                bar->setProperty(name.toLatin1().constData(), value);
        },
        dialog);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidget(editor);
    scroll->setWidgetResizable(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // The Close button has the reject role, so rejected is the signal it sends; reject() also
    // deletes the dialog because WA_DeleteOnClose is set.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The form follows the bar; it cannot outlive it.
    connect(m_bar, &QObject::destroyed, dialog, &QObject::deleteLater);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    dialog->resize(editor->sizeHint().width() + 40, 520);
    m_dialog = dialog;
    dialog->open();
}

ProgressBarTaskMenuFactory::ProgressBarTaskMenuFactory(QExtensionManager *parent)
    : QExtensionFactory(parent)
{
}

ProgressBarTaskMenuFactory::~ProgressBarTaskMenuFactory() = default;

QObject *ProgressBarTaskMenuFactory::createExtension(QObject *object, const QString &iid,
                                                     QObject *parent) const
{
    // Null tells the extension manager that this factory has nothing for the request. The cast
    // below also accepts classes derived from ProgressBar, so the compatibility bar gets the same
    // menu.
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    if (auto *bar = qobject_cast<ProgressBar *>(object))
        return new ProgressBarTaskMenu(bar, parent);
    return nullptr;
}

} // namespace qelvo::designer
