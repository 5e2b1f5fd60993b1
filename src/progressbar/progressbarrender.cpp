// Drawing of ProgressBar: one Redraw paints the whole control into its surface.
#include "progressbar/progressbar.h"

#include "platform/control/gdi.h"
#include "progressbar/barlayout.h"
#include "progressbar/colourmath.h"
#include "progressbar/gradients.h"
#include "progressbar/percenttext.h"

#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace progressbar {
namespace {

// Runs one step of a redraw. A step that fails is abandoned and the redraw goes on with the
// next one; whatever the step would have set keeps its value.
template<typename Step>
void step(Step &&body) noexcept
{
    try {
        body();
    } catch (const std::exception &) {
    }
}

} // namespace

void ProgressBar::Redraw()
{
    ++m_redrawCount;
    const double width = ScaleWidth();
    const double height = ScaleHeight();
    std::optional<double> percent;
    std::int32_t filled = 0;

    step([&] {
        const QRegion region = platform::gdi::CreateRoundRectRgn(
            0, 0, roundedInt32(width), roundedInt32(height), m_roundedValue, m_roundedValue);
        platform::gdi::SetWindowRgn(hWnd(), region, true);
    });
    step([&] { percent = percentOf(m_value, m_max); });
    step([&] { filled = filledLength(m_orientations == 2 ? height : width, percent); });
    step([&] { LoadThemeColors(); });
    step([&] {
        if (!m_enabled) {
            for (auto &colour : m_themeColors)
                colour = GreyColour(colour);
        }
    });
    step([&] { Cls(); });
    step([&] {
        const BarAreas bar = barAreas(m_orientations, width, height, filled, m_value >= 1);
        const platform::DeviceContext dc = hDC();
        for (int i = 0; i < bar.count; ++i) {
            const GradientArea &area = bar.areas[static_cast<std::size_t>(i)];
            GradientTwoColour(dc, area.direction,
                              m_themeColors[static_cast<std::size_t>(area.fromIndex)],
                              m_themeColors[static_cast<std::size_t>(area.toIndex)], area.left,
                              area.top, area.right, area.bottom);
        }
    });
    step([&] {
        setForeColor(m_themeColors[16]);
        platform::gdi::RoundRect(hDC(), 0, 0, roundedInt32(width - 1), roundedInt32(height - 1),
                                 m_roundedValue, m_roundedValue);
    });
    step([&] {
        switch (m_textStyle) {
        case 1:
            DrawBarText(QString::number(m_value), m_textAlignment);
            break;
        case 2:
            DrawBarText(percentText(percent, locale()) + u'%', m_textAlignment);
            break;
        case 3:
            DrawBarText(m_text, m_textAlignment);
            break;
        default:
            break;
        }
    });
}

void ProgressBar::LoadThemeColors()
{
    loadThemeTable(m_themeColors, m_theme, m_customColour1, m_customColour2);
}

void ProgressBar::DrawBarText(const QString &text, std::int32_t alignment)
{
    const std::int32_t textColour = m_enabled ? m_textForeColor : GreyColour(m_textForeColor);
    const std::int32_t effectColour =
        m_enabled ? m_textEffectColor : GreyColour(m_textEffectColor);
    setForeColor(textColour);

    const QPoint origin =
        textOrigin(alignment, ScaleWidth(), ScaleHeight(), TextWidth(text), TextHeight(text));
    const TextPasses passes = textPasses(m_textEffect);
    for (int i = 0; i < passes.count; ++i) {
        const TextPass &pass = passes.passes[static_cast<std::size_t>(i)];
        switch (pass.colour) {
        case TextPass::Colour::Effect:
            setForeColor(effectColour);
            break;
        case TextPass::Colour::Grey:
            setForeColor(reliefGrey);
            break;
        case TextPass::Colour::Text:
            setForeColor(textColour);
            break;
        }
        setCurrentX(checkedAdd(origin.x(), pass.dx));
        setCurrentY(checkedAdd(origin.y(), pass.dy));
        Print(text);
    }
}

} // namespace progressbar
