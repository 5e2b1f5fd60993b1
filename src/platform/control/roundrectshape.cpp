#include "platform/control/roundrectshape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::gdi::detail {

RoundRectShape::RoundRectShape(std::int64_t left, std::int64_t top, std::int64_t width,
                               std::int64_t height, std::int64_t ellipseWidth,
                               std::int64_t ellipseHeight) noexcept
    : m_left(left), m_top(top), m_width(width), m_height(height)
{
    const std::int64_t ew = std::min<std::int64_t>(std::llabs(ellipseWidth), width);
    const std::int64_t eh = std::min<std::int64_t>(std::llabs(ellipseHeight), height);
    if (ew < 2 || eh < 2)
        return;
    m_radiusX = static_cast<double>(ew) / 2.0;
    m_radiusY = static_cast<double>(eh) / 2.0;
    // Rows whose pixel centre lies above the ellipse's centre line: centre j + 0.5 < ry.
    m_cornerRows = static_cast<std::int64_t>(std::ceil(m_radiusY - 0.5));
}

Run RoundRectShape::run(std::int64_t row) const noexcept
{
    const std::int64_t fromEdge = std::min(row, m_height - 1 - row);
    if (fromEdge >= m_cornerRows)
        return {m_left, m_left + m_width - 1};

    // Sample the corner ellipse at the pixel centres: pixel k (from the box edge) is inside
    // when k + 0.5 >= rx - halfWidth, halfWidth being the ellipse's half chord at this row.
    const double dy = (m_radiusY - (static_cast<double>(fromEdge) + 0.5)) / m_radiusY;
    const double halfWidth = m_radiusX * std::sqrt(std::max(0.0, 1.0 - dy * dy));
    auto inset = static_cast<std::int64_t>(std::ceil(m_radiusX - halfWidth - 0.5));
    // Every row keeps at least its middle pixel(s), so the shape stays one piece.
    inset = std::clamp<std::int64_t>(inset, 0, (m_width - 1) / 2);
    return {m_left + inset, m_left + m_width - 1 - inset};
}

} // namespace platform::gdi::detail
