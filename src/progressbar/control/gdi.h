#pragma once

#include "qelvo/progressbar/control/control_export.h"
#include "qelvo/progressbar/control/devicecontext.h"

#include <cstdint>

// The Windows GDI calls the progress bar draws with, over a DeviceContext's surface image:
// the same argument lists, structures and results as their Windows namesakes, limited to what
// is documented per call. Coordinates are surface pixels; every call clips to the surface.
namespace qelvo::progressbar::control::gdi {

using COLOR16 = std::uint16_t;

// One gradient vertex. A channel holds an 8-bit value in its high byte (c * 256); the low
// byte takes part in the interpolation but only the high byte of the result is drawn.
struct TRIVERTEX
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    COLOR16 Red = 0;
    COLOR16 Green = 0;
    COLOR16 Blue = 0;
    COLOR16 Alpha = 0; // ignored: the surface is opaque
};

// A rectangle of a gradient mesh: indices into the vertex array.
struct GRADIENT_RECT
{
    std::uint32_t UpperLeft = 0;
    std::uint32_t LowerRight = 0;
};

inline constexpr std::uint32_t GRADIENT_FILL_RECT_H = 0;
inline constexpr std::uint32_t GRADIENT_FILL_RECT_V = 1;

// Fills each mesh rectangle with a linear gradient (mode GRADIENT_FILL_RECT_H or
// GRADIENT_FILL_RECT_V; triangle meshes are not supported and return false).
//
// The rectangle spans the two vertices' x and y, right and bottom exclusive: columns
// min(x)..max(x)-1 and rows min(y)..max(y)-1; an empty rectangle draws nothing. Along the
// gradient axis the colour runs from the vertex with the smaller coordinate (C1, at the left or
// top edge) to the other one (C2, reached at the exclusive right or bottom edge): at offset k
// of d pixels each 16-bit channel is (C1 * (d - k) + C2 * k) / d, truncated, and its high byte
// is drawn. So the first column (row) has exactly C1's high bytes and the last one stops one
// step short of C2.
//
// Returns false, drawing nothing, for an invalid context, a null array, an index out of
// range or an unknown mode; true otherwise (also when everything is clipped away).
QELVO_CONTROL_EXPORT bool GradientFill(DeviceContext hdc, const TRIVERTEX *pVertex,
                                       std::uint32_t nVertex, const GRADIENT_RECT *pMesh,
                                       std::uint32_t nMesh, std::uint32_t ulMode);

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t DIB_RGB_COLORS = 0;

#pragma pack(push, 1)
struct BITMAPINFOHEADER
{
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0; // > 0: bottom-up rows
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

struct RGBQUAD
{
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
};

struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)

static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(RGBQUAD) == 4);
static_assert(sizeof(BITMAPINFO) == 44);

// Copies pixels of a device-independent bitmap to the surface, unscaled.
//
// Supported bitmaps: biSize >= 40, biPlanes 1, biBitCount 24, biCompression BI_RGB,
// biWidth > 0 and biHeight > 0 (bottom-up). Each scan line is biWidth * 3 bytes of Blue,
// Green, Red triples, padded to a multiple of 4 bytes. `bits` holds the scan lines startScan
// to startScan + cLines - 1, counted from the bottom of the bitmap.
//
// The source rectangle has its lower-left corner at (xSrc, ySrc) in bitmap coordinates (y up
// from the bottom scan line) and is w by h pixels; destination row yDest + h - 1 receives
// bitmap row ySrc, yDest receives row ySrc + h - 1. Pixels outside the bitmap, outside the
// supplied band of scan lines or outside the surface are skipped.
//
// Returns the number of scan lines supplied (cLines), or 0 without drawing for an invalid
// context, a null pointer, an unsupported bitmap or a colour use other than DIB_RGB_COLORS.
QELVO_CONTROL_EXPORT int SetDIBitsToDevice(DeviceContext hdc, std::int32_t xDest,
                                           std::int32_t yDest, std::uint32_t w, std::uint32_t h,
                                           std::int32_t xSrc, std::int32_t ySrc,
                                           std::uint32_t startScan, std::uint32_t cLines,
                                           const void *bits, const BITMAPINFO *lpbmi,
                                           std::uint32_t colorUse);

} // namespace qelvo::progressbar::control::gdi
