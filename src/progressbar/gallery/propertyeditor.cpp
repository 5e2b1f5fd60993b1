/*
 * Builds a form from a progress bar's meta-object, so a newly declared property gets a row with no
 * change here. Each editor writes to the bar by property name; values come back only through
 * refresh, which reads the bar with the editor's signals blocked. An edit does not update its own
 * widget, so a button caption or a number the bar adjusted changes only at the next refresh. The
 * bar is held by reference and must outlive the form's use.
 */
#include "propertyeditor.h"

#include "progressbar/progressbar.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <limits>

using namespace Qt::StringLiterals;

namespace gallery {
namespace {

bool isColourProperty(QStringView name)
{
    // TextForeColor and TextEffectColor match by their ending; PBSCustomeColor1 and
    // PBSCustomeColor2 end in a digit, so they need the prefix test.
    return name.endsWith(u"Color") || name.startsWith(u"PBSCustomeColor");
}

QColor toQColor(int colourValue)
{
    // Red sits in the low byte: 0x145AE6 gives red 230, green 90, blue 20. Bits above the low 24
    // are dropped.
    return QColor(colourValue & 0xFF, (colourValue >> 8) & 0xFF, (colourValue >> 16) & 0xFF);
}

int toColourValue(const QColor &colour)
{
    // Each channel is 0 to 255, so the terms cannot overlap: 230 + 256 * 90 + 65536 * 20 is
    // 1333990, or 0x145AE6. Alpha is lost.
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

void showColour(QPushButton *button, int colourValue)
{
    const QColor colour = toQColor(colourValue);
    button->setText(colour.name(QColor::HexRgb));
    button->setStyleSheet(u"background-color: %1; color: %2"_s.arg(
        colour.name(), colour.lightness() > 128 ? u"black"_s : u"white"_s));
}

} // namespace

PropertyEditor::PropertyEditor(progressbar::ProgressBar &bar, QWidget *parent)
    : QWidget(parent), m_bar(bar)
{
    auto *form = new QFormLayout(this);
    const QMetaObject *meta = m_bar.metaObject();
    // Starting at propertyOffset leaves out what the bar inherits from QWidget and its other
    // bases.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        addRow(form, meta->property(i).name());
    refresh();
}

void PropertyEditor::addRow(QFormLayout *form, const char *propertyName)
{
    const QString name = QString::fromLatin1(propertyName);
    const QMetaProperty property =
        m_bar.metaObject()->property(m_bar.metaObject()->indexOfProperty(propertyName));
    QWidget *editor = nullptr;
    // Colours are plain ints to the meta-object, so the name test has to come before the spin box
    // fallback.
    if (property.metaType() == QMetaType::fromType<bool>()) {
        auto *check = new QCheckBox(this);
        connect(check, &QCheckBox::toggled, this,
                [this, name](bool on) { m_bar.setProperty(name.toLatin1().constData(), on); });
        editor = check;
    } else if (property.metaType() == QMetaType::fromType<QString>()) {
        auto *line = new QLineEdit(this);
        connect(line, &QLineEdit::textEdited, this, [this, name](const QString &text) {
            m_bar.setProperty(name.toLatin1().constData(), text);
        });
        editor = line;
    } else if (property.metaType() == QMetaType::fromType<QFont>()) {
        auto *button = new QPushButton(this);
        connect(button, &QPushButton::clicked, this, [this, name] {
            bool ok = false;
            const QFont font = QFontDialog::getFont(&ok, m_bar.textFontAsQFont(), this);
            if (ok)
                m_bar.setProperty(name.toLatin1().constData(), font);
        });
        editor = button;
    } else if (isColourProperty(name)) {
        auto *button = new QPushButton(this);
        connect(button, &QPushButton::clicked, this, [this, name] {
            const QByteArray key = name.toLatin1();
            const QColor colour =
                QColorDialog::getColor(toQColor(m_bar.property(key.constData()).toInt()), this);
            // Cancelling returns an invalid colour, which would otherwise be written as black.
            if (colour.isValid())
                m_bar.setProperty(key.constData(), toColourValue(colour));
        });
        editor = button;
    } else {
        auto *spin = new QSpinBox(this);
        // The default range of 0 to 99 would clamp larger or negative values.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // Typing 150 then reaches the bar once, when finished, not as 1, 15 and 150.
        spin->setKeyboardTracking(false);
        connect(spin, &QSpinBox::valueChanged, this,
                [this, name](int value) { m_bar.setProperty(name.toLatin1().constData(), value); });
        editor = spin;
    }
    editor->setObjectName(name);
    const QString help = progressbar::ProgressBar::propertyDescription(propertyName);
    editor->setToolTip(help);
    form->addRow(name, editor);
    m_editors.insert(name, editor);
}

void PropertyEditor::refresh(const QString &propertyName)
{
    for (auto it = m_editors.cbegin(); it != m_editors.cend(); ++it) {
        if (!propertyName.isEmpty() && it.key() != propertyName)
            continue;
        const QVariant value = m_bar.property(it.key().toLatin1().constData());
        QWidget *editor = it.value();
        // Without the blocker, setChecked and setValue would fire the handlers from addRow and
        // write the value straight back to the bar.
        const QSignalBlocker blocker(editor);
        if (auto *check = qobject_cast<QCheckBox *>(editor))
            check->setChecked(value.toBool());
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(value.toString());
        else if (auto *spin = qobject_cast<QSpinBox *>(editor))
            spin->setValue(value.toInt());
        else if (auto *button = qobject_cast<QPushButton *>(editor)) {
            // Font and colour editors are both push buttons, so the value's type tells them apart.
            if (value.metaType() == QMetaType::fromType<QFont>()) {
                const QFont font = value.value<QFont>();
                button->setText(u"%1, %2 pt"_s.arg(font.family()).arg(font.pointSizeF()));
            } else {
                showColour(button, value.toInt());
            }
        }
    }
}

} // namespace gallery
