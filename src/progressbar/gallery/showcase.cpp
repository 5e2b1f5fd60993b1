#include "showcase.h"

#include "platform/control/container.h"
#include "progressbar/progressbar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;
using progressbar::ProgressBar;

namespace gallery {
namespace {

constexpr std::int32_t rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// Custom palette of theme 10: an orange fill over a light grey background.
constexpr std::int32_t customFill = rgb(230, 90, 20);
constexpr std::int32_t customBackground = rgb(200, 200, 210);

ProgressBar *newBar(platform::Container &container, QWidget *parent, QSize size,
                    const QString &name)
{
    auto *bar = new ProgressBar(parent);
    bar->setObjectName(name);
    bar->setFixedSize(size);
    container.initNew(*bar);
    bar->setPBSCustomeColor1(customFill);
    bar->setPBSCustomeColor2(customBackground);
    return bar;
}

const std::array<QString, 10> themeNames = {
    u"1 gold"_s,  u"2 lime"_s, u"3 green"_s, u"4 cyan"_s,  u"5 blue"_s,
    u"6 magenta"_s, u"7 red"_s, u"8 azure"_s, u"9 classic green"_s, u"10 custom"_s};

} // namespace

QWidget *makeThemesPage(platform::Container &container)
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setHorizontalSpacing(16);
    const QStringList headers = {u"Theme"_s, u"Horizontal"_s, u"Horizontal, disabled"_s,
                                 u"Vertical"_s, u"Vertical, disabled"_s};
    for (int c = 0; c < headers.size(); ++c)
        grid->addWidget(new QLabel(u"<b>"_s + headers[c] + u"</b>"_s, page), 0, c);
    for (int theme = 1; theme <= 10; ++theme) {
        const int row = theme;
        grid->addWidget(new QLabel(themeNames[static_cast<std::size_t>(theme - 1)], page), row, 0);
        const int value = 20 + theme * 7;
        for (int variant = 0; variant < 4; ++variant) {
            const bool vertical = variant >= 2;
            const bool enabled = variant % 2 == 0;
            ProgressBar *bar = newBar(container, page, vertical ? QSize(22, 56) : QSize(220, 22),
                                      u"Theme%1_%2"_s.arg(theme).arg(variant));
            bar->setTheme(theme);
            bar->setValue(value);
            bar->setBarEnabled(enabled);
            if (vertical) {
                bar->setOrientations(2);
                bar->setTextStyle(0);
            } else {
                bar->setTextStyle(2);
                bar->setTextEffect(5);
            }
            grid->addWidget(bar, row, 1 + variant, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    grid->setRowStretch(11, 1);
    grid->setColumnStretch(5, 1);
    return page;
}

QWidget *makeTextPage(platform::Container &container)
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);

    auto *effects = new QGroupBox(u"Text effects"_s, page);
    auto *effectsLayout = new QVBoxLayout(effects);
    const QStringList effectNames = {u"1 plain"_s, u"2 raised"_s, u"3 sunken"_s, u"4 outline"_s,
                                     u"5 shadow"_s};
    for (int effect = 1; effect <= 5; ++effect) {
        ProgressBar *bar = newBar(container, effects, QSize(295, 30),
                                  u"Effect%1"_s.arg(effect));
        bar->setTheme(effect == 4 ? 8 : 3 + effect);
        bar->setValue(60);
        bar->setTextEffect(effect);
        bar->setTextForeColor(effect == 4 ? rgb(255, 255, 255) : rgb(40, 40, 40));
        bar->setTextEffectColor(effect == 4 ? rgb(20, 60, 140) : rgb(255, 255, 255));
        bar->setText(u"Text effect "_s + effectNames[effect - 1]);
        bar->setTextFont(std::make_shared<platform::StdFont>(bar->TextFont()->name(), 11));
        bar->TextFont()->setBold(true);
        bar->setRoundedValue(8);
        effectsLayout->addWidget(bar);
    }
    effectsLayout->addStretch(1);

    auto *alignments = new QGroupBox(u"Text alignments"_s, page);
    auto *grid = new QGridLayout(alignments);
    for (int alignment = 1; alignment <= 9; ++alignment) {
        ProgressBar *bar = newBar(container, alignments, QSize(170, 44),
                                  u"Alignment%1"_s.arg(alignment));
        bar->setTheme(1 + (alignment - 1) % 9);
        bar->setValue(45);
        bar->setTextAlignment(alignment);
        bar->setText(u"Align %1"_s.arg(alignment));
        // Columns of the grid are the horizontal positions, rows the vertical ones.
        grid->addWidget(bar, (alignment - 1) % 3, (alignment - 1) / 3);
    }
    grid->setRowStretch(3, 1);

    layout->addWidget(effects);
    layout->addWidget(alignments);
    layout->addStretch(1);
    return page;
}

} // namespace gallery
