#pragma once

#include "qelvo/progressbar/progressbar.h"
#include "themecolors.h"

#include <QFont>
#include <QStaticText>

#include <cstdint>

namespace qelvo {

// Which surface a change comes from. The typed API follows Qt: a value equal to the current one
// is no change. The saved state's names (the property bag, the compatibility class) keep their
// own rule: every set tells the container the property's name and repaints, changed or not.
enum class Notice { OnChange, Always };

// The bar's state, kept as the saved state's codes (the typed getters translate), and its text
// laid out for painting.
class ProgressBarPrivate
{
public:
    explicit ProgressBarPrivate(ProgressBar *bar);

    static ProgressBarPrivate *get(ProgressBar *bar) { return bar->d.get(); }
    static const ProgressBarPrivate *get(const ProgressBar *bar) { return bar->d.get(); }

    // The range setters: clamped into 1 <= maximum, 0 <= minimum < maximum, then the value
    // moved into the range through setValue (so "Value" is told before "Max" or "Min").
    void setValue(std::int32_t value, Notice notice);
    void setMaximum(std::int32_t maximum, Notice notice);
    void setMinimum(std::int32_t minimum, Notice notice);
    void setRange(std::int32_t minimum, std::int32_t maximum);

    void setRoundedValue(std::int32_t value, Notice notice);
    void setTheme(std::int32_t code, Notice notice);
    void setTextStyle(std::int32_t code, Notice notice);
    void setOrientation(std::int32_t code, Notice notice);
    void setTextAlignment(std::int32_t code, Notice notice);
    void setText(const QString &text, Notice notice);
    void setTextEffect(std::int32_t code, Notice notice);
    void setTextForeColor(std::int32_t colour, Notice notice);
    void setTextEffectColor(std::int32_t colour, Notice notice);
    void setCustomColour1(std::int32_t colour, Notice notice);
    void setCustomColour2(std::int32_t colour, Notice notice);
    // The two saved-state properties that are the widget's own (enabled, font): always told.
    void setEnabledByName(bool enabled);
    void setFontByName(const QFont &font);

    QString displayedText() const;
    QString formattedText() const;
    // The theme table as it is drawn: the palette's for Theme::Palette, else the one last
    // loaded; greyed when the widget is disabled.
    progressbar::ThemeTable drawnColours() const;
    std::int32_t drawnTextColour() const;
    std::int32_t drawnEffectColour() const;

    void paint(QPainter &painter);

    ProgressBar *const q;

    std::int32_t maximum = 100;
    std::int32_t minimum = 0;
    std::int32_t value = 50;
    std::int32_t roundedValue = 5;
    std::int32_t theme = 1;
    std::int32_t textStyle = 3;
    std::int32_t orientation = 1;
    std::int32_t textAlignment = 5;
    std::int32_t textEffect = 5;
    std::int32_t textForeColor = 0x00000000;
    std::int32_t textEffectColor = 0x00FFFFFF;
    std::int32_t customColour1 = 0;
    std::int32_t customColour2 = 0;
    QString text;
    QString format;
    // Loaded by the themes 1 to 10; any other code keeps it (and the theme it came from).
    progressbar::ThemeTable loadedColours{};
    std::int32_t loadedTheme = 1;

private:
    // Stores `value`, and unless it is no change on the typed surface, tells the container
    // `key`, repaints and, when the value really changed, calls `changed`.
    template <typename T, typename Changed>
    void assign(T &member, const T &value, const char16_t *key, Notice notice, Changed changed);
    void told(const char16_t *key);
    void reloadColours();
    void accessibleValueChanged();

    // The text laid out once for its font, with its size in widget pixels.
    QStaticText m_laidOut;
    QFont m_laidOutFont;
    double m_laidOutRatio = 0;
    QSizeF m_laidOutSize;
};

} // namespace qelvo
