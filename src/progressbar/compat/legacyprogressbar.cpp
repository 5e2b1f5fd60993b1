/*
 * Maps the capitalised property names onto the ProgressBarPrivate object that the base class also
 * uses, so no second copy of a property is kept here. Getters read its fields and setters call its
 * setters, nearly all with Notice::Always. Enabled and TextFont differ: they are read from the
 * widget itself and written through calls that take no Notice.
 */
#include "progressbar/progressbar.h"

#include "../progressbar_p.h"
#include "../propertytable.h"

using qelvo::Notice;
using qelvo::ProgressBarPrivate;

namespace progressbar {

ProgressBar::ProgressBar(QWidget *parent)
    : qelvo::ProgressBar(parent)
{
}

ProgressBar::~ProgressBar() = default;

QString ProgressBar::propertyDescription(const char *propertyName)
{
    // An unknown name gives a null pointer and so an empty string. The help text must end in a
    // zero unit, because fromUtf16 gets no length.
    const qelvo::progressbar::PropertyInfo *info =
        qelvo::progressbar::findProperty(QLatin1StringView(propertyName));
    return info ? QString::fromUtf16(info->help) : QString();
}

std::int32_t ProgressBar::Value() const
{
    return ProgressBarPrivate::get(this)->value;
}

void ProgressBar::setValue(std::int32_t NewValue)
{
    // Notice::Always is what makes setting an unchanged value still notify the container and
    // repaint.
    ProgressBarPrivate::get(this)->setValue(NewValue, Notice::Always);
}

std::int32_t ProgressBar::Max() const
{
    return ProgressBarPrivate::get(this)->maximum;
}

void ProgressBar::setMax(std::int32_t NewValue)
{
    // The number is passed on unchecked; keeping the range consistent is left to the private
    // setter.
    ProgressBarPrivate::get(this)->setMaximum(NewValue, Notice::Always);
}

std::int32_t ProgressBar::Min() const
{
    return ProgressBarPrivate::get(this)->minimum;
}

void ProgressBar::setMin(std::int32_t NewValue)
{
    ProgressBarPrivate::get(this)->setMinimum(NewValue, Notice::Always);
}

std::int32_t ProgressBar::RoundedValue() const
{
    return ProgressBarPrivate::get(this)->roundedValue;
}

void ProgressBar::setRoundedValue(std::int32_t NewValue)
{
    ProgressBarPrivate::get(this)->setRoundedValue(NewValue, Notice::Always);
}

bool ProgressBar::Enabled() const
{
    // Qt sets this attribute when the widget itself is disabled, not when only its parent is.
    // Reading isEnabled() instead would report a parent's state as this bar's own, and a saved
    // form would keep it.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void ProgressBar::setBarEnabled(bool NewValue)
{
    // A method called setEnabled here would hide QWidget's slot of that name.
    ProgressBarPrivate::get(this)->setEnabledByName(NewValue);
}

std::int32_t ProgressBar::Theme() const
{
    return ProgressBarPrivate::get(this)->theme;
}

void ProgressBar::setTheme(std::int32_t NewValue)
{
    // An int argument lands here, while the class's using declarations keep the base overloads
    // callable. Without them this name would hide those; setTextStyle and setTextEffect depend on
    // the same arrangement.
    ProgressBarPrivate::get(this)->setTheme(NewValue, Notice::Always);
}

std::int32_t ProgressBar::TextStyle() const
{
    return ProgressBarPrivate::get(this)->textStyle;
}

void ProgressBar::setTextStyle(std::int32_t NewValue)
{
    ProgressBarPrivate::get(this)->setTextStyle(NewValue, Notice::Always);
}

std::int32_t ProgressBar::Orientations() const
{
    return ProgressBarPrivate::get(this)->orientation;
}

void ProgressBar::setOrientations(std::int32_t NewValue)
{
    ProgressBarPrivate::get(this)->setOrientation(NewValue, Notice::Always);
}

std::int32_t ProgressBar::TextAlignment() const
{
    return ProgressBarPrivate::get(this)->textAlignment;
}

void ProgressBar::setTextAlignment(std::int32_t NewValue)
{
    // The numbering is the one textOrigin splits into column and row: 8 is right, middle.
    ProgressBarPrivate::get(this)->setTextAlignment(NewValue, Notice::Always);
}

QString ProgressBar::Text() const
{
    return ProgressBarPrivate::get(this)->text;
}

void ProgressBar::setText(const QString &NewValue)
{
    ProgressBarPrivate::get(this)->setText(NewValue, Notice::Always);
}

std::int32_t ProgressBar::TextEffectColor() const
{
    return ProgressBarPrivate::get(this)->textEffectColor;
}

void ProgressBar::setTextEffectColor(std::int32_t NewValue)
{
    // Red is in the low byte, so 0x000000FF is red here, whereas a QRgb would read it as blue.
    ProgressBarPrivate::get(this)->setTextEffectColor(NewValue, Notice::Always);
}

std::int32_t ProgressBar::TextEffect() const
{
    return ProgressBarPrivate::get(this)->textEffect;
}

void ProgressBar::setTextEffect(std::int32_t NewValue)
{
    ProgressBarPrivate::get(this)->setTextEffect(NewValue, Notice::Always);
}

std::int32_t ProgressBar::TextForeColor() const
{
    return ProgressBarPrivate::get(this)->textForeColor;
}

void ProgressBar::setTextForeColor(std::int32_t NewValue)
{
    ProgressBarPrivate::get(this)->setTextForeColor(NewValue, Notice::Always);
}

QFont ProgressBar::TextFont() const
{
    // This is the resolved font, including whatever the widget inherits from its parent or the
    // application.
    return font();
}

void ProgressBar::setTextFont(const QFont &NewValue)
{
    ProgressBarPrivate::get(this)->setFontByName(NewValue);
}

std::int32_t ProgressBar::PBSCustomeColor1() const
{
    // The spelling is part of the saved form format: changing it would stop existing forms from
    // setting this colour.
    return ProgressBarPrivate::get(this)->customColour1;
}

void ProgressBar::setPBSCustomeColor1(std::int32_t NewValue)
{
    ProgressBarPrivate::get(this)->setCustomColour1(NewValue, Notice::Always);
}

std::int32_t ProgressBar::PBSCustomeColor2() const
{
    return ProgressBarPrivate::get(this)->customColour2;
}

void ProgressBar::setPBSCustomeColor2(std::int32_t NewValue)
{
    // Separate from the first colour, so a form that sets both notifies the container twice.
    ProgressBarPrivate::get(this)->setCustomColour2(NewValue, Notice::Always);
}

} // namespace progressbar
