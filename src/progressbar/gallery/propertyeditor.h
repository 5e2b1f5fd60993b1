#pragma once

#include <QHash>
#include <QWidget>

class QFormLayout;

namespace progressbar {
class ProgressBar;
}

namespace gallery {

// A form with one editor per property of a ProgressBar, in the order of its interface: numbers
// as spin boxes, colour values as colour buttons, Enabled as a check box, Text as a line edit,
// TextFont as a font button. Each row carries the property's help text as its tool tip.
// Edits go through the bar's setters; refresh() shows the bar's current values.
class PropertyEditor final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyEditor)

public:
    explicit PropertyEditor(progressbar::ProgressBar &bar, QWidget *parent = nullptr);

    // Shows the current value of `propertyName`, or of every property when it is empty.
    void refresh(const QString &propertyName = {});

private:
    void addRow(QFormLayout *form, const char *propertyName);

    progressbar::ProgressBar &m_bar;
    QHash<QString, QWidget *> m_editors;
};

} // namespace gallery
