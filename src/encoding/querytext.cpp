#include "encoding/querytext.h"

#include <array>

namespace encoding {

namespace {

// True for the ASCII characters that would end the value, start another key, start an escape,
// be read as a space by a form decoder, or are not allowed in an address at all.
constexpr std::array<bool, 0x80> escapedAsciiTable()
{
    std::array<bool, 0x80> table{};
    for (char16_t c = 0; c < 0x20; ++c)
        table[c] = true;
    table[0x7F] = true;
    for (char16_t c : u" \"#%&+<>=\\^`{|}")
        if (c != 0)
            table[c] = true;
    return table;
}

constexpr std::array<bool, 0x80> escapedAscii = escapedAsciiTable();

constexpr char16_t hexDigits[] = u"0123456789ABCDEF";

// Worst case per input code unit: three UTF-8 bytes of three characters each. A surrogate
// pair (two units) takes four bytes, a lone surrogate three (U+FFFD), both within this bound.
constexpr qsizetype maxOutputPerUnit = 9;

constexpr char16_t replacementCharacter = 0xFFFD;

inline char16_t *writeByte(char16_t *out, char32_t byte)
{
    out[0] = u'%';
    out[1] = hexDigits[(byte >> 4) & 0xF];
    out[2] = hexDigits[byte & 0xF];
    return out + 3;
}

} // namespace

QString percentEncodedUtf8(QStringView text)
{
    const qsizetype size = text.size();
    if (size == 0)
        return {};

    QString result(size * maxOutputPerUnit, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    char16_t *const begin = out;
    const char16_t *in = text.utf16();
    const char16_t *const end = in + size;

    while (in != end) {
        char32_t c = *in++;
        if (c < 0x80) {
            if (escapedAscii[c])
                out = writeByte(out, c);
            else
                *out++ = static_cast<char16_t>(c);
        } else if (c < 0x800) {
            out = writeByte(out, 0xC0 | (c >> 6));
            out = writeByte(out, 0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            out = writeByte(out, 0xE0 | (c >> 12));
            out = writeByte(out, 0x80 | ((c >> 6) & 0x3F));
            out = writeByte(out, 0x80 | (c & 0x3F));
        } else if (c < 0xDC00 && in != end && *in >= 0xDC00 && *in <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*in++) - 0xDC00);
            out = writeByte(out, 0xF0 | (c >> 18));
            out = writeByte(out, 0x80 | ((c >> 12) & 0x3F));
            out = writeByte(out, 0x80 | ((c >> 6) & 0x3F));
            out = writeByte(out, 0x80 | (c & 0x3F));
        } else {
            out = writeByte(out, 0xE0 | (replacementCharacter >> 12));
            out = writeByte(out, 0x80 | ((replacementCharacter >> 6) & 0x3F));
            out = writeByte(out, 0x80 | (replacementCharacter & 0x3F));
        }
    }

    result.truncate(out - begin);
    return result;
}

} // namespace encoding
