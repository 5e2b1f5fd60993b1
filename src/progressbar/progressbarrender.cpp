// Drawing of ProgressBar: one Redraw paints the whole control into its surface.
#include "progressbar/progressbar.h"

#include "platform/control/gdi.h"
#include "progressbar/barlayout.h"
#include "progressbar/colourmath.h"
#include "progressbar/gradients.h"
#include "progressbar/logging.h"
#include "progressbar/percenttext.h"

#include <exception>
#include <optional>

using namespace Qt::StringLiterals;

namespace progressbar {

// Each step of a redraw stands alone: a step that fails is abandoned and the redraw goes on with
// the next one; whatever the step would have set keeps its value. All lengths are surface
// pixels: the arithmetic runs on the scaled size, and the widget-pixel lengths (corner ellipse,
// border, text margins and effect offsets) are scaled first, so that at ratio 1 nothing moves.
void ProgressBar::Redraw()
{
    ++m_redrawCount;
    const auto step = [this](const char *name, auto &&body) noexcept {
        try {
            body();
        } catch (const std::exception &error) {
            reportStepFailure(name, error);
        }
    };
    const double width = ScaleWidth();
    const double height = ScaleHeight();
    const double ratio = surfaceRatio();
    std::optional<double> percent;
    std::int32_t filled = 0;

    step("window shape", [&] {
        const std::int32_t corner = scaledLength(m_roundedValue, ratio);
        const QRegion region = platform::gdi::CreateRoundRectRgn(
            0, 0, roundedInt32(width), roundedInt32(height), corner, corner);
        platform::gdi::SetWindowRgn(hWnd(), widgetRegionOf(region), true);
    });
    step("percent", [&] { percent = percentOf(m_value, m_max); });
    step("filled length",
         [&] { filled = filledLength(m_orientations == 2 ? height : width, percent); });
    step("theme colours", [&] { LoadThemeColors(); });
    step("disabled look", [&] {
        if (!m_enabled) {
            for (auto &colour : m_themeColors)
                colour = GreyColour(colour);
        }
    });
    step("clear", [&] { Cls(); });
    step("background and fill", [&] {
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
    step("border", [&] {
        const std::int32_t corner = scaledLength(m_roundedValue, ratio);
        setForeColor(m_themeColors[16]);
        setDrawWidth(strokeWidth(ratio));
        platform::gdi::RoundRect(hDC(), 0, 0, roundedInt32(width - 1), roundedInt32(height - 1),
                                 corner, corner);
    });
    step("text", [&] {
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

void ProgressBar::reportStepFailure(const char *stepName, const std::exception &error)
{
    // Once per step and bar: a failing step fails on every frame, and a log line per frame
    // would bury everything else.
    if (!m_reportedFailures.insert(std::string(stepName)).second)
        return;
    qCWarning(lcProgressBar).nospace() << "ProgressBar " << objectName() << ": the redraw step \""
                                       << stepName << "\" failed and was skipped (" << error.what()
                                       << "); further failures of this step are not reported";
}

void ProgressBar::LoadThemeColors()
{
    loadThemeTable(m_themeColors, m_theme, m_customColour1, m_customColour2);
}

void ProgressBar::DrawBarText(const QString &text, std::int32_t alignment)
{
    const std::int32_t textColour = m_enabled ? m_textForeColor : GreyColour(m_textForeColor);
    const std::int32_t effectColour = m_enabled ? m_textEffectColor : GreyColour(m_textEffectColor);
    setForeColor(textColour);

    const double ratio = surfaceRatio();
    const QPoint origin = textOrigin(alignment, ScaleWidth(), ScaleHeight(), TextWidth(text),
                                     TextHeight(text), ratio);
    const TextPasses passes = textPasses(m_textEffect, strokeWidth(ratio));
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
