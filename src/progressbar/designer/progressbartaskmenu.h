#pragma once

#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

#include <QPointer>

class QAction;
class QDialog;

namespace qelvo {
class ProgressBar;
}

namespace qelvo::designer {

// The "Edit Progress Bar..." entry of a bar's context menu in Qt Designer (also what a double
// click does): a window-modal dialog with the property form, whose edits go through the form
// window's undoable property commands, so that they are saved with the form.
class ProgressBarTaskMenu final : public QObject, public QDesignerTaskMenuExtension
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressBarTaskMenu)
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    ProgressBarTaskMenu(ProgressBar *bar, QObject *parent);
    ~ProgressBarTaskMenu() override;

    QAction *preferredEditAction() const override;
    QList<QAction *> taskActions() const override;

private:
    void editProperties();

    ProgressBar *m_bar;
    QAction *m_editAction;
    QPointer<QDialog> m_dialog; // the open property form, if any
};

class ProgressBarTaskMenuFactory final : public QExtensionFactory
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressBarTaskMenuFactory)

public:
    explicit ProgressBarTaskMenuFactory(QExtensionManager *parent = nullptr);
    ~ProgressBarTaskMenuFactory() override;

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override;
};

} // namespace qelvo::designer
