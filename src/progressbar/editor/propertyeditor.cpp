#include "progressbar/editor/propertyeditor.h"

#include "progressbar/progressbar.h"
#include "progressbar/propertytable.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace progressbar {
namespace {

QColor toQColor(int colourValue)
{
    return QColor(colourValue & 0xFF, (colourValue >> 8) & 0xFF, (colourValue >> 16) & 0xFF);
}

int toColourValue(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

void showColour(QPushButton *button, int colourValue)
{
    const QColor colour = toQColor(colourValue);
    button->setText(colour.name(QColor::HexRgb));
    button->setStyleSheet(u"background-color: %1; color: %2"_s.arg(
        colour.name(), colour.lightness() > 128 ? u"black"_s : u"white"_s));
}

QString choiceLabel(std::int32_t value, const QString &name)
{
    return name.isEmpty() ? QString::number(value) : u"%1 %2"_s.arg(value).arg(name);
}

// The drop-down offers the named values; a stored value outside them gets an item of its own
// at the end, so that the form never shows a value the bar does not have.
void showChoice(QComboBox *combo, const PropertyInfo &info, int value)
{
    const qsizetype named = static_cast<qsizetype>(info.choices.size());
    while (combo->count() > named)
        combo->removeItem(combo->count() - 1);
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(choiceLabel(value, {}), value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

} // namespace

PropertyEditor::PropertyEditor(ProgressBar &bar, Apply apply, QWidget *parent)
    : QWidget(parent)
    , m_bar(bar)
    , m_apply(std::move(apply))
{
    auto *form = new QFormLayout(this);
    const QMetaObject *meta = m_bar.metaObject();
    const QMetaMethod refreshSlot =
        metaObject()->method(metaObject()->indexOfSlot("refreshFromSignal()"));
    for (const PropertyInfo &info : propertyTable()) {
        const QString name = QString::fromLatin1(info.name);
        QWidget *editor = makeEditor(info);
        editor->setObjectName(name);
        editor->setToolTip(QString::fromUtf16(info.help));
        form->addRow(name, editor);
        m_editors.insert(name, editor);
        const QMetaProperty property = meta->property(meta->indexOfProperty(info.name));
        connect(&m_bar, property.notifySignal(), this, refreshSlot);
    }
    refresh();
}

PropertyEditor::~PropertyEditor() = default;

QWidget *PropertyEditor::makeEditor(const PropertyInfo &info)
{
    const QString name = QString::fromLatin1(info.name);
    switch (info.kind) {
    case PropertyKind::Switch: {
        auto *check = new QCheckBox(this);
        connect(check, &QCheckBox::toggled, this, [this, name](bool on) { edit(name, on); });
        return check;
    }
    case PropertyKind::Text: {
        auto *line = new QLineEdit(this);
        connect(line, &QLineEdit::textEdited, this,
                [this, name](const QString &text) { edit(name, text); });
        return line;
    }
    case PropertyKind::Font: {
        auto *button = new QPushButton(this);
        connect(button, &QPushButton::clicked, this, [this, name] {
            bool ok = false;
            const QFont font = QFontDialog::getFont(&ok, m_bar.textFontAsQFont(), this);
            if (ok)
                edit(name, font);
        });
        return button;
    }
    case PropertyKind::Colour: {
        auto *button = new QPushButton(this);
        connect(button, &QPushButton::clicked, this, [this, name] {
            const QColor colour = QColorDialog::getColor(
                toQColor(m_bar.property(name.toLatin1().constData()).toInt()), this);
            if (colour.isValid())
                edit(name, toColourValue(colour));
        });
        return button;
    }
    case PropertyKind::Choice: {
        auto *combo = new QComboBox(this);
        for (const PropertyChoice &choice : info.choices)
            combo->addItem(choiceLabel(choice.value, QString::fromUtf16(choice.name)),
                           choice.value);
        connect(combo, &QComboBox::activated, this,
                [this, name, combo](int index) { edit(name, combo->itemData(index).toInt()); });
        return combo;
    }
    case PropertyKind::Number:
        break;
    }
    auto *spin = new QSpinBox(this);
    spin->setRange(info.minimum, info.maximum);
    spin->setKeyboardTracking(false);
    connect(spin, &QSpinBox::valueChanged, this, [this, name](int value) { edit(name, value); });
    return spin;
}

void PropertyEditor::edit(const QString &propertyName, const QVariant &value)
{
    if (m_apply)
        m_apply(propertyName, value);
    else
        m_bar.setProperty(propertyName.toLatin1().constData(), value);
    // A clamped or unchanged value emits no change signal; show what the bar really has.
    refresh(propertyName);
}

void PropertyEditor::refreshFromSignal()
{
    const QMetaObject *meta = m_bar.metaObject();
    const int signal = senderSignalIndex();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        if (meta->property(i).notifySignalIndex() == signal)
            refresh(QString::fromLatin1(meta->property(i).name()));
    }
}

void PropertyEditor::refresh(const QString &propertyName)
{
    for (const PropertyInfo &info : propertyTable()) {
        const QString name = QString::fromLatin1(info.name);
        if (!propertyName.isEmpty() && name != propertyName)
            continue;
        const QVariant value = m_bar.property(info.name);
        QWidget *editor = m_editors.value(name);
        const QSignalBlocker blocker(editor);
        switch (info.kind) {
        case PropertyKind::Switch:
            static_cast<QCheckBox *>(editor)->setChecked(value.toBool());
            break;
        case PropertyKind::Text:
            static_cast<QLineEdit *>(editor)->setText(value.toString());
            break;
        case PropertyKind::Font: {
            const QFont font = value.value<QFont>();
            static_cast<QPushButton *>(editor)->setText(
                u"%1, %2 pt"_s.arg(font.family()).arg(font.pointSizeF()));
            break;
        }
        case PropertyKind::Colour:
            showColour(static_cast<QPushButton *>(editor), value.toInt());
            break;
        case PropertyKind::Choice:
            showChoice(static_cast<QComboBox *>(editor), info, value.toInt());
            break;
        case PropertyKind::Number:
            static_cast<QSpinBox *>(editor)->setValue(value.toInt());
            break;
        }
    }
}

} // namespace progressbar
