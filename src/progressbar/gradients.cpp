#include "qelvo/progressbar/gradients.h"

#include "colourmath.h"
#include "errors.h"
#include "gdi.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace qelvo::progressbar {

namespace {

BgrPixel pixelOf(std::int32_t colour)
{
    return {static_cast<std::uint8_t>(GetBlue(colour)), static_cast<std::uint8_t>(GetGreen(colour)),
            static_cast<std::uint8_t>(GetRed(colour))};
}

// An 8-bit channel as a gradient vertex channel: c * 256 in the 16-bit field.
control::gdi::COLOR16 vertexChannel(std::int32_t channel)
{
    return static_cast<control::gdi::COLOR16>(ToColour16(channel * 256));
}

void paintGradientFourColour(control::DeviceContext objectHdc, std::int32_t left, std::int32_t top,
                             std::int32_t width, std::int32_t height, std::int32_t topLeftColour,
                             std::int32_t topRightColour, std::int32_t bottomLeftColour,
                             std::int32_t bottomRightColour)
{
    constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();
    if (height < 0)
        throw RangeError("DrawGradientFourColour: negative height");
    if (width <= 0)
        throw RangeError("DrawGradientFourColour: width must be positive");
    if (std::int64_t{width} * 3 > int32Max)
        throw OverflowError("DrawGradientFourColour: row too wide");
    // Rows up to the one whose Top + i overflows would lie beyond any surface, so failing
    // before drawing shows the same picture.
    if (height > 0 && std::int64_t{top} + height - 1 > int32Max)
        throw OverflowError("DrawGradientFourColour: rows beyond the 32-bit range");
    if (height == 0 || !objectHdc.isValid())
        return;

    const BgrPixel topLeft = pixelOf(topLeftColour);
    const BgrPixel topRight = pixelOf(topRightColour);
    const BgrPixel bottomLeft = pixelOf(bottomLeftColour);
    const BgrPixel bottomRight = pixelOf(bottomRightColour);

    // Only the part of the rectangle on the surface is computed and handed over; every pixel of
    // a gradient run depends on its index alone, so the visible pixels are the same as if the
    // whole run had been made and clipped.
    const QImage &surface = *objectHdc.surface();
    const std::int64_t firstColumn = std::max<std::int64_t>(0, -std::int64_t{left});
    const std::int64_t endColumn =
        std::min<std::int64_t>(width, surface.width() - std::int64_t{left});
    const std::int64_t firstRow = std::max<std::int64_t>(0, -std::int64_t{top});
    const std::int64_t endRow =
        std::min<std::int64_t>(height, surface.height() - std::int64_t{top});
    if (firstColumn >= endColumn || firstRow >= endRow)
        return;
    const auto columns = static_cast<std::int32_t>(endColumn - firstColumn);

    control::gdi::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(control::gdi::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = columns;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = control::gdi::BI_RGB;

    // One scan line, padded to 4 bytes with zeros, made once and reused for every row.
    const std::size_t rowBytes = (static_cast<std::size_t>(columns) * 3 + 3) / 4 * 4;
    std::vector<BgrPixel> row((rowBytes + sizeof(BgrPixel) - 1) / sizeof(BgrPixel));

    // Row i is GradientLine(Width, left edge pixel i, right edge pixel i), and each of its
    // channels depends on that channel's two edge values alone. Neighbouring rows mostly share
    // them, so a channel of the reused buffer is recomputed only when its edge values change.
    auto *const bytes = reinterpret_cast<std::uint8_t *>(row.data());
    std::uint8_t *const channels[3] = {bytes + offsetof(BgrPixel, Blue),
                                       bytes + offsetof(BgrPixel, Green),
                                       bytes + offsetof(BgrPixel, Red)};
    int previousEdges[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
    for (std::int64_t i = firstRow; i < endRow; ++i) {
        BgrPixel rowLeft;
        BgrPixel rowRight;
        gradientLineInto(height, topLeft, bottomLeft, i, i + 1, &rowLeft);
        gradientLineInto(height, topRight, bottomRight, i, i + 1, &rowRight);
        const std::uint8_t edges[3][2] = {{rowLeft.Blue, rowRight.Blue},
                                          {rowLeft.Green, rowRight.Green},
                                          {rowLeft.Red, rowRight.Red}};
        for (int c = 0; c < 3; ++c) {
            if (edges[c][0] == previousEdges[c][0] && edges[c][1] == previousEdges[c][1])
                continue;
            gradientChannelInto(width, edges[c][0], edges[c][1], firstColumn, endColumn,
                                channels[c], sizeof(BgrPixel));
            previousEdges[c][0] = edges[c][0];
            previousEdges[c][1] = edges[c][1];
        }
        control::gdi::SetDIBitsToDevice(objectHdc, static_cast<std::int32_t>(left + firstColumn),
                                        static_cast<std::int32_t>(top + i),
                                        static_cast<std::uint32_t>(columns), 1, 0, 0, 0, 1,
                                        row.data(), &info, control::gdi::DIB_RGB_COLORS);
    }
}

} // namespace

bool drawGradientFourColour(control::DeviceContext objectHdc, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height, std::int32_t topLeftColour,
                            std::int32_t topRightColour, std::int32_t bottomLeftColour,
                            std::int32_t bottomRightColour)
{
    // The routines below it report a range or an overflow by throwing; a host gets a result.
    try {
        paintGradientFourColour(objectHdc, left, top, width, height, topLeftColour, topRightColour,
                                bottomLeftColour, bottomRightColour);
        return true;
    } catch (const RangeError &) {
        return false;
    } catch (const OverflowError &) {
        return false;
    }
}

void gradientTwoColour(control::DeviceContext hdc, std::int32_t direction, std::int32_t startColor,
                       std::int32_t endColor, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height)
{
    control::gdi::TRIVERTEX vertices[2];
    vertices[0].x = left;
    vertices[0].y = top;
    vertices[0].Red = vertexChannel(GetRed(startColor));
    vertices[0].Green = vertexChannel(GetGreen(startColor));
    vertices[0].Blue = vertexChannel(GetBlue(startColor));
    vertices[1].x = width;
    vertices[1].y = height;
    vertices[1].Red = vertexChannel(GetRed(endColor));
    vertices[1].Green = vertexChannel(GetGreen(endColor));
    vertices[1].Blue = vertexChannel(GetBlue(endColor));
    const control::gdi::GRADIENT_RECT mesh{0, 1};
    control::gdi::GradientFill(hdc, vertices, 2, &mesh, 1, static_cast<std::uint32_t>(direction));
}

} // namespace qelvo::progressbar
