#include "progressbartaskmenu.h"

#include "progressbar/editor/propertyeditor.h"
#include "progressbar/progressbar.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>

using namespace Qt::StringLiterals;

namespace progressbar::designer {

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
    QDesignerFormWindowInterface *form = QDesignerFormWindowInterface::findFormWindow(m_bar);
    QDialog dialog(form);
    dialog.setWindowTitle(u"Edit Progress Bar"_s);
    auto *editor = new PropertyEditor(
        *m_bar,
        [this, form](const QString &name, const QVariant &value) {
            if (form)
                form->cursor()->setWidgetProperty(m_bar, name, value);
            else
                m_bar->setProperty(name.toLatin1().constData(), value);
        },
        &dialog);
    auto *scroll = new QScrollArea(&dialog);
    scroll->setWidget(editor);
    scroll->setWidgetResizable(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    dialog.resize(editor->sizeHint().width() + 40, 520);
    dialog.exec();
}

ProgressBarTaskMenuFactory::ProgressBarTaskMenuFactory(QExtensionManager *parent)
    : QExtensionFactory(parent)
{
}

ProgressBarTaskMenuFactory::~ProgressBarTaskMenuFactory() = default;

QObject *ProgressBarTaskMenuFactory::createExtension(QObject *object, const QString &iid,
                                                     QObject *parent) const
{
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension))
        return nullptr;
    if (auto *bar = qobject_cast<ProgressBar *>(object))
        return new ProgressBarTaskMenu(bar, parent);
    return nullptr;
}

} // namespace progressbar::designer
