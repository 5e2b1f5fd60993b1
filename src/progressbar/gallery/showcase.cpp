/*
 * Builds two pages of sample bars. Every bar comes from newBar, which fixes its size, object name
 * and custom colours; the page loops then turn their counters into theme, value, alignment and
 * grid cell by arithmetic, so changing a loop's bounds or an enumerator's number changes what is
 * shown where. Each page is returned without a parent, so the caller must take ownership; the
 * widgets inside belong to the page.
 */
#include "showcase.h"

#include "qelvo/progressbar/progressbar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMetaEnum>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using qelvo::ProgressBar;

namespace gallery {
namespace {

ProgressBar *newBar(QWidget *parent, QSize size, const QString &name)
{
    auto *bar = new ProgressBar(parent);
    bar->setObjectName(name);
    bar->setFixedSize(size);
    // The custom theme: an orange fill over a light grey background.
    bar->setCustomFillColor(QColor(230, 90, 20));
    bar->setCustomBackgroundColor(QColor(200, 200, 210));
    return bar;
}

QString enumName(ProgressBar::Theme theme)
{
    // valueToKey gives null for a number with no enumerator, which leaves the label empty.
    return QString::fromLatin1(QMetaEnum::fromType<ProgressBar::Theme>().valueToKey(int(theme)));
}

} // namespace

QWidget *makeThemesPage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(16);
    const QStringList headers = {u"Theme"_s, u"Horizontal"_s, u"Horizontal, disabled"_s,
                                 u"Vertical"_s, u"Vertical, disabled"_s};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(new QLabel(u"<b>"_s + headers[c] + u"</b>"_s, page), 0, c);
    for (int code = 0; code <= 10; ++code) {
        const auto theme = static_cast<ProgressBar::Theme>(code);
        const int row = code + 1;
        grid->addWidget(new QLabel(enumName(theme), page), row, 0);
        for (int variant = 0; variant < 4; ++variant) {
            // Variants 0 and 1 are horizontal, 2 and 3 vertical, and the even ones are enabled,
            // which matches the header order. Code 3 with variant 2 is an enabled vertical bar in
            // row 4, column 3, named Theme3_2, with value 20 + 21 = 41.
            const bool vertical = variant >= 2;
            ProgressBar *bar = newBar(page, vertical ? QSize(22, 56) : QSize(220, 22),
                                      u"Theme%1_%2"_s.arg(code).arg(variant));
            bar->setTheme(theme);
            bar->setValue(20 + code * 7);
            bar->setEnabled(variant % 2 == 0);
            if (vertical) {
                bar->setOrientation(Qt::Vertical);
                bar->setTextStyle(ProgressBar::TextStyle::NoText);
            } else {
                bar->setTextStyle(ProgressBar::TextStyle::Format);
            }
            grid->addWidget(bar, row, 1 + variant, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    // Row 12 and column 5 lie just past the last used ones and take up the spare space, keeping
    // the bars packed at the top left.
    grid->setRowStretch(12, 1);
    grid->setColumnStretch(5, 1);
    return page;
}

QWidget *makeTextPage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);

    auto *effects = new QGroupBox(u"Text effects"_s, page);
    auto *effectsLayout = new QVBoxLayout(effects);
    const QMetaEnum effectNames = QMetaEnum::fromType<ProgressBar::TextEffect>();
    for (int code = 1; code <= 5; ++code) {
        const auto effect = static_cast<ProgressBar::TextEffect>(code);
        const bool outline = effect == ProgressBar::TextEffect::Outline;
        ProgressBar *bar = newBar(effects, QSize(295, 30), u"Effect%1"_s.arg(code));
        // Codes 1 to 5 map to themes 4 to 8, except that the outline bar takes Azure, with white
        // text and a dark blue effect colour.
        bar->setTheme(outline ? ProgressBar::Theme::Azure
                              : static_cast<ProgressBar::Theme>(3 + code));
        bar->setValue(60);
        bar->setTextEffect(effect);
        bar->setTextColor(outline ? Qt::white : QColor(40, 40, 40));
        bar->setEffectColor(outline ? QColor(20, 60, 140) : Qt::white);
        bar->setText(u"Text effect "_s + QString::fromLatin1(effectNames.valueToKey(code)));
        QFont font = bar->font();
        font.setPointSize(11);
        font.setBold(true);
        bar->setFont(font);
        bar->setCornerSize(8);
        effectsLayout->addWidget(bar);
    }
    const QList<std::pair<ProgressBar::TextStyle, QString>> styles = {
        {ProgressBar::TextStyle::Value, u"Value"_s},
        {ProgressBar::TextStyle::Percentage, u"Percentage"_s},
        {ProgressBar::TextStyle::Format, u"Format \"%v of %m (%p%)\""_s}};
    for (const auto &[style, label] : styles) {
        effectsLayout->addWidget(new QLabel(label, effects));
        ProgressBar *bar = newBar(effects, QSize(295, 22), label);
        // One of three is 33.3 percent, so the percentage shown depends on how the bar rounds.
        bar->setRange(0, 3);
        bar->setValue(1);
        bar->setTextStyle(style);
        bar->setFormat(u"%v of %m (%p%)"_s);
        effectsLayout->addWidget(bar);
    }
    effectsLayout->addStretch(1);

    auto *alignments = new QGroupBox(u"Text alignments"_s, page);
    auto *grid = new QGridLayout(alignments);
    // One entry from each array makes up an alignment, so each bar's text sits in the bar where
    // the bar sits in the grid.
    const Qt::Alignment columns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment rows[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            ProgressBar *bar =
                newBar(alignments, QSize(170, 44), u"Alignment%1_%2"_s.arg(column).arg(row));
            // Numbering runs down each column: column 2, row 1 gives theme 1 + 6 + 1 = 8, labelled
            // Align 8, right-aligned and vertically centred.
            bar->setTheme(static_cast<ProgressBar::Theme>(1 + column * 3 + row));
            bar->setValue(45);
            bar->setAlignment(columns[column] | rows[row]);
            bar->setText(u"Align %1"_s.arg(column * 3 + row + 1));
            grid->addWidget(bar, row, column);
        }
    }
    grid->setRowStretch(3, 1);

    layout->addWidget(effects);
    layout->addWidget(alignments);
    layout->addStretch(1);
    return page;
}

} // namespace gallery
