// Set-up and saved state of ProgressBar: the initial values and the property-bag keys, their
// defaults and their read and write orders. Every key goes through the saved-state setters,
// which clamp as the typed ones do and tell the container each key by name.
#include "qelvo/progressbar/progressbar.h"

#include "progressbar_p.h"
#include "qelvo/progressbar/control/propertybag.h"

#include <optional>

using namespace Qt::StringLiterals;
using qelvo::progressbar::control::FontRef;
using qelvo::progressbar::control::PropertyBag;
using qelvo::progressbar::control::PropertyValue;
using qelvo::progressbar::control::StdFont;

namespace qelvo {
namespace {

// Grey 200, 200, 200.
constexpr std::int32_t defaultEffectColour = 0x00C8C8C8;

// One key of ReadProperties: read with its default, convert, apply through the setter. A
// value that cannot be read or converted skips this key only; the property keeps its state.
template <typename Convert, typename Apply>
void readStep(const PropertyBag &bag, const QString &key, const PropertyValue &defaultValue,
              Convert convert, Apply apply)
{
    const std::optional<PropertyValue> stored = bag.read(key, defaultValue);
    if (!stored)
        return;
    const auto converted = convert(*stored);
    if (converted)
        apply(*converted);
}

PropertyValue i32(std::int32_t value)
{
    return PropertyValue(value);
}

} // namespace

void ProgressBar::InitProperties()
{
    constexpr Notice always = Notice::Always;
    d->setMaximum(100, always);
    d->setMinimum(0, always);
    d->setValue(50, always);
    d->setRoundedValue(5, always);
    d->setEnabledByName(true);
    d->setTheme(1, always);
    d->setTextForeColor(0x00000000, always);
    d->setText(u"Zavo ProgressBar"_s, always);
    d->setTextAlignment(5, always);
    d->setTextEffect(5, always);
    d->setTextEffectColor(0x00FFFFFF, always);
    d->setTextStyle(3, always);
    d->setOrientation(1, always);
    d->setFontByName(ambientFont()->toQFont());
}

void ProgressBar::ReadProperties(PropertyBag &bag)
{
    using progressbar::control::toBool;
    using progressbar::control::toFont;
    using progressbar::control::toInt32;
    using progressbar::control::toString;
    constexpr Notice always = Notice::Always;
    ProgressBarPrivate *p = d.get();
    const auto setter = [p](void (ProgressBarPrivate::*set)(std::int32_t, Notice)) {
        return [p, set](std::int32_t v) { (p->*set)(v, always); };
    };

    readStep(bag, u"Max"_s, i32(100), toInt32, setter(&ProgressBarPrivate::setMaximum));
    readStep(bag, u"Min"_s, i32(0), toInt32, setter(&ProgressBarPrivate::setMinimum));
    readStep(bag, u"Value"_s, i32(50), toInt32, setter(&ProgressBarPrivate::setValue));
    readStep(bag, u"RoundedValue"_s, i32(5), toInt32, setter(&ProgressBarPrivate::setRoundedValue));
    readStep(bag, u"Enabled"_s, PropertyValue(true), toBool,
             [p](bool v) { p->setEnabledByName(v); });
    readStep(bag, u"Theme"_s, i32(1), toInt32, setter(&ProgressBarPrivate::setTheme));
    readStep(bag, u"TextStyle"_s, i32(1), toInt32, setter(&ProgressBarPrivate::setTextStyle));
    readStep(bag, u"Orientations"_s, i32(1), toInt32, setter(&ProgressBarPrivate::setOrientation));
    readStep(bag, u"Text"_s, PropertyValue(ambientDisplayName()), toString,
             [p](const QString &v) { p->setText(v, always); });
    readStep(bag, u"TextEffectColor"_s, i32(defaultEffectColour), toInt32,
             setter(&ProgressBarPrivate::setTextEffectColor));
    readStep(bag, u"TextEffect"_s, i32(1), toInt32, setter(&ProgressBarPrivate::setTextEffect));
    readStep(bag, u"TextAlignment"_s, i32(5), toInt32,
             setter(&ProgressBarPrivate::setTextAlignment));
    readStep(bag, u"TextFont"_s, PropertyValue(ambientFont()), toFont,
             [p](const FontRef &v) { p->setFontByName(v->toQFont()); });
    readStep(bag, u"TextForeColor"_s, i32(0), toInt32,
             setter(&ProgressBarPrivate::setTextForeColor));
    readStep(bag, u"PBSCustomeColor2"_s, i32(0), toInt32,
             setter(&ProgressBarPrivate::setCustomColour2));
    readStep(bag, u"PBSCustomeColor1"_s, i32(0), toInt32,
             setter(&ProgressBarPrivate::setCustomColour1));
}

bool ProgressBar::WriteProperties(PropertyBag &bag) const
{
    // The enabled state the bar was given, not the one a disabled parent lends it.
    const bool enabled = !testAttribute(Qt::WA_ForceDisabled);
    const auto savedFont = StdFont::fromQFont(font());
    const std::pair<QString, std::pair<PropertyValue, PropertyValue>> keys[] = {
        {u"Orientations"_s, {i32(d->orientation), i32(1)}},
        {u"Max"_s, {i32(d->maximum), i32(100)}},
        {u"Min"_s, {i32(d->minimum), i32(0)}},
        {u"Value"_s, {i32(d->value), i32(50)}},
        {u"RoundedValue"_s, {i32(d->roundedValue), i32(5)}},
        {u"Enabled"_s, {PropertyValue(enabled), PropertyValue(true)}},
        {u"Theme"_s, {i32(d->theme), i32(1)}},
        {u"TextStyle"_s, {i32(d->textStyle), i32(1)}},
        {u"TextFont"_s, {PropertyValue(savedFont), PropertyValue(ambientFont())}},
        {u"TextForeColor"_s, {i32(d->textForeColor), i32(0)}},
        {u"TextAlignment"_s, {i32(d->textAlignment), i32(5)}},
        {u"Text"_s, {PropertyValue(d->text), PropertyValue(QString())}},
        {u"TextEffectColor"_s, {i32(d->textEffectColor), i32(defaultEffectColour)}},
        {u"TextEffect"_s, {i32(d->textEffect), i32(1)}},
        {u"PBSCustomeColor2"_s, {i32(d->customColour2), i32(0)}},
        {u"PBSCustomeColor1"_s, {i32(d->customColour1), i32(0)}},
    };
    // In the write order; the first refusal ends the save.
    for (const auto &[key, values] : keys) {
        if (!bag.write(key, values.first, values.second))
            return false;
    }
    return true;
}

} // namespace qelvo
