#include "progressbar/progressbar.h"

#include "progressbar/gradients.h"

#include <QMetaClassInfo>

using namespace Qt::StringLiterals;

namespace progressbar {

ProgressBar::ProgressBar(QWidget *parent) : platform::UserControl(parent)
{
    resize(sizeHint());
}

ProgressBar::~ProgressBar() = default;

QString ProgressBar::propertyDescription(const char *propertyName)
{
    const QByteArray key = QByteArrayLiteral("Description:") + propertyName;
    const QMetaObject &meta = staticMetaObject;
    const int index = meta.indexOfClassInfo(key.constData());
    return index < 0 ? QString() : QString::fromUtf8(meta.classInfo(index).value());
}

void ProgressBar::changed(const QString &name)
{
    PropertyChanged(name);
    Redraw();
}

void ProgressBar::setValue(std::int32_t NewValue)
{
    if (NewValue > m_max)
        NewValue = m_max;
    if (NewValue < m_min)
        NewValue = m_min;
    m_value = NewValue;
    changed(u"Value"_s);
}

void ProgressBar::setMax(std::int32_t NewValue)
{
    if (NewValue < 1)
        NewValue = 1;
    // Min < Max holds once Max was set, so Min + 1 cannot overflow; before that Min is 0.
    m_max = NewValue > m_min ? NewValue : m_min + 1;
    if (m_value > m_max)
        setValue(m_max);
    changed(u"Max"_s);
}

void ProgressBar::setMin(std::int32_t NewValue)
{
    // Max >= 1 once set; before that Max is 0 and Max - 1 is -1, which becomes 0 below.
    if (NewValue >= m_max)
        NewValue = m_max - 1;
    if (NewValue < 0)
        NewValue = 0;
    m_min = NewValue;
    if (m_value < m_min)
        setValue(m_min);
    changed(u"Min"_s);
}

void ProgressBar::setRoundedValue(std::int32_t NewValue)
{
    m_roundedValue = NewValue;
    changed(u"RoundedValue"_s);
}

void ProgressBar::setBarEnabled(bool NewValue)
{
    m_enabled = NewValue;
    changed(u"Enabled"_s);
}

void ProgressBar::setTheme(std::int32_t NewValue)
{
    m_theme = NewValue;
    changed(u"Theme"_s);
}

void ProgressBar::setTextStyle(std::int32_t NewValue)
{
    m_textStyle = NewValue;
    changed(u"TextStyle"_s);
}

void ProgressBar::setOrientations(std::int32_t NewValue)
{
    m_orientations = NewValue;
    changed(u"Orientations"_s);
}

void ProgressBar::setTextAlignment(std::int32_t NewValue)
{
    m_textAlignment = NewValue;
    changed(u"TextAlignment"_s);
}

void ProgressBar::setText(const QString &NewValue)
{
    m_text = NewValue;
    changed(u"Text"_s);
}

void ProgressBar::setTextEffectColor(std::int32_t NewValue)
{
    m_textEffectColor = NewValue;
    changed(u"TextEffectColor"_s);
}

void ProgressBar::setTextEffect(std::int32_t NewValue)
{
    m_textEffect = NewValue;
    changed(u"TextEffect"_s);
}

void ProgressBar::setTextForeColor(std::int32_t NewValue)
{
    m_textForeColor = NewValue;
    changed(u"TextForeColor"_s);
}

void ProgressBar::setTextFont(const platform::FontRef &NewValue)
{
    m_textFont = NewValue;
    setFontObject(NewValue);
    changed(u"TextFont"_s);
}

void ProgressBar::setPBSCustomeColor1(std::int32_t NewValue)
{
    m_customColour1 = NewValue;
    changed(u"PBSCustomeColor1"_s);
}

void ProgressBar::setPBSCustomeColor2(std::int32_t NewValue)
{
    m_customColour2 = NewValue;
    changed(u"PBSCustomeColor2"_s);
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
                                         std::int32_t Top, std::int32_t Width,
                                         std::int32_t Height, std::int32_t TopLeftColour,
                                         std::int32_t TopRightColour,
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
