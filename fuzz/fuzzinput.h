#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

// The input bytes read as UTF-16 code units in host order, any sequence (lone surrogates
// included); an odd last byte is dropped.
inline QString codeUnits(const std::uint8_t *data, std::size_t size)
{
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    if (!text.isEmpty())
        std::memcpy(text.data(), data, size / 2 * 2);
    return text;
}

} // namespace fuzz
