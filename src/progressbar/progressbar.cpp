#include "progressbar/progressbar.h"

#include "progressbar/gradients.h"
#include "progressbar/propertytable.h"

using namespace Qt::StringLiterals;

namespace progressbar {

ProgressBar::ProgressBar(QWidget *parent)
    : platform::UserControl(parent)
{
    resize(sizeHint());
}

ProgressBar::~ProgressBar() = default;

QString ProgressBar::propertyDescription(const char *propertyName)
{
    const PropertyInfo *info = findProperty(QLatin1StringView(propertyName));
    return info ? QString::fromUtf16(info->help) : QString();
}

void ProgressBar::changed(const QString &name)
{
    PropertyChanged(name);
    Redraw();
}

template <typename T, typename Signal>
void ProgressBar::assign(T &member, T value, const QString &name, Signal signal)
{
    const T before = member;
    member = std::move(value);
    changed(name);
    if (member != before)
        Q_EMIT(this->*signal)(member);
}

void ProgressBar::setValue(std::int32_t NewValue)
{
    if (NewValue > m_max)
        NewValue = m_max;
    if (NewValue < m_min)
        NewValue = m_min;
    assign(m_value, NewValue, u"Value"_s, &ProgressBar::valueChanged);
}

void ProgressBar::setMax(std::int32_t NewValue)
{
    if (NewValue < 1)
        NewValue = 1;
    const std::int32_t before = m_max;
    // Min < Max holds once Max was set, so Min + 1 cannot overflow; before that Min is 0.
    m_max = NewValue > m_min ? NewValue : m_min + 1;
    if (m_value > m_max)
        setValue(m_max);
    changed(u"Max"_s);
    if (m_max != before)
        Q_EMIT maxChanged(m_max);
}

void ProgressBar::setMin(std::int32_t NewValue)
{
    // Max >= 1 once set; before that Max is 0 and Max - 1 is -1, which becomes 0 below.
    if (NewValue >= m_max)
        NewValue = m_max - 1;
    if (NewValue < 0)
        NewValue = 0;
    const std::int32_t before = m_min;
    m_min = NewValue;
    if (m_value < m_min)
        setValue(m_min);
    changed(u"Min"_s);
    if (m_min != before)
        Q_EMIT minChanged(m_min);
}

void ProgressBar::setRoundedValue(std::int32_t NewValue)
{
    assign(m_roundedValue, NewValue, u"RoundedValue"_s, &ProgressBar::roundedValueChanged);
}

void ProgressBar::setBarEnabled(bool NewValue)
{
    assign(m_enabled, NewValue, u"Enabled"_s, &ProgressBar::barEnabledChanged);
}

void ProgressBar::setTheme(std::int32_t NewValue)
{
    assign(m_theme, NewValue, u"Theme"_s, &ProgressBar::themeChanged);
}

void ProgressBar::setTextStyle(std::int32_t NewValue)
{
    assign(m_textStyle, NewValue, u"TextStyle"_s, &ProgressBar::textStyleChanged);
}

void ProgressBar::setOrientations(std::int32_t NewValue)
{
    assign(m_orientations, NewValue, u"Orientations"_s, &ProgressBar::orientationsChanged);
}

void ProgressBar::setTextAlignment(std::int32_t NewValue)
{
    assign(m_textAlignment, NewValue, u"TextAlignment"_s, &ProgressBar::textAlignmentChanged);
}

void ProgressBar::setText(const QString &NewValue)
{
    assign(m_text, NewValue, u"Text"_s, &ProgressBar::textChanged);
}

void ProgressBar::setTextEffectColor(std::int32_t NewValue)
{
    assign(m_textEffectColor, NewValue, u"TextEffectColor"_s, &ProgressBar::textEffectColorChanged);
}

void ProgressBar::setTextEffect(std::int32_t NewValue)
{
    assign(m_textEffect, NewValue, u"TextEffect"_s, &ProgressBar::textEffectChanged);
}

void ProgressBar::setTextForeColor(std::int32_t NewValue)
{
    assign(m_textForeColor, NewValue, u"TextForeColor"_s, &ProgressBar::textForeColorChanged);
}

void ProgressBar::setTextFont(const platform::FontRef &NewValue)
{
    // The property is the font the object describes: a new object with the same attributes
    // is no change for the signal, though the container hears of it and the bar redraws.
    const QFont before = textFontAsQFont();
    m_textFont = NewValue;
    setFontObject(NewValue);
    changed(u"TextFont"_s);
    const QFont after = textFontAsQFont();
    if (after != before)
        Q_EMIT textFontChanged(after);
}

void ProgressBar::setPBSCustomeColor1(std::int32_t NewValue)
{
    assign(m_customColour1, NewValue, u"PBSCustomeColor1"_s, &ProgressBar::pbsCustomeColor1Changed);
}

void ProgressBar::setPBSCustomeColor2(std::int32_t NewValue)
{
    assign(m_customColour2, NewValue, u"PBSCustomeColor2"_s, &ProgressBar::pbsCustomeColor2Changed);
}

QFont ProgressBar::textFontAsQFont() const
{
    return m_textFont ? m_textFont->toQFont() : QWidget::font();
}

void ProgressBar::setTextFontFromQFont(const QFont &font)
{
    setTextFont(platform::StdFont::fromQFont(font));
}

void ProgressBar::DrawGradientFourColour(platform::DeviceContext ObjectHDC, std::int32_t Left,
                                         std::int32_t Top, std::int32_t Width, std::int32_t Height,
                                         std::int32_t TopLeftColour, std::int32_t TopRightColour,
                                         std::int32_t BottomLeftColour,
                                         std::int32_t BottomRightColour)
{
    drawGradientFourColour(ObjectHDC, Left, Top, Width, Height, TopLeftColour, TopRightColour,
                           BottomLeftColour, BottomRightColour);
}

void ProgressBar::GradientTwoColour(platform::DeviceContext hDC, std::int32_t Direction,
                                    std::int32_t StartColor, std::int32_t EndColor,
                                    std::int32_t Left, std::int32_t Top, std::int32_t Width,
                                    std::int32_t Height)
{
    gradientTwoColour(hDC, Direction, StartColor, EndColor, Left, Top, Width, Height);
}

void ProgressBar::Resize()
{
    Redraw();
}

} // namespace progressbar
