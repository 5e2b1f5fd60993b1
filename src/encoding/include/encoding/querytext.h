#pragma once

#include <QString>
#include <QStringView>

namespace encoding {

// The search text as the value of the `q` key of a request address: percent-encoded UTF-8.
//
// - Characters below U+0080 stay as they are, except those that would change or break the
//   request address, which are escaped: U+0000..U+001F, U+007F, space and
//   " # % & + < > = \ ^ ` { | }. So "C++", "50%" and "A&B" reach the service as typed.
// - Every other character becomes its UTF-8 bytes, each written "%HH" with upper-case digits.
// - A valid surrogate pair is one character (four bytes); a lone surrogate is taken as
//   U+FFFD, so the result always decodes to well-formed UTF-8.
//
// Total: every sequence of code units has a result, and the result is pure 7-bit ASCII.
// Pure: the same text always gives the same result. The empty text gives the empty text.
QString percentEncodedUtf8(QStringView text);

} // namespace encoding
