#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace progressbar::designer {

// Offers ProgressBar to Qt Designer (and to QUiLoader) in the "Qelvo" group. A bar made here is
// set up as new by a container of its own (InitProperties), so that it shows at once, and the
// form's XML carries its default size and property values, so that code generated from a form
// sets them too.
class ProgressBarPlugin final : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressBarPlugin)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit ProgressBarPlugin(QObject *parent = nullptr);
    ~ProgressBarPlugin() override;

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface *core) override;
    QString domXml() const override;

private:
    bool m_initialized = false;
};

} // namespace progressbar::designer
