#include "qelvo/progressbar/control/stdfont.h"

namespace qelvo::progressbar::control {

std::shared_ptr<StdFont> StdFont::fromQFont(const QFont &font)
{
    // A pixel-sized font reports no point size; convert at the surface's 96 pixels per inch.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    auto result = std::make_shared<StdFont>(font.family(), points);
    result->setBold(font.bold());
    result->setItalic(font.italic());
    result->setUnderline(font.underline());
    result->setStrikethrough(font.strikeOut());
    return result;
}

QFont StdFont::toQFont() const
{
    QFont font(m_name);
    if (m_size > 0)
        font.setPointSizeF(m_size);
    font.setBold(m_bold);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    font.setStrikeOut(m_strikethrough);
    return font;
}

} // namespace qelvo::progressbar::control
