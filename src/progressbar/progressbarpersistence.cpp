// Set-up and saved state of ProgressBar: the initial values and the property-bag keys, their
// defaults and their read and write orders.
#include "progressbar/progressbar.h"

#include "platform/control/propertybag.h"

#include <exception>
#include <optional>

using namespace Qt::StringLiterals;
using platform::PropertyValue;

namespace progressbar {
namespace {

// Grey 200, 200, 200.
constexpr std::int32_t defaultEffectColour = 0x00C8C8C8;

// One key of ReadProperties: read with its default, convert, apply through the setter. A
// failure of any of the three skips this key only; the property keeps its earlier state.
template<typename Convert, typename Apply>
void readStep(const platform::PropertyBag &bag, const QString &key,
              const PropertyValue &defaultValue, Convert convert, Apply apply)
{
    try {
        const auto converted = convert(bag.read(key, defaultValue));
        if (converted)
            apply(*converted);
    } catch (const std::exception &) {
        // skipped, as documented: a restore never fails as a whole
    }
}

} // namespace

void ProgressBar::InitProperties()
{
    setMax(100);
    setMin(0);
    setValue(50);
    setRoundedValue(5);
    setBarEnabled(true);
    setTheme(1);
    setTextForeColor(0x00000000);
    setText(u"Zavo ProgressBar"_s);
    setTextAlignment(5);
    setTextEffect(5);
    setTextEffectColor(0x00FFFFFF);
    setTextStyle(3);
    setOrientations(1);
    setTextFont(ambientFont());
}

void ProgressBar::ReadProperties(platform::PropertyBag &bag)
{
    using platform::toBool;
    using platform::toFont;
    using platform::toInt32;
    using platform::toString;
    auto i32 = [](std::int32_t v) { return PropertyValue(v); };

    readStep(bag, u"Max"_s, i32(100), toInt32, [this](std::int32_t v) { setMax(v); });
    readStep(bag, u"Min"_s, i32(0), toInt32, [this](std::int32_t v) { setMin(v); });
    readStep(bag, u"Value"_s, i32(50), toInt32, [this](std::int32_t v) { setValue(v); });
    readStep(bag, u"RoundedValue"_s, i32(5), toInt32,
             [this](std::int32_t v) { setRoundedValue(v); });
    readStep(bag, u"Enabled"_s, PropertyValue(true), toBool,
             [this](bool v) { setBarEnabled(v); });
    readStep(bag, u"Theme"_s, i32(1), toInt32, [this](std::int32_t v) { setTheme(v); });
    readStep(bag, u"TextStyle"_s, i32(1), toInt32, [this](std::int32_t v) { setTextStyle(v); });
    readStep(bag, u"Orientations"_s, i32(1), toInt32,
             [this](std::int32_t v) { setOrientations(v); });
    readStep(bag, u"Text"_s, PropertyValue(ambientDisplayName()), toString,
             [this](const QString &v) { setText(v); });
    readStep(bag, u"TextEffectColor"_s, i32(defaultEffectColour), toInt32,
             [this](std::int32_t v) { setTextEffectColor(v); });
    readStep(bag, u"TextEffect"_s, i32(1), toInt32, [this](std::int32_t v) { setTextEffect(v); });
    readStep(bag, u"TextAlignment"_s, i32(5), toInt32,
             [this](std::int32_t v) { setTextAlignment(v); });
    readStep(bag, u"TextFont"_s, PropertyValue(ambientFont()), toFont,
             [this](const platform::FontRef &v) { setTextFont(v); });
    readStep(bag, u"TextForeColor"_s, i32(0), toInt32,
             [this](std::int32_t v) { setTextForeColor(v); });
    readStep(bag, u"PBSCustomeColor2"_s, i32(0), toInt32,
             [this](std::int32_t v) { setPBSCustomeColor2(v); });
    readStep(bag, u"PBSCustomeColor1"_s, i32(0), toInt32,
             [this](std::int32_t v) { setPBSCustomeColor1(v); });
}

void ProgressBar::WriteProperties(platform::PropertyBag &bag)
{
    auto i32 = [](std::int32_t v) { return PropertyValue(v); };
    bag.write(u"Orientations"_s, i32(m_orientations), i32(1));
    bag.write(u"Max"_s, i32(m_max), i32(100));
    bag.write(u"Min"_s, i32(m_min), i32(0));
    bag.write(u"Value"_s, i32(m_value), i32(50));
    bag.write(u"RoundedValue"_s, i32(m_roundedValue), i32(5));
    bag.write(u"Enabled"_s, PropertyValue(m_enabled), PropertyValue(true));
    bag.write(u"Theme"_s, i32(m_theme), i32(1));
    bag.write(u"TextStyle"_s, i32(m_textStyle), i32(1));
    bag.write(u"TextFont"_s, PropertyValue(m_textFont), PropertyValue(ambientFont()));
    bag.write(u"TextForeColor"_s, i32(m_textForeColor), i32(0));
    bag.write(u"TextAlignment"_s, i32(m_textAlignment), i32(5));
    bag.write(u"Text"_s, PropertyValue(m_text), PropertyValue(QString()));
    bag.write(u"TextEffectColor"_s, i32(m_textEffectColor), i32(defaultEffectColour));
    bag.write(u"TextEffect"_s, i32(m_textEffect), i32(1));
    bag.write(u"PBSCustomeColor2"_s, i32(m_customColour2), i32(0));
    bag.write(u"PBSCustomeColor1"_s, i32(m_customColour1), i32(0));
}

} // namespace progressbar
