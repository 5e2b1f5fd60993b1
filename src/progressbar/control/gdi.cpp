#include "gdi.h"

#include <QRect>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace qelvo::progressbar::control::gdi {

namespace {

// The surface's pixels as 32-bit words; `image` must belong to a valid context.
struct Pixels
{
    QRgb *bits = nullptr;
    std::int64_t stride = 0; // in pixels
    std::int64_t width = 0;
    std::int64_t height = 0;

    [[nodiscard]] QRgb *row(std::int64_t y) const noexcept { return bits + y * stride; }
};

Pixels pixelsOf(DeviceContext dc)
{
    QImage &image = *dc.surface();
    // bits() detaches a shared image once, so the context's owner sees the drawing.
    return {reinterpret_cast<QRgb *>(image.bits()), image.bytesPerLine() / 4, image.width(),
            image.height()};
}

// High byte of the 16-bit channel k/d of the way from c1 to c2 (0 <= k < d).
constexpr int interpolateChannel(COLOR16 c1, COLOR16 c2, std::int64_t k, std::int64_t d) noexcept
{
    return static_cast<int>(((c1 * (d - k) + c2 * k) / d) >> 8);
}

QRgb interpolate(const TRIVERTEX &v1, const TRIVERTEX &v2, std::int64_t k, std::int64_t d)
{
    return qRgb(interpolateChannel(v1.Red, v2.Red, k, d),
                interpolateChannel(v1.Green, v2.Green, k, d),
                interpolateChannel(v1.Blue, v2.Blue, k, d));
}

void fillGradientRect(const Pixels &px, TRIVERTEX v1, TRIVERTEX v2, bool horizontal)
{
    // Along the gradient axis the colour starts at the vertex with the smaller coordinate.
    std::int64_t a1 = horizontal ? v1.x : v1.y;
    std::int64_t a2 = horizontal ? v2.x : v2.y;
    if (a1 > a2) {
        std::swap(v1, v2);
        std::swap(a1, a2);
    }
    const std::int64_t b1 =
        std::min<std::int64_t>(horizontal ? v1.y : v1.x, horizontal ? v2.y : v2.x);
    const std::int64_t b2 =
        std::max<std::int64_t>(horizontal ? v1.y : v1.x, horizontal ? v2.y : v2.x);
    const std::int64_t d = a2 - a1;

    const std::int64_t x1 = horizontal ? a1 : b1;
    const std::int64_t x2 = horizontal ? a2 : b2;
    const std::int64_t y1 = horizontal ? b1 : a1;
    const std::int64_t y2 = horizontal ? b2 : a2;
    const std::int64_t cx1 = std::max<std::int64_t>(x1, 0);
    const std::int64_t cx2 = std::min(x2, px.width);
    const std::int64_t cy1 = std::max<std::int64_t>(y1, 0);
    const std::int64_t cy2 = std::min(y2, px.height);
    if (cx1 >= cx2 || cy1 >= cy2)
        return;

    if (horizontal) {
        // One colour per column: compute the visible columns once, copy them to every row.
        std::vector<QRgb> colours(static_cast<std::size_t>(cx2 - cx1));
        for (std::int64_t x = cx1; x < cx2; ++x)
            colours[static_cast<std::size_t>(x - cx1)] = interpolate(v1, v2, x - a1, d);
        for (std::int64_t y = cy1; y < cy2; ++y)
            std::memcpy(px.row(y) + cx1, colours.data(), colours.size() * sizeof(QRgb));
    } else {
        for (std::int64_t y = cy1; y < cy2; ++y)
            std::fill(px.row(y) + cx1, px.row(y) + cx2, interpolate(v1, v2, y - a1, d));
    }
}

// Blue, Green, Red byte triples to opaque 0xffRRGGBB words, four pixels (three 32-bit words
// of input) at a time; the bytes are read little-endian.
void convertBgrRowPortable(const std::uint8_t *in, QRgb *out, std::int64_t count)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    for (; count >= 4; count -= 4, in += 12, out += 4) {
        std::uint32_t w[3];
        std::memcpy(w, in, sizeof w);
        out[0] = 0xFF000000u | (w[0] & 0xFFFFFFu);
        out[1] = 0xFF000000u | (w[0] >> 24) | ((w[1] & 0xFFFFu) << 8);
        out[2] = 0xFF000000u | (w[1] >> 16) | ((w[2] & 0xFFu) << 16);
        out[3] = 0xFF000000u | (w[2] >> 8);
    }
    for (; count > 0; --count, in += 3)
        *out++ = qRgb(in[2], in[1], in[0]);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The same with one byte shuffle per four pixels. A 16-byte load covers the 12 bytes of four
// pixels, so the vector loop stops while at least 16 bytes (six pixels) remain.
__attribute__((target("ssse3"))) void convertBgrRowSsse3(const std::uint8_t *in, QRgb *out,
                                                         std::int64_t count)
{
    const __m128i shuffle = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; count >= 6; count -= 4, in += 12, out += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out),
                         _mm_or_si128(_mm_shuffle_epi8(bytes, shuffle), alpha));
    }
    convertBgrRowPortable(in, out, count);
}

void convertBgrRow(const std::uint8_t *in, QRgb *out, std::int64_t count)
{
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3)
        convertBgrRowSsse3(in, out, count);
    else
        convertBgrRowPortable(in, out, count);
}
#else
void convertBgrRow(const std::uint8_t *in, QRgb *out, std::int64_t count)
{
    convertBgrRowPortable(in, out, count);
}
#endif

} // namespace

bool GradientFill(DeviceContext hdc, const TRIVERTEX *pVertex, std::uint32_t nVertex,
                  const GRADIENT_RECT *pMesh, std::uint32_t nMesh, std::uint32_t ulMode)
{
    if (!hdc.isValid() || pVertex == nullptr || pMesh == nullptr)
        return false;
    if (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V)
        return false;
    for (std::uint32_t i = 0; i < nMesh; ++i) {
        if (pMesh[i].UpperLeft >= nVertex || pMesh[i].LowerRight >= nVertex)
            return false;
    }
    const Pixels px = pixelsOf(hdc);
    for (std::uint32_t i = 0; i < nMesh; ++i)
        fillGradientRect(px, pVertex[pMesh[i].UpperLeft], pVertex[pMesh[i].LowerRight],
                         ulMode == GRADIENT_FILL_RECT_H);
    return true;
}

int SetDIBitsToDevice(DeviceContext hdc, std::int32_t xDest, std::int32_t yDest, std::uint32_t w,
                      std::uint32_t h, std::int32_t xSrc, std::int32_t ySrc,
                      std::uint32_t startScan, std::uint32_t cLines, const void *bits,
                      const BITMAPINFO *lpbmi, std::uint32_t colorUse)
{
    if (!hdc.isValid() || bits == nullptr || lpbmi == nullptr || colorUse != DIB_RGB_COLORS)
        return 0;
    const BITMAPINFOHEADER &header = lpbmi->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        header.biBitCount != 24 || header.biCompression != BI_RGB || header.biWidth <= 0 ||
        header.biHeight <= 0)
        return 0;

    const std::int64_t dibWidth = header.biWidth;
    const std::int64_t dibHeight = header.biHeight;
    const std::int64_t dibStride = (dibWidth * 3 + 3) / 4 * 4;
    const std::int64_t bandFirst = startScan;
    const std::int64_t bandEnd = bandFirst + cLines;
    const auto *source = static_cast<const std::uint8_t *>(bits);
    const Pixels px = pixelsOf(hdc);

    // Destination columns xDest + dx with dx limited by the rectangle, the surface and the
    // bitmap's width.
    const std::int64_t dx1 = std::max({std::int64_t{0}, -std::int64_t{xDest}, -std::int64_t{xSrc}});
    const std::int64_t dx2 = std::min({std::int64_t{w}, px.width - xDest, dibWidth - xSrc});
    if (dx1 >= dx2)
        return static_cast<int>(cLines);
    const std::int64_t dy1 = std::max<std::int64_t>(0, -std::int64_t{yDest});
    const std::int64_t dy2 = std::min<std::int64_t>(h, px.height - yDest);
    for (std::int64_t dy = dy1; dy < dy2; ++dy) {
        // Bottom-up: the rectangle's last row shows bitmap row ySrc.
        const std::int64_t dibRow = std::int64_t{ySrc} + (std::int64_t{h} - 1 - dy);
        if (dibRow < 0 || dibRow >= dibHeight || dibRow < bandFirst || dibRow >= bandEnd)
            continue;
        const std::uint8_t *in = source + (dibRow - bandFirst) * dibStride + (xSrc + dx1) * 3;
        QRgb *out = px.row(yDest + dy) + xDest + dx1;
        convertBgrRow(in, out, dx2 - dx1);
    }
    return static_cast<int>(cLines);
}

} // namespace qelvo::progressbar::control::gdi
