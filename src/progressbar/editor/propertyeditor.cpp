/*
 * Builds a form from the bar's meta-object and keeps it in step with the bar in both directions.
 * The constructor makes one editor per property, chosen by the property's type, and files it by
 * name in m_editors. A user's change goes through edit() to the callback or the bar's setter, and
 * refresh() then reads the value back. A change made elsewhere arrives through the property's
 * notify signal at refreshFromSignal(), which refreshes the matching editors. refresh() blocks the
 * editors' signals, so showing a value does not count as an edit.
 */
#include "qelvo/progressbar/editor/propertyeditor.h"

#include "progressbar/progressbar.h"
#include "qelvo/progressbar/progressbar.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace qelvo {
namespace {

constexpr int intMax = std::numeric_limits<int>::max();

// The ranges the bar keeps its numbers in (the setters move anything else into them).
std::pair<int, int> rangeOf(const QString &name)
{
    // The limits for maximum and minimum are offset by one so that a maximum above the minimum
    // always exists: the highest minimum, intMax - 1, still leaves intMax.
    if (name == u"maximum")
        return {1, intMax};
    if (name == u"minimum")
        return {0, intMax - 1};
    if (name == u"cornerSize")
        return {0, 1000};
    return {0, intMax};
}

struct AlignmentChoice
{
    Qt::Alignment alignment;
    const char16_t *name;
};

// Each entry pairs one horizontal with one vertical flag, AlignCenter being both centre flags. The
// combined integer becomes the drop-down's item data and is later searched for exactly, so a bare
// AlignLeft would match no entry.
constexpr AlignmentChoice alignments[] = {
    {Qt::AlignLeft | Qt::AlignTop, u"top left"},
    {Qt::AlignLeft | Qt::AlignVCenter, u"middle left"},
    {Qt::AlignLeft | Qt::AlignBottom, u"bottom left"},
    {Qt::AlignHCenter | Qt::AlignTop, u"top centre"},
    {Qt::AlignCenter, u"middle centre"},
    {Qt::AlignHCenter | Qt::AlignBottom, u"bottom centre"},
    {Qt::AlignRight | Qt::AlignTop, u"top right"},
    {Qt::AlignRight | Qt::AlignVCenter, u"middle right"},
    {Qt::AlignRight | Qt::AlignBottom, u"bottom right"},
};

// The help text property browsers have always shown, under the saved state's name of each
// typed property.
QString helpText(const QString &name)
{
    // The right-hand names are lookup keys for propertyDescription(), so they must keep the
    // spelling used there.
    static const QHash<QString, const char *> savedNames = {
        {u"maximum"_s, "Max"},
        {u"minimum"_s, "Min"},
        {u"value"_s, "Value"},
        {u"cornerSize"_s, "RoundedValue"},
        {u"enabled"_s, "Enabled"},
        {u"theme"_s, "Theme"},
        {u"textStyle"_s, "TextStyle"},
        {u"alignment"_s, "TextAlignment"},
        {u"text"_s, "Text"},
        {u"effectColor"_s, "TextEffectColor"},
        {u"textEffect"_s, "TextEffect"},
        {u"textColor"_s, "TextForeColor"},
        {u"font"_s, "TextFont"},
        {u"customFillColor"_s, "PBSCustomeColor1"},
        {u"customBackgroundColor"_s, "PBSCustomeColor2"},
    };
    // A name that is not in the table yields a null pointer, which becomes an empty tool tip.
    const char *saved = savedNames.value(name);
    return saved ? ::progressbar::ProgressBar::propertyDescription(saved) : QString();
}

void showColour(QPushButton *button, const QColor &colour)
{
    button->setText(colour.name(QColor::HexRgb));
    // Lightness runs from 0 to 255, and the text takes the contrasting shade: white (255) gets
    // black text, dark blue #000080 (64) gets white.
    button->setStyleSheet(u"background-color: %1; color: %2"_s.arg(
        colour.name(), colour.lightness() > 128 ? u"black"_s : u"white"_s));
}

} // namespace

QList<QMetaProperty> PropertyEditor::editedProperties()
{
    QList<QMetaProperty> properties;
    const QMetaObject &meta = ProgressBar::staticMetaObject;
    // Starting at propertyOffset() leaves out everything inherited from QWidget. The two inherited
    // properties the form does want, enabled and font, are therefore fetched by name below.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        properties << meta.property(i);
    properties << meta.property(meta.indexOfProperty("enabled"))
               << meta.property(meta.indexOfProperty("font"));
    return properties;
}

PropertyEditor::PropertyEditor(ProgressBar &bar, Apply apply, QWidget *parent)
    : QWidget(parent)
    , m_bar(bar)
    , m_apply(std::move(apply))
{
    auto *form = new QFormLayout(this);
    // The notify signals are known only as QMetaMethod objects at run time, so the slot must be
    // one too. It is found by its signature string: renaming refreshFromSignal or dropping it from
    // the slots section breaks the connections without a compile error.
    const QMetaMethod refreshSlot =
        metaObject()->method(metaObject()->indexOfSlot("refreshFromSignal()"));
    for (const QMetaProperty &property : editedProperties()) {
        const QString name = QString::fromLatin1(property.name());
        QWidget *editor = makeEditor(property);
        editor->setObjectName(name);
        editor->setToolTip(helpText(name));
        form->addRow(name, editor);
        m_editors.insert(name, editor);
        if (property.hasNotifySignal())
            connect(&m_bar, property.notifySignal(), this, refreshSlot);
    }
    // The editors are created without values, so this first full refresh fills them; it needs
    // m_editors to be complete.
    refresh();
}

PropertyEditor::~PropertyEditor() = default;

QWidget *PropertyEditor::makeEditor(const QMetaProperty &property)
{
    const QString name = QString::fromLatin1(property.name());
    // Flags are tested first because isEnumType() is true for them as well, and they would
    // otherwise be listed as single enumerators.
    if (property.isFlagType()) {
        auto *combo = new QComboBox(this);
        for (const AlignmentChoice &choice : alignments)
            combo->addItem(QString::fromUtf16(choice.name), int(choice.alignment));
        // activated fires only when the user picks an item, not when refresh() sets the index.
        connect(combo, &QComboBox::activated, this, [this, name, combo](int index) {
            edit(name, QVariant::fromValue(Qt::Alignment(combo->itemData(index).toInt())));
        });
        return combo;
    }
    if (property.isEnumType()) {
        auto *combo = new QComboBox(this);
        const QMetaEnum enumeration = property.enumerator();
        for (int i = 0; i < enumeration.keyCount(); ++i)
            combo->addItem(QString::fromLatin1(enumeration.key(i)), enumeration.value(i));
        const QMetaType type = property.metaType();
        connect(combo, &QComboBox::activated, this, [this, name, combo, type](int index) {
            QVariant value = combo->itemData(index);
            // Item data holds a plain int; converting it gives the receiver a value of the
            // property's own enumeration type.
            value.convert(type);
            edit(name, value);
        });
        return combo;
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool: {
        auto *check = new QCheckBox(this);
        // Unlike textEdited or activated, toggled also fires when code changes the box, so
        // refresh() has to block it; the same holds for the spin box's valueChanged.
        connect(check, &QCheckBox::toggled, this, [this, name](bool on) { edit(name, on); });
        return check;
    }
    case QMetaType::QString: {
        auto *line = new QLineEdit(this);
        connect(line, &QLineEdit::textEdited, this,
                [this, name](const QString &text) { edit(name, text); });
        return line;
    }
    case QMetaType::QFont: {
        auto *button = new QPushButton(this);
        connect(button, &QPushButton::clicked, this, [this, name] {
            bool ok = false;
            const QFont font = QFontDialog::getFont(&ok, m_bar.font(), this);
            if (ok)
                edit(name, font);
        });
        return button;
    }
    case QMetaType::QColor: {
        auto *button = new QPushButton(this);
        connect(button, &QPushButton::clicked, this, [this, name] {
            const QColor colour = QColorDialog::getColor(
                m_bar.property(name.toLatin1().constData()).value<QColor>(), this);
            // A cancelled colour dialog returns an invalid colour, which must not reach the bar.
            if (colour.isValid())
                edit(name, colour);
        });
        return button;
    }
    default:
        break;
    }
    auto *spin = new QSpinBox(this);
    const auto [low, high] = rangeOf(name);
    spin->setRange(low, high);
    // Without this each keystroke would be applied: typing 150 would set 1, then 15, then 150. Now
    // the value is sent once, when the entry is finished.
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
    // The index is valid only while the slot runs in response to a signal. The loop does not stop
    // at the first match, so properties that share one notify signal are all refreshed.
    const int signal = senderSignalIndex();
    for (const QMetaProperty &property : editedProperties()) {
        if (property.hasNotifySignal() && property.notifySignalIndex() == signal)
            refresh(QString::fromLatin1(property.name()));
    }
}

void PropertyEditor::refresh(const QString &propertyName)
{
    for (const QMetaProperty &property : editedProperties()) {
        const QString name = QString::fromLatin1(property.name());
        if (!propertyName.isEmpty() && name != propertyName)
            continue;
        const QVariant value = property.read(&m_bar);
        QWidget *editor = m_editors.value(name);
        // Setting a spin box or check box emits its change signal, which would call edit() and
        // send the shown value back as a new edit, in Designer as a property command.
        const QSignalBlocker blocker(editor);
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const int shown =
                property.isFlagType() ? int(value.value<Qt::Alignment>()) : value.toInt();
            // findData() gives -1 for a value with no entry, which leaves the drop-down with no
            // selection instead of a wrong one.
            combo->setCurrentIndex(combo->findData(shown));
        } else if (auto *check = qobject_cast<QCheckBox *>(editor)) {
            check->setChecked(value.toBool());
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(value.toString());
        } else if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
            spin->setValue(value.toInt());
        } else if (auto *button = qobject_cast<QPushButton *>(editor)) {
            if (property.metaType().id() == QMetaType::QColor) {
                showColour(button, value.value<QColor>());
            } else {
                const QFont font = value.value<QFont>();
                button->setText(u"%1, %2 pt"_s.arg(font.family()).arg(font.pointSizeF()));
            }
        }
    }
}

} // namespace qelvo
