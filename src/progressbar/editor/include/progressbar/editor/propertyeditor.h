#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

class QFormLayout;

namespace progressbar {

class ProgressBar;
struct PropertyInfo;

// A form with one editor per property of a ProgressBar, built from its property table (see
// propertytable.h) in the order of its interface: numbers as spin boxes over their range,
// colours as colour buttons with a colour picker, choices as drop-downs of the named values
// (plus the stored value when it is none of them), Enabled as a check box, Text as a line edit,
// TextFont as a font button. Each row carries the property's help text as its tool tip.
//
// Edits go to `apply`, by default the bar's own setter (through QObject::setProperty); a form
// designer passes its undoable property command instead. The form follows the bar through the
// properties' change signals.
class PropertyEditor final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyEditor)

public:
    using Apply = std::function<void(const QString &propertyName, const QVariant &value)>;

    explicit PropertyEditor(ProgressBar &bar, Apply apply = {}, QWidget *parent = nullptr);
    ~PropertyEditor() override;

    // Shows the current value of `propertyName`, or of every property when it is empty.
    void refresh(const QString &propertyName = {});

private Q_SLOTS:
    void refreshFromSignal();

private:
    QWidget *makeEditor(const PropertyInfo &info);
    void edit(const QString &propertyName, const QVariant &value);

    ProgressBar &m_bar;
    Apply m_apply;
    QHash<QString, QWidget *> m_editors;
};

} // namespace progressbar
