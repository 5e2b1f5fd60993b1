#pragma once

#include <QHash>
#include <QMetaProperty>
#include <QWidget>

#include <functional>

#if defined(QELVO_PROGRESSBAR_EDITOR_BUILDING)
#define QELVO_PROGRESSBAR_EDITOR_EXPORT Q_DECL_EXPORT
#else
#define QELVO_PROGRESSBAR_EDITOR_EXPORT Q_DECL_IMPORT
#endif

namespace qelvo {

class ProgressBar;

// A form with one editor per typed property of a ProgressBar, in the order of its interface,
// then the widget's own enabled and font: numbers as spin boxes over their range, enumerations
// as drop-downs of their names, the alignment as a drop-down of its nine places, colours as
// colour buttons with a colour picker, texts as line edits, the font as a font button.
//
// Edits go to `apply`, by default the bar's own setter (through QObject::setProperty); a form
// designer passes its undoable property command instead. The form follows the bar through the
// properties' change signals.
class QELVO_PROGRESSBAR_EDITOR_EXPORT PropertyEditor final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyEditor)

public:
    using Apply = std::function<void(const QString &propertyName, const QVariant &value)>;

    explicit PropertyEditor(ProgressBar &bar, Apply apply = {}, QWidget *parent = nullptr);
    ~PropertyEditor() override;

    // Shows the current value of `propertyName`, or of every property when it is empty.
    void refresh(const QString &propertyName = {});

    // The properties the form edits, in its order.
    static QList<QMetaProperty> editedProperties();

private Q_SLOTS:
    void refreshFromSignal();

private:
    QWidget *makeEditor(const QMetaProperty &property);
    void edit(const QString &propertyName, const QVariant &value);

    ProgressBar &m_bar;
    Apply m_apply;
    QHash<QString, QWidget *> m_editors;
};

} // namespace qelvo
