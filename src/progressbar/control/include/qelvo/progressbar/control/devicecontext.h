#pragma once

#include "qelvo/progressbar/control/control_export.h"

#include <QImage>
#include <QRgb>

#include <cstdint>

namespace qelvo::progressbar::control {

// A colour value: a signed 32-bit COLORREF, red in bits 0-7, green in bits 8-15, blue in
// bits 16-23. Bits 24-31 (system-colour references on Windows) are ignored by everything here.
using ColourValue = std::int32_t;

// The opaque pixel of a colour value on a drawing surface (bits 24-31 ignored).
constexpr QRgb rgbFromColourValue(ColourValue colour) noexcept
{
    const auto c = static_cast<std::uint32_t>(colour);
    return qRgb(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                static_cast<int>((c >> 16) & 0xFFu));
}

// The colour value of a surface pixel (alpha dropped).
constexpr ColourValue colourValueFromRgb(QRgb rgb) noexcept
{
    return static_cast<ColourValue>(static_cast<std::uint32_t>(qRed(rgb)) |
                                    (static_cast<std::uint32_t>(qGreen(rgb)) << 8) |
                                    (static_cast<std::uint32_t>(qBlue(rgb)) << 16));
}

// The "hDC" handed to the GDI-like calls the gradient painters use: a non-owning handle to a
// drawing surface.
//
// Contract:
// - The surface is owned by the caller and must outlive every use of the handle. It should be
//   QImage::Format_RGB32; Format_ARGB32 and Format_ARGB32_Premultiplied are accepted as well.
//   The calls write opaque pixels (0xffRRGGBB), which is the same 32-bit value in all three
//   formats.
// - A context without a surface, with a null image or with any other format is invalid: every
//   call draws nothing and reports failure, silently, like GDI with a bad handle.
class QELVO_CONTROL_EXPORT DeviceContext final
{
public:
    constexpr DeviceContext() noexcept = default;
    constexpr explicit DeviceContext(QImage *surface) noexcept
        : m_surface(surface)
    {
    }

    // True when the calls can draw: a non-null surface of one of the accepted formats.
    [[nodiscard]] bool isValid() const noexcept;

    [[nodiscard]] constexpr QImage *surface() const noexcept { return m_surface; }

    friend constexpr bool operator==(const DeviceContext &a, const DeviceContext &b) noexcept
    {
        return a.m_surface == b.m_surface;
    }
    friend constexpr bool operator!=(const DeviceContext &a, const DeviceContext &b) noexcept
    {
        return !(a == b);
    }

private:
    QImage *m_surface = nullptr;
};

} // namespace qelvo::progressbar::control
