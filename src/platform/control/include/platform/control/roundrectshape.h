#pragma once

#include <cstdint>

// The pixel shape shared by RoundRect (its outline) and CreateRoundRectRgn (its region), so
// that a border drawn on the edge of a window region lies exactly on that edge.
namespace platform::gdi::detail {

// One row of the shape: columns first..last, inclusive.
struct Run
{
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// A box of width x height pixels at (left, top) with corners cut by the quarters of an
// ellipse of ellipseWidth x ellipseHeight (absolute values, at most the box's size; below 2
// gives square corners). Preconditions: width > 0, height > 0.
class RoundRectShape final
{
public:
    RoundRectShape(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                   std::int64_t ellipseWidth, std::int64_t ellipseHeight) noexcept;

    [[nodiscard]] std::int64_t left() const noexcept { return m_left; }
    [[nodiscard]] std::int64_t top() const noexcept { return m_top; }
    [[nodiscard]] std::int64_t width() const noexcept { return m_width; }
    [[nodiscard]] std::int64_t height() const noexcept { return m_height; }

    // Rows 0..cornerRows()-1 and the same number at the bottom may be shorter than the box;
    // every row in between spans the full width.
    [[nodiscard]] std::int64_t cornerRows() const noexcept { return m_cornerRows; }

    // The run of row `row` (0..height-1, relative to top), in absolute columns.
    [[nodiscard]] Run run(std::int64_t row) const noexcept;

private:
    std::int64_t m_left;
    std::int64_t m_top;
    std::int64_t m_width;
    std::int64_t m_height;
    double m_radiusX = 0; // half the corner ellipse's width; 0 for square corners
    double m_radiusY = 0;
    std::int64_t m_cornerRows = 0;
};

} // namespace platform::gdi::detail
