#pragma once

#include "platform/control/devicecontext.h"
#include "platform/control/stdfont.h"
#include "platform/control/usercontrol.h"
#include "progressbar/themecolors.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <exception>
#include <set>
#include <string>

namespace platform {
class PropertyBag;
}

namespace progressbar {

// A self-drawn progress bar: ten themes of two-half gradients, horizontal or vertical, rounded
// corners, a greyed look when Enabled is false, and the value, the percentage or a free text
// at one of nine positions with one of five effects.
//
// Every setter accepts any value (the range ones clamp, the rest store as given), then tells
// the container the property's name and redraws at once; there is no change detection and no
// batching. The container drives set-up with InitProperties or ReadProperties, saving with
// WriteProperties, and every resize redraws. Colours are colour values (0x00BBGGRR); sizes
// and positions are surface pixels. Run on the thread that owns the widget.
class ProgressBar final : public platform::UserControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressBar)

    // Declared in the order a form or a restore must apply them: Max, Min, then Value, so that
    // Value lands inside the range it was saved in; the rest in the order of the interface.
    // Colour properties are int colour values; propertytable.h says what each one is. Each
    // NOTIFY signal follows the container's notice and the redraw, and only when the value
    // really changed (a clamped set that leaves the value as it was emits nothing).
    Q_PROPERTY(int Max READ Max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(int Min READ Min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(int Value READ Value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int RoundedValue READ RoundedValue WRITE setRoundedValue NOTIFY roundedValueChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setBarEnabled NOTIFY barEnabledChanged)
    Q_PROPERTY(int Theme READ Theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(int TextStyle READ TextStyle WRITE setTextStyle NOTIFY textStyleChanged)
    Q_PROPERTY(int Orientations READ Orientations WRITE setOrientations NOTIFY orientationsChanged)
    Q_PROPERTY(
        int TextAlignment READ TextAlignment WRITE setTextAlignment NOTIFY textAlignmentChanged)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int TextEffectColor READ TextEffectColor WRITE setTextEffectColor NOTIFY
                   textEffectColorChanged)
    Q_PROPERTY(int TextEffect READ TextEffect WRITE setTextEffect NOTIFY textEffectChanged)
    Q_PROPERTY(
        int TextForeColor READ TextForeColor WRITE setTextForeColor NOTIFY textForeColorChanged)
    // A QFont view of the shared font object; writing it installs a new object (see setTextFont).
    Q_PROPERTY(
        QFont TextFont READ textFontAsQFont WRITE setTextFontFromQFont NOTIFY textFontChanged)
    Q_PROPERTY(int PBSCustomeColor1 READ PBSCustomeColor1 WRITE setPBSCustomeColor1 NOTIFY
                   pbsCustomeColor1Changed)
    Q_PROPERTY(int PBSCustomeColor2 READ PBSCustomeColor2 WRITE setPBSCustomeColor2 NOTIFY
                   pbsCustomeColor2Changed)

public:
    // Starts at the designer's default size, 295 x 20 pixels, with every property 0, false,
    // empty or no font until the container's set-up call; nothing is drawn before that.
    explicit ProgressBar(QWidget *parent = nullptr);
    ~ProgressBar() override;

    QSize sizeHint() const override { return {295, 20}; }

    // The help text of a property for property browsers (from propertytable.h); empty for none
    // (Orientations) and for names that are no property of the bar.
    static QString propertyDescription(const char *propertyName);

    // Range: once Max has been set, 1 <= Max, 0 <= Min < Max and Min <= Value <= Max hold
    // after every call. The fill is Value / Max of the length; Min only bounds Value.
    std::int32_t Value() const { return m_value; }
    // Clamped to Max, then to Min.
    void setValue(std::int32_t NewValue);
    std::int32_t Max() const { return m_max; }
    // Below 1 becomes 1; at or below Min becomes Min + 1; a Value above the new Max is moved
    // down through setValue first (so "Value" is notified before "Max").
    void setMax(std::int32_t NewValue);
    std::int32_t Min() const { return m_min; }
    // At or above Max becomes Max - 1, then negative becomes 0; a Value below the new Min is
    // moved up through setValue first ("Value" before "Min").
    void setMin(std::int32_t NewValue);

    // Width and height of the corner ellipse of the window region and border, in pixels.
    std::int32_t RoundedValue() const { return m_roundedValue; }
    void setRoundedValue(std::int32_t NewValue);
    // Drawn in colour (true) or greyed (false); the widget itself stays enabled.
    bool Enabled() const { return m_enabled; }
    void setBarEnabled(bool NewValue);
    // 1 to 9 built-in palettes, 10 custom; other values keep the colours last loaded.
    std::int32_t Theme() const { return m_theme; }
    void setTheme(std::int32_t NewValue);
    // 1 the value, 2 the percentage, 3 Text; other values draw no text.
    std::int32_t TextStyle() const { return m_textStyle; }
    void setTextStyle(std::int32_t NewValue);
    // 1 horizontal, 2 vertical (filled from the top); other values paint no background or fill.
    std::int32_t Orientations() const { return m_orientations; }
    void setOrientations(std::int32_t NewValue);
    // 1-3 left, 4-6 centre, 7-9 right edge, each top, middle, bottom; others the origin.
    std::int32_t TextAlignment() const { return m_textAlignment; }
    void setTextAlignment(std::int32_t NewValue);
    QString Text() const { return m_text; }
    void setText(const QString &NewValue);
    std::int32_t TextEffectColor() const { return m_textEffectColor; }
    void setTextEffectColor(std::int32_t NewValue);
    // 1 plain, 2 raised, 3 sunken, 4 outline, 5 shadow; other values draw no text at all.
    std::int32_t TextEffect() const { return m_textEffect; }
    void setTextEffect(std::int32_t NewValue);
    std::int32_t TextForeColor() const { return m_textForeColor; }
    void setTextForeColor(std::int32_t NewValue);
    // The shared font object, also the surface's font: changing an attribute of it changes the
    // text at the next redraw (nothing is redrawn or notified by the change itself).
    platform::FontRef TextFont() const { return m_textFont; }
    void setTextFont(const platform::FontRef &NewValue);
    std::int32_t PBSCustomeColor1() const { return m_customColour1; }
    void setPBSCustomeColor1(std::int32_t NewValue);
    std::int32_t PBSCustomeColor2() const { return m_customColour2; }
    void setPBSCustomeColor2(std::int32_t NewValue);

    QFont textFontAsQFont() const;
    void setTextFontFromQFont(const QFont &font);

    // The working palette as the last redraw left it (greyed when disabled).
    const ThemeTable &ThemeColors() const { return m_themeColors; }
    // How many redraws ran since construction; lets hosts and tests see that a change was drawn.
    std::uint64_t redrawCount() const { return m_redrawCount; }

    // Gradient painters for hosts, on any device context (see gradients.h): a rectangle with
    // four corner colours, and a two-colour linear gradient whose Width and Height are the
    // exclusive right and bottom edges. Errors (RangeError, OverflowError) reach the caller.
    void DrawGradientFourColour(platform::DeviceContext ObjectHDC, std::int32_t Left,
                                std::int32_t Top, std::int32_t Width, std::int32_t Height,
                                std::int32_t TopLeftColour, std::int32_t TopRightColour,
                                std::int32_t BottomLeftColour, std::int32_t BottomRightColour);
    void GradientTwoColour(platform::DeviceContext hDC, std::int32_t Direction,
                           std::int32_t StartColor, std::int32_t EndColor, std::int32_t Left,
                           std::int32_t Top, std::int32_t Width, std::int32_t Height);

    // Lifecycle handlers (see platform::Container).
    void InitProperties() override;
    void ReadProperties(platform::PropertyBag &bag) override;
    // Writes every key with its default; the first failing write ends the save and propagates.
    void WriteProperties(platform::PropertyBag &bag) override;
    void Resize() override;

Q_SIGNALS:
    void valueChanged(int Value);
    void maxChanged(int Max);
    void minChanged(int Min);
    void roundedValueChanged(int RoundedValue);
    void barEnabledChanged(bool Enabled);
    void themeChanged(int Theme);
    void textStyleChanged(int TextStyle);
    void orientationsChanged(int Orientations);
    void textAlignmentChanged(int TextAlignment);
    void textChanged(const QString &Text);
    void textEffectColorChanged(int TextEffectColor);
    void textEffectChanged(int TextEffect);
    void textForeColorChanged(int TextForeColor);
    void textFontChanged(const QFont &TextFont);
    void pbsCustomeColor1Changed(int PBSCustomeColor1);
    void pbsCustomeColor2Changed(int PBSCustomeColor2);

private:
    // Notifies the container of `name`, then redraws.
    void changed(const QString &name);
    // Stores `value` in `member`, notifies the container of `name` and redraws, then emits
    // `signal` when the stored value differs from the one before.
    template <typename T, typename Signal>
    void assign(T &member, T value, const QString &name, Signal signal);
    // Logs a failed redraw step through lcProgressBar, the first time it fails only.
    void reportStepFailure(const char *stepName, const std::exception &error);
    void Redraw();
    void LoadThemeColors();
    void DrawBarText(const QString &text, std::int32_t alignment);

    std::int32_t m_textStyle = 0;
    std::int32_t m_theme = 0;
    std::int32_t m_orientations = 0;
    QString m_text;
    std::int32_t m_textForeColor = 0;
    std::int32_t m_textAlignment = 0;
    platform::FontRef m_textFont;
    std::int32_t m_textEffectColor = 0;
    std::int32_t m_textEffect = 0;
    std::int32_t m_roundedValue = 0;
    std::int32_t m_min = 0;
    std::int32_t m_value = 0;
    std::int32_t m_max = 0;
    bool m_enabled = false;
    ThemeTable m_themeColors{};
    std::int32_t m_customColour1 = 0;
    std::int32_t m_customColour2 = 0;
    std::uint64_t m_redrawCount = 0;
    std::set<std::string> m_reportedFailures;
};

} // namespace progressbar
