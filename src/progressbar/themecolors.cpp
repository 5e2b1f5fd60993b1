/*
 * Fills the 17-entry colour table of a bar from a theme number. Built-in themes are looked up in a
 * constant table and converted to the byte order of ThemeTable; the custom theme is computed from
 * two caller colours. Both routes write through setPair, which keeps each odd entry equal to the
 * even one before it.
 */
#include "themecolors.h"

#include "colourmath.h"

namespace qelvo::progressbar {
namespace {

// A palette as written by designers: red, green and blue as 0xRRGGBB, for indices 0, 2, ... 16.
using Palette = std::array<std::uint32_t, 9>;

// Row is theme - 1, column is table index / 2: theme 3, index 12 reads row 2, column 6, 0x39CB46.
constexpr std::array<Palette, 9> builtInPalettes{{
    {0xF8F6F2, 0xE9E3D3, 0xE2D7B6, 0xEFE9D7, 0xFBF4DF, 0xEFD585, 0xCBA639, 0xEDE0BB, 0xCCA83E},
    {0xF7F8F2, 0xE7E9D3, 0xDEE2B6, 0xEDEFD7, 0xF9FBDF, 0xE6EF85, 0xBECB39, 0xE9EDBB, 0xC0CC3E},
    {0xF2F8F3, 0xD3E9D5, 0xB6E2BA, 0xD7EFD9, 0xDFFBE1, 0x85EF8E, 0x39CB46, 0xBBEDBF, 0x3ECC4A},
    {0xF2F8F7, 0xD3E9E7, 0xB6E2DE, 0xD7EFED, 0xDFFBF9, 0x85EFE6, 0x39CBBE, 0xBBEDE9, 0x3ECCC0},
    {0xF3F2F8, 0xD5D3E9, 0xBAB6E2, 0xD9D7EF, 0xE1DFFB, 0x8E85EF, 0x4639CB, 0xBFBBED, 0x4A3ECC},
    {0xF8F2F7, 0xE9D3E7, 0xE2B6DE, 0xEFD7ED, 0xFBDFF9, 0xEF85E6, 0xCB39BE, 0xEDBBE9, 0xCC3EC0},
    {0xF8F2F2, 0xE9D3D3, 0xE2B6B6, 0xEFD7D7, 0xFBDFDF, 0xEF8585, 0xCB3939, 0xEDBBBB, 0xCC3E3E},
    {0xFAFDFE, 0xE4F3FC, 0xC7E6F9, 0xEDF7FD, 0xE1F7FF, 0x43D0FF, 0x3F70E9, 0x3FE2F6, 0x178BD3},
    {0xE7F3E8, 0xE1DBE1, 0xB3BDB3, 0xE2EEE2, 0xDFFBDF, 0x6CFF6C, 0x1AE41A, 0xD9F4D9, 0xBCB8BC},
}};

// Swaps red and blue: 0xCBA639 becomes 0x39A6CB. The top byte stays zero, so the result is never
// negative.
constexpr std::int32_t colourValueFromRgbHex(std::uint32_t rgb)
{
    const std::uint32_t red = (rgb >> 16) & 0xFF;
    const std::uint32_t green = (rgb >> 8) & 0xFF;
    const std::uint32_t blue = rgb & 0xFF;
    return static_cast<std::int32_t>(red | (green << 8) | (blue << 16));
}

// `evenIndex` must be even and from 0 to 16; nothing here checks it.
void setPair(ThemeTable &colours, int evenIndex, std::int32_t colour)
{
    colours[static_cast<std::size_t>(evenIndex)] = colour;
    // Index 16 is the last entry, so it has no odd partner; writing one would run past the array.
    if (evenIndex < 16)
        colours[static_cast<std::size_t>(evenIndex) + 1] = colour;
}

} // namespace

bool loadThemeTable(ThemeTable &colours, std::int32_t theme, std::int32_t customColour1,
                    std::int32_t customColour2)
{
    if (theme >= 1 && theme <= 9) {
        const Palette &palette = builtInPalettes[static_cast<std::size_t>(theme - 1)];
        for (int i = 0; i < 9; ++i)
            setPair(colours, 2 * i, colourValueFromRgbHex(palette[static_cast<std::size_t>(i)]));
        return true;
    }
    if (theme == 10) {
        // The custom colours are stored without conversion, so they must already be 0x00BBGGRR.
        setPair(colours, 0, ShiftColour(customColour2, 180));
        setPair(colours, 2, ShiftColour(customColour2, 50));
        setPair(colours, 4, customColour2);
        setPair(colours, 6, ShiftColour(customColour2, 80));
        setPair(colours, 8, ShiftColour(customColour1, 180));
        setPair(colours, 10, ShiftColour(customColour1, 50));
        setPair(colours, 12, customColour1);
        setPair(colours, 14, ShiftColour(customColour1, 80));
        setPair(colours, 16, customColour1);
        return true;
    }
    return false;
}

} // namespace qelvo::progressbar
