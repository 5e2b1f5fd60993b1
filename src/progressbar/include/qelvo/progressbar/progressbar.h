#pragma once

#include "qelvo/progressbar/control/usercontrol.h"
#include "qelvo/progressbar/progressbar_export.h"

#include <QColor>
#include <QString>

#include <memory>

namespace qelvo {

class ProgressBarPrivate;

// A self-drawn progress bar: ten themes of two-half gradients (or colours from the palette),
// horizontal or vertical, rounded corners, and the value, the percentage, a format or a free
// text at one of nine places with one of five effects.
//
// A bar made with `new` is ready: maximum 100, minimum 0, value 50, the gold theme, corners of
// 5 pixels, the text "Zavo ProgressBar" centred with a white shadow. Its font, enabled state,
// palette, layout direction and style sheet background are the widget's own. Setting a
// property to the value it has does nothing; a change repaints through update() and emits its
// signal. The range keeps 1 <= maximum, 0 <= minimum < maximum and
// minimum <= value <= maximum: setters move what they are given to the nearest value allowed.
// The fill is value / maximum of the bar's length (the minimum only bounds the value).
//
// Saved state and forms written for the bar before these names existed keep working: the
// container interface (UserControl) reads and writes the sixteen property-bag keys, and the
// compatibility class progressbar::ProgressBar carries the capitalised property names.
// Nothing here throws. Run on the thread that owns the widget.
class QELVO_PROGRESSBAR_EXPORT ProgressBar : public progressbar::control::UserControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressBar)

    // Declared maximum, minimum, value first: forms apply properties in declaration order, and
    // the value must land inside the range it was saved in.
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(Theme theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(
        Qt::Orientation orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)
    Q_PROPERTY(TextStyle textStyle READ textStyle WRITE setTextStyle NOTIFY textStyleChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString format READ format WRITE setFormat RESET resetFormat NOTIFY formatChanged)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
    Q_PROPERTY(TextEffect textEffect READ textEffect WRITE setTextEffect NOTIFY textEffectChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(QColor effectColor READ effectColor WRITE setEffectColor NOTIFY effectColorChanged)
    Q_PROPERTY(int cornerSize READ cornerSize WRITE setCornerSize NOTIFY cornerSizeChanged)
    Q_PROPERTY(QColor customFillColor READ customFillColor WRITE setCustomFillColor NOTIFY
                   customFillColorChanged)
    Q_PROPERTY(QColor customBackgroundColor READ customBackgroundColor WRITE
                   setCustomBackgroundColor NOTIFY customBackgroundColorChanged)

public:
    // The colours of background, fill and border. The numbers are the saved state's codes.
    enum class Theme {
        Palette = 0, // from the widget's palette: Base, Highlight, Mid; text in Text
        Gold = 1,
        Lime = 2,
        Green = 3,
        Cyan = 4,
        Blue = 5,
        Magenta = 6,
        Red = 7,
        Azure = 8,
        ClassicGreen = 9,
        Custom = 10, // derived from customFillColor and customBackgroundColor
    };
    Q_ENUM(Theme)

    // What the bar writes on itself.
    enum class TextStyle {
        NoText = 0,
        Value = 1,      // the value as a decimal number
        Percentage = 2, // 100 * value / maximum with up to 15 significant digits, then "%"
        Text = 3,       // the text property
        Format = 4,     // the format property with its placeholders filled in
    };
    Q_ENUM(TextStyle)

    // How the text is drawn: copies in effectColor (and a fixed grey for the reliefs) under the
    // text in textColor. Hidden draws no text whatever textStyle says.
    enum class TextEffect {
        Hidden = 0,
        Plain = 1,
        Raised = 2,
        Sunken = 3,
        Outline = 4,
        Shadow = 5,
    };
    Q_ENUM(TextEffect)

    explicit ProgressBar(QWidget *parent = nullptr);
    ~ProgressBar() override;

    int value() const;
    int minimum() const;
    int maximum() const;

    Theme theme() const;
    void setTheme(Theme theme);
    // Horizontal bars fill from the leading edge (the right in right-to-left layouts),
    // vertical ones from the top.
    Qt::Orientation orientation() const;
    TextStyle textStyle() const;
    void setTextStyle(TextStyle style);
    QString text() const;
    void setText(const QString &text);
    // For TextStyle::Format: %p is the whole percentage (value / maximum, rounded), %v the
    // value, %m the maximum, %% a percent sign. The default is "%p%".
    QString format() const;
    void setFormat(const QString &format);
    void resetFormat();
    // One of the nine combinations of left, horizontal centre or right with top, vertical
    // centre or bottom (Qt::AlignLeading and Qt::AlignTrailing count as left and right);
    // left and right are mirrored in right-to-left layouts. The text stays inside the border.
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    TextEffect textEffect() const;
    void setTextEffect(TextEffect effect);
    // Opaque colours; alpha is ignored and an invalid colour is no change.
    QColor textColor() const;
    void setTextColor(const QColor &colour);
    QColor effectColor() const;
    void setEffectColor(const QColor &colour);
    // The width and height of the ellipse that rounds each corner, in pixels; below 2 the
    // corners are square.
    int cornerSize() const;
    void setCornerSize(int pixels);
    QColor customFillColor() const;
    void setCustomFillColor(const QColor &colour);
    QColor customBackgroundColor() const;
    void setCustomBackgroundColor(const QColor &colour);

    // The text as drawn (empty for NoText and Hidden).
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void setValue(int value);
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    // Both bounds at once: the maximum is at least 1, the minimum is kept below it.
    void setRange(int minimum, int maximum);
    // Back to the minimum: no progress.
    void reset();
    void setOrientation(Qt::Orientation orientation);

Q_SIGNALS:
    void valueChanged(int value);
    void minimumChanged(int minimum);
    void maximumChanged(int maximum);
    void themeChanged(qelvo::ProgressBar::Theme theme);
    void orientationChanged(Qt::Orientation orientation);
    void textStyleChanged(qelvo::ProgressBar::TextStyle style);
    void textChanged(const QString &text);
    void formatChanged(const QString &format);
    void alignmentChanged(Qt::Alignment alignment);
    void textEffectChanged(qelvo::ProgressBar::TextEffect effect);
    void textColorChanged(const QColor &colour);
    void effectColorChanged(const QColor &colour);
    void cornerSizeChanged(int pixels);
    void customFillColorChanged(const QColor &colour);
    void customBackgroundColorChanged(const QColor &colour);

protected:
    void InitProperties() override;
    void ReadProperties(progressbar::control::PropertyBag &bag) override;
    bool WriteProperties(progressbar::control::PropertyBag &bag) const override;

    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class ProgressBarPrivate;
    const std::unique_ptr<ProgressBarPrivate> d;
};

} // namespace qelvo
