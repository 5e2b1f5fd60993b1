#pragma once

#include "qelvo/progressbar/progressbar.h"

#include <QFont>

#include <cstdint>

namespace progressbar {

// qelvo::ProgressBar under the names that forms and code written for it before the typed API
// use: the sixteen capitalised properties (Max, Min, Value, ... PBSCustomeColor2) with their
// int codes and 0x00BBGGRR colour values, so that a form naming this class and those
// properties loads through QUiLoader and compiles with uic as it did, and Qt Designer saves it
// back the same way.
//
// These names keep the saved state's rules: every set clamps the range as the typed setters
// do, then tells the container the property's name and repaints, even when the value is the
// one the bar already has; the typed signals still come only on a real change. New code uses
// qelvo::ProgressBar and its typed properties. Enabled is QWidget's enabled state and TextFont
// the widget's font.
class QELVO_PROGRESSBAR_EXPORT ProgressBar : public qelvo::ProgressBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressBar)

    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int RoundedValue READ RoundedValue WRITE setRoundedValue)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setBarEnabled)
    Q_PROPERTY(int Theme READ Theme WRITE setTheme)
    Q_PROPERTY(int TextStyle READ TextStyle WRITE setTextStyle)
    Q_PROPERTY(int Orientations READ Orientations WRITE setOrientations)
    Q_PROPERTY(int TextAlignment READ TextAlignment WRITE setTextAlignment)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int TextEffectColor READ TextEffectColor WRITE setTextEffectColor)
    Q_PROPERTY(int TextEffect READ TextEffect WRITE setTextEffect)
    Q_PROPERTY(int TextForeColor READ TextForeColor WRITE setTextForeColor)
    Q_PROPERTY(QFont TextFont READ TextFont WRITE setTextFont)
    Q_PROPERTY(int PBSCustomeColor1 READ PBSCustomeColor1 WRITE setPBSCustomeColor1)
    Q_PROPERTY(int PBSCustomeColor2 READ PBSCustomeColor2 WRITE setPBSCustomeColor2)

public:
    explicit ProgressBar(QWidget *parent = nullptr);
    ~ProgressBar() override;

    // The help text a property browser shows for a capitalised name; empty for Orientations
    // and for names that are not among the sixteen.
    static QString propertyDescription(const char *propertyName);

    using qelvo::ProgressBar::setTextEffect;
    using qelvo::ProgressBar::setTextStyle;
    using qelvo::ProgressBar::setTheme;

    std::int32_t Value() const;
    void setValue(std::int32_t NewValue);
    std::int32_t Max() const;
    void setMax(std::int32_t NewValue);
    std::int32_t Min() const;
    void setMin(std::int32_t NewValue);
    std::int32_t RoundedValue() const;
    void setRoundedValue(std::int32_t NewValue);
    bool Enabled() const;
    void setBarEnabled(bool NewValue);
    // 1 to 9 built-in palettes, 10 custom, 0 the palette; other codes keep the colours shown.
    std::int32_t Theme() const;
    void setTheme(std::int32_t NewValue);
    // 1 the value, 2 the percentage, 3 Text, 4 the format; other codes draw no text.
    std::int32_t TextStyle() const;
    void setTextStyle(std::int32_t NewValue);
    // 1 horizontal, 2 vertical; other codes paint no background or fill.
    std::int32_t Orientations() const;
    void setOrientations(std::int32_t NewValue);
    // 1-3 left, 4-6 centre, 7-9 right, each top, middle, bottom; other codes the top left.
    std::int32_t TextAlignment() const;
    void setTextAlignment(std::int32_t NewValue);
    QString Text() const;
    void setText(const QString &NewValue);
    std::int32_t TextEffectColor() const;
    void setTextEffectColor(std::int32_t NewValue);
    // 1 plain, 2 raised, 3 sunken, 4 outline, 5 shadow; other codes draw no text at all.
    std::int32_t TextEffect() const;
    void setTextEffect(std::int32_t NewValue);
    std::int32_t TextForeColor() const;
    void setTextForeColor(std::int32_t NewValue);
    QFont TextFont() const;
    void setTextFont(const QFont &NewValue);
    std::int32_t PBSCustomeColor1() const;
    void setPBSCustomeColor1(std::int32_t NewValue);
    std::int32_t PBSCustomeColor2() const;
    void setPBSCustomeColor2(std::int32_t NewValue);
};

} // namespace progressbar
