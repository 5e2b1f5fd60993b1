/*
 * Carries out the bar's state changes and works out its texts and size hints. The typed setters
 * turn enums, colours and alignments into integer codes and hand them to ProgressBarPrivate with
 * Notice::OnChange; the enum getters turn stored codes back and give unknown ones a defined
 * result. Most private setters go through assign, which stores, reports the key, schedules a
 * repaint and then emits the typed signal. The two bounds do this by hand, because they may have
 * to move the value first. Changes of text, text style, format and maximum also call
 * updateGeometry, since the size hint measures the displayed text.
 */
#include "qelvo/progressbar/progressbar.h"

#include "barlayout.h"
#include "colourmath.h"
#include "percenttext.h"
#include "progressbar_p.h"
#include "progressbaraccessible.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace qelvo {
namespace {

// Packs red into the low byte, green into the next and blue into the third; alpha is dropped. For
// example (255, 128, 0) gives 255 + 256 * 128 = 33023.
std::int32_t colourValueOf(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

QColor colourOf(std::int32_t value)
{
    return QColor(progressbar::GetRed(value), progressbar::GetGreen(value),
                  progressbar::GetBlue(value));
}

// Saved alignment codes 1 to 9: columns left, centre, right of rows top, middle, bottom.
Qt::Alignment alignmentOf(std::int32_t code)
{
    // Codes outside the table would index past the arrays, so they read as top left, the same as
    // code 1.
    if (code < 1 || code > 9)
        return Qt::AlignLeft | Qt::AlignTop;
    constexpr Qt::AlignmentFlag columns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    constexpr Qt::AlignmentFlag rows[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The code runs down a column before moving to the next: 6 gives column 5 / 3 = 1 and row 5 %
    // 3 = 2, centred at the bottom.
    return columns[(code - 1) / 3] | rows[(code - 1) % 3];
}

// Inverse of alignmentOf for the nine plain combinations. When several flags are set, right wins
// over centre and bottom over middle; justified text counts as centred, and a missing flag means
// left or top. Qt::AlignCenter gives 1 + 3 * 1 + 1 = 5.
std::int32_t alignmentCode(Qt::Alignment alignment)
{
    const int column = alignment & (Qt::AlignRight | Qt::AlignTrailing)    ? 2
                       : alignment & (Qt::AlignHCenter | Qt::AlignJustify) ? 1
                                                                           : 0;
    const int row = alignment & Qt::AlignBottom ? 2 : alignment & Qt::AlignVCenter ? 1 : 0;
    return 1 + 3 * column + row;
}

} // namespace

ProgressBarPrivate::ProgressBarPrivate(ProgressBar *bar)
    : q(bar)
    , text(u"Zavo ProgressBar"_s)
    , format(u"%p%"_s)
{
    // Runs while the bar's own d pointer is still being initialised, so nothing in this
    // constructor may call a getter of q that reads d.
    progressbar::loadThemeTable(loadedColours, theme, customColour1, customColour2);
}

// Common path of the simple setters. With Notice::OnChange an equal value ends the call at once;
// with another notice the key is reported and a repaint scheduled even for an equal value, but
// changed still runs only on a real difference, so typed signals are not emitted for nothing.
template <typename T, typename Changed>
void ProgressBarPrivate::assign(T &member, const T &newValue, const char16_t *key, Notice notice,
                                Changed changed)
{
    if (notice == Notice::OnChange && member == newValue)
        return;
    // Compared before the store, because afterwards the two are equal.
    const bool different = !(member == newValue);
    member = newValue;
    told(key);
    if (different)
        changed();
}

// Reports the key and schedules a repaint. update() does not paint at once, so work done after
// this call, such as reloading the colours, is still in time for the next paint.
void ProgressBarPrivate::told(const char16_t *key)
{
    q->PropertyChanged(QString::fromUtf16(key));
    q->update();
}

void ProgressBarPrivate::setValue(std::int32_t newValue, Notice notice)
{
    // Clamps to the range: with 20 to 100, a value of 150 becomes 100 and 5 becomes 20.
    newValue = std::max(std::min(newValue, maximum), minimum);
    assign(value, newValue, u"Value", notice, [this] {
        // Assistive tools are told before the signal goes out, so slots that change the value
        // again cannot get their event in ahead of this one.
        accessibleValueChanged();
        Q_EMIT q->valueChanged(value);
    });
}

void ProgressBarPrivate::setMaximum(std::int32_t newMaximum, Notice notice)
{
    newMaximum = std::max(newMaximum, 1);
    // minimum < maximum holds, so minimum + 1 cannot overflow.
    newMaximum = newMaximum > minimum ? newMaximum : minimum + 1;
    if (notice == Notice::OnChange && newMaximum == maximum)
        return;
    const std::int32_t before = maximum;
    // The new bound is stored before the value is pulled in, because setValue clamps against the
    // maximum member. Lowering 100 to 50 with value 80 makes the value 50 and emits valueChanged
    // before maximumChanged.
    maximum = newMaximum;
    if (value > maximum)
        setValue(maximum, notice);
    told(u"Max");
    if (maximum != before) {
        // The displayed text may contain the maximum or a percentage worked out from it, so its
        // length can change.
        q->updateGeometry();
        Q_EMIT q->maximumChanged(maximum);
    }
}

void ProgressBarPrivate::setMinimum(std::int32_t newMinimum, Notice notice)
{
    // The maximum is at least 1, so maximum - 1 is never negative and the lower limit of 0 does
    // not break minimum < maximum. With a maximum of 100, a request for 150 gives 99.
    newMinimum = std::max(std::min(newMinimum, maximum - 1), 0);
    if (notice == Notice::OnChange && newMinimum == minimum)
        return;
    const std::int32_t before = minimum;
    minimum = newMinimum;
    if (value < minimum)
        setValue(minimum, notice);
    told(u"Min");
    if (minimum != before)
        Q_EMIT q->minimumChanged(minimum);
}

void ProgressBarPrivate::setRange(std::int32_t newMinimum, std::int32_t newMaximum)
{
    // The maximum first when it grows, so that a minimum above the old maximum fits.
    newMaximum = std::max(newMaximum, 1);
    // Each setter clamps against the other bound's current value, so the order decides the result.
    // From 0..100 to 200..300 the maximum must go first, or the minimum would stop at 99.
    if (newMaximum > minimum) {
        setMaximum(newMaximum, Notice::OnChange);
        setMinimum(newMinimum, Notice::OnChange);
    } else {
        // The new maximum does not exceed the old minimum, so the minimum has to come down first.
        // From 200..300 to 0..100, setting the maximum first would leave it at 201.
        setMinimum(std::min(newMinimum, newMaximum - 1), Notice::OnChange);
        setMaximum(newMaximum, Notice::OnChange);
    }
}

void ProgressBarPrivate::setRoundedValue(std::int32_t newValue, Notice notice)
{
    assign(roundedValue, newValue, u"RoundedValue", notice,
           [this] { Q_EMIT q->cornerSizeChanged(roundedValue); });
}

void ProgressBarPrivate::setTheme(std::int32_t code, Notice notice)
{
    assign(theme, code, u"Theme", notice, [this] {
        // Reloaded before the signal, so theme() already knows whether the code could be loaded
        // when slots are called.
        reloadColours();
        Q_EMIT q->themeChanged(q->theme());
    });
}

void ProgressBarPrivate::setTextStyle(std::int32_t code, Notice notice)
{
    assign(textStyle, code, u"TextStyle", notice, [this] {
        q->updateGeometry();
        Q_EMIT q->textStyleChanged(q->textStyle());
    });
}

void ProgressBarPrivate::setOrientation(std::int32_t code, Notice notice)
{
    // Codes other than 2 all read as horizontal, so a change from 1 to 3 stores and reports the
    // code but swaps no policy and emits no signal.
    const Qt::Orientation before = q->orientation();
    assign(orientation, code, u"Orientations", notice, [this, before] {
        const Qt::Orientation now = q->orientation();
        if (now == before)
            return;
        // The policy follows the orientation unless the bar's user chose one, as QProgressBar's.
        if (!q->testAttribute(Qt::WA_WState_OwnSizePolicy)) {
            QSizePolicy policy = q->sizePolicy();
            policy.transpose();
            q->setSizePolicy(policy);
            // setSizePolicy marks the policy as the user's own; without clearing the mark, the
            // next change of orientation would no longer transpose it.
            q->setAttribute(Qt::WA_WState_OwnSizePolicy, false);
        }
        q->updateGeometry();
        Q_EMIT q->orientationChanged(now);
    });
}

void ProgressBarPrivate::setTextAlignment(std::int32_t code, Notice notice)
{
    assign(textAlignment, code, u"TextAlignment", notice,
           [this] { Q_EMIT q->alignmentChanged(q->alignment()); });
}

void ProgressBarPrivate::setText(const QString &newText, Notice notice)
{
    assign(text, newText, u"Text", notice, [this] {
        q->updateGeometry();
        Q_EMIT q->textChanged(text);
    });
}

void ProgressBarPrivate::setTextEffect(std::int32_t code, Notice notice)
{
    assign(textEffect, code, u"TextEffect", notice,
           [this] { Q_EMIT q->textEffectChanged(q->textEffect()); });
}

void ProgressBarPrivate::setTextForeColor(std::int32_t colour, Notice notice)
{
    assign(textForeColor, colour, u"TextForeColor", notice,
           [this] { Q_EMIT q->textColorChanged(q->textColor()); });
}

void ProgressBarPrivate::setTextEffectColor(std::int32_t colour, Notice notice)
{
    assign(textEffectColor, colour, u"TextEffectColor", notice,
           [this] { Q_EMIT q->effectColorChanged(q->effectColor()); });
}

void ProgressBarPrivate::setCustomColour1(std::int32_t colour, Notice notice)
{
    assign(customColour1, colour, u"PBSCustomeColor1", notice, [this] {
        reloadColours();
        Q_EMIT q->customFillColorChanged(q->customFillColor());
    });
}

void ProgressBarPrivate::setCustomColour2(std::int32_t colour, Notice notice)
{
    assign(customColour2, colour, u"PBSCustomeColor2", notice, [this] {
        reloadColours();
        Q_EMIT q->customBackgroundColorChanged(q->customBackgroundColor());
    });
}

// The enabled state lives in the widget and not in a member here, so there is no comparison: the
// key is reported on each call, even if nothing changed.
void ProgressBarPrivate::setEnabledByName(bool enabled)
{
    q->setEnabled(enabled);
    told(u"Enabled");
}

void ProgressBarPrivate::setFontByName(const QFont &font)
{
    q->setFont(font);
    told(u"TextFont");
}

// Loads into a copy and takes it over only on success, so a failed or partial load leaves the
// shown colours and loadedTheme as they were.
void ProgressBarPrivate::reloadColours()
{
    progressbar::ThemeTable loaded = loadedColours;
    try {
        if (progressbar::loadThemeTable(loaded, theme, customColour1, customColour2)) {
            loadedColours = loaded;
            loadedTheme = theme;
        }
    } catch (const std::exception &) {
        // A custom colour whose shift leaves the 32-bit range keeps the colours shown before.
    }
}

void ProgressBarPrivate::accessibleValueChanged()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(q, value);
    QAccessible::updateAccessibility(&event);
}

// Expands the format in one pass, so inserted text is not scanned again and "%%p" gives "%p". With
// value 1 and maximum 3, "%v of %m: %p%" gives "1 of 3: 33%".
QString ProgressBarPrivate::formattedText() const
{
    const auto percent = progressbar::percentOf(value, maximum);
    QString result;
    result.reserve(format.size() + 8);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A percent sign at the very end has no placeholder letter and is kept, which is how the
        // default "%p%" gets its sign.
        if (c != u'%' || i + 1 == format.size()) {
            result += c;
            continue;
        }
        switch (format.at(++i).unicode()) {
        case u'p':
            // Whole percent, rounded half to even like every conversion of the bar.
            result += QString::number(std::nearbyint(percent.value_or(0.0)), 'f', 0);
            break;
        case u'v':
            result += QString::number(value);
            break;
        case u'm':
            result += QString::number(maximum);
            break;
        case u'%':
            result += u'%';
            break;
        default:
            // Unknown placeholders are copied with their percent sign, so "%x" stays "%x".
            result += c;
            result += format.at(i);
            break;
        }
    }
    return result;
}

QString ProgressBarPrivate::displayedText() const
{
    // The effect is checked first: a code outside 1 to 5 hides the text whatever the style.
    if (textEffect < 1 || textEffect > 5)
        return {};
    switch (textStyle) {
    case 1:
        return QString::number(value);
    case 2:
        return progressbar::percentText(progressbar::percentOf(value, maximum), q->locale()) + u'%';
    case 3:
        return text;
    case 4:
        return formattedText();
    default:
        return {};
    }
}

// ProgressBar: the typed surface.

ProgressBar::ProgressBar(QWidget *parent)
    : progressbar::control::UserControl(parent)
    , d(std::make_unique<ProgressBarPrivate>(this))
{
    progressbar::installAccessibleFactory();
    // Long along the bar and fixed across it, for the horizontal start. Clearing the mark that
    // setSizePolicy leaves lets a later change of orientation transpose this default.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
}

// Defined here, where ProgressBarPrivate is complete; the public header only declares it, and
// unique_ptr needs the full type to delete it.
ProgressBar::~ProgressBar() = default;

int ProgressBar::value() const
{
    return d->value;
}

int ProgressBar::minimum() const
{
    return d->minimum;
}

int ProgressBar::maximum() const
{
    return d->maximum;
}

void ProgressBar::setValue(int value)
{
    d->setValue(value, Notice::OnChange);
}

void ProgressBar::setMinimum(int minimum)
{
    d->setMinimum(minimum, Notice::OnChange);
}

void ProgressBar::setMaximum(int maximum)
{
    d->setMaximum(maximum, Notice::OnChange);
}

void ProgressBar::setRange(int minimum, int maximum)
{
    d->setRange(minimum, maximum);
}

void ProgressBar::reset()
{
    d->setValue(d->minimum, Notice::OnChange);
}

ProgressBar::Theme ProgressBar::theme() const
{
    // A stored code outside 0 to 10 has no enumerator, so the last theme whose colours were loaded
    // is returned instead.
    const std::int32_t code = d->theme >= 0 && d->theme <= 10 ? d->theme : d->loadedTheme;
    return static_cast<Theme>(code);
}

void ProgressBar::setTheme(Theme theme)
{
    d->setTheme(static_cast<std::int32_t>(theme), Notice::OnChange);
}

Qt::Orientation ProgressBar::orientation() const
{
    return d->orientation == 2 ? Qt::Vertical : Qt::Horizontal;
}

void ProgressBar::setOrientation(Qt::Orientation orientation)
{
    d->setOrientation(orientation == Qt::Vertical ? 2 : 1, Notice::OnChange);
}

ProgressBar::TextStyle ProgressBar::textStyle() const
{
    return d->textStyle >= 0 && d->textStyle <= 4 ? static_cast<TextStyle>(d->textStyle)
                                                  : TextStyle::NoText;
}

void ProgressBar::setTextStyle(TextStyle style)
{
    d->setTextStyle(static_cast<std::int32_t>(style), Notice::OnChange);
}

QString ProgressBar::text() const
{
    return d->text;
}

void ProgressBar::setText(const QString &text)
{
    d->setText(text, Notice::OnChange);
}

QString ProgressBar::format() const
{
    return d->format;
}

void ProgressBar::setFormat(const QString &format)
{
    if (d->format == format)
        return;
    // The format does not pass through assign, so no key is reported to PropertyChanged; the
    // repaint and geometry update are therefore requested here.
    d->format = format;
    updateGeometry();
    update();
    Q_EMIT formatChanged(d->format);
}

void ProgressBar::resetFormat()
{
    setFormat(u"%p%"_s);
}

Qt::Alignment ProgressBar::alignment() const
{
    return alignmentOf(d->textAlignment);
}

void ProgressBar::setAlignment(Qt::Alignment alignment)
{
    d->setTextAlignment(alignmentCode(alignment), Notice::OnChange);
}

ProgressBar::TextEffect ProgressBar::textEffect() const
{
    return d->textEffect >= 1 && d->textEffect <= 5 ? static_cast<TextEffect>(d->textEffect)
                                                    : TextEffect::Hidden;
}

void ProgressBar::setTextEffect(TextEffect effect)
{
    d->setTextEffect(static_cast<std::int32_t>(effect), Notice::OnChange);
}

QColor ProgressBar::textColor() const
{
    return colourOf(d->textForeColor);
}

void ProgressBar::setTextColor(const QColor &colour)
{
    // An invalid QColor has zero components and would otherwise be stored as black.
    if (colour.isValid())
        d->setTextForeColor(colourValueOf(colour.toRgb()), Notice::OnChange);
}

QColor ProgressBar::effectColor() const
{
    return colourOf(d->textEffectColor);
}

void ProgressBar::setEffectColor(const QColor &colour)
{
    if (colour.isValid())
        d->setTextEffectColor(colourValueOf(colour.toRgb()), Notice::OnChange);
}

int ProgressBar::cornerSize() const
{
    return d->roundedValue;
}

void ProgressBar::setCornerSize(int pixels)
{
    d->setRoundedValue(pixels, Notice::OnChange);
}

QColor ProgressBar::customFillColor() const
{
    return colourOf(d->customColour1);
}

void ProgressBar::setCustomFillColor(const QColor &colour)
{
    if (colour.isValid())
        d->setCustomColour1(colourValueOf(colour.toRgb()), Notice::OnChange);
}

QColor ProgressBar::customBackgroundColor() const
{
    return colourOf(d->customColour2);
}

void ProgressBar::setCustomBackgroundColor(const QColor &colour)
{
    if (colour.isValid())
        d->setCustomColour2(colourValueOf(colour.toRgb()), Notice::OnChange);
}

QString ProgressBar::displayedText() const
{
    return d->displayedText();
}

QSize ProgressBar::sizeHint() const
{
    // Polishing applies the style's font first; measuring before it could use the wrong metrics.
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    // The set-up size of 295 x 20 at the usual 9-point font, growing with the font, and long
    // enough for the text with a thickness of room at each end.
    const int thickness = std::max(20, metrics.height() + 4);
    // Multiplying before dividing keeps the 14.75 ratio: 20 * 59 / 4 is 295, while 59 / 4 alone
    // would be cut to 14 and give 280.
    const int length =
        std::max(thickness * 59 / 4, metrics.horizontalAdvance(displayedText()) + 2 * thickness);
    return orientation() == Qt::Horizontal ? QSize(length, thickness) : QSize(thickness, length);
}

QSize ProgressBar::minimumSizeHint() const
{
    ensurePolished();
    // The text is left out here, so a long one cannot stop a layout from shrinking the bar. A font
    // height of 16 gives 18, thus 36 x 18 when horizontal.
    const int thickness = std::max(8, fontMetrics().height() + 2);
    return orientation() == Qt::Horizontal ? QSize(2 * thickness, thickness)
                                           : QSize(thickness, 2 * thickness);
}

void ProgressBar::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Font and style affect the metrics behind both size hints; the events below only ask for
        // a repaint.
        updateGeometry();
        update();
        break;
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::LocaleChange:
        update();
        break;
    default:
        break;
    }
    UserControl::changeEvent(event);
}

void ProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The event's region is not used: paint gets a painter on the whole widget for each event.
    QPainter painter(this);
    d->paint(painter);
}

} // namespace qelvo
