#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace qelvo::designer {

// One class of bar offered to Qt Designer and QUiLoader: qelvo::ProgressBar in the "Qelvo"
// group, or the compatibility class progressbar::ProgressBar that forms written before the
// typed names use. A bar made here is ready as made with `new`; the form's XML carries only its
// default size.
class ProgressBarPlugin final : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressBarPlugin)
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    enum class Kind { Typed, Compatibility };

    ProgressBarPlugin(Kind kind, QObject *parent);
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
    Kind m_kind;
    bool m_initialized = false;
};

// What the plugin library offers: both classes. Loading it links the one shared progress bar
// library the application links too, so a bar from QUiLoader is the application's class.
class ProgressBarPlugins final : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressBarPlugins)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit ProgressBarPlugins(QObject *parent = nullptr);
    ~ProgressBarPlugins() override;

    QList<QDesignerCustomWidgetInterface *> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface *> m_widgets;
};

} // namespace qelvo::designer
