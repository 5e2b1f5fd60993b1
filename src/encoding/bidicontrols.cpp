/*
 * Rewrites a string so that bidirectional controls turn into visible bracketed marks, copying the
 * text between them in whole runs.
 */
#include "encoding/bidicontrols.h"

namespace encoding {

namespace {

bool isBidiControl(char16_t c)
{
    return (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
}

} // namespace

QString withBidiControlsShown(QStringView text)
{
    QString shown;
    // Start of the run not yet copied: in "a", U+202E, "b" the control at index 1 sets this to 2,
    // leaving "b" for the last append.
    qsizetype copiedUpTo = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (!isBidiControl(c))
            continue;
        if (shown.isNull())
            shown.reserve(text.size() + 16);
        shown.append(text.mid(copiedUpTo, at - copiedUpTo));
        shown.append(QStringLiteral("[U+%1]").arg(int(c), 4, 16, QLatin1Char('0')).toUpper());
        copiedUpTo = at + 1;
    }
    if (shown.isNull())
        return text.toString();
    shown.append(text.mid(copiedUpTo));
    return shown;
}

} // namespace encoding
