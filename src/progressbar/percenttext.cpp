#include "percenttext.h"

#include <charconv>

namespace qelvo::progressbar {

QString percentText(std::optional<double> percent, const QLocale &locale)
{
    if (!percent)
        return {};
    // The general format with 15 digits switches to exponent form exactly when the exponent is
    // below -4 or at least 15 and drops trailing zeros: the platform's own number-to-text rule.
    // to_chars ignores the C library's locale, so the only separator is the one put in below.
    char buffer[40];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, *percent, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    text.replace(u'e', u'E');
    text.replace(u'.', locale.decimalPoint());
    return text;
}

} // namespace qelvo::progressbar
