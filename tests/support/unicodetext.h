#pragma once

#include <QString>

namespace testsupport {

// What a UTF-16 text means once it has been through UTF-8: surrogate pairs stay, lone
// surrogates (which UTF-8 cannot carry) become U+FFFD.
inline QString withLoneSurrogatesReplaced(const QString &text)
{
    QString expected;
    expected.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            expected.append(unit);
            expected.append(text.at(++i));
        } else if (unit.isSurrogate()) {
            expected.append(QChar(QChar::ReplacementCharacter));
        } else {
            expected.append(unit);
        }
    }
    return expected;
}

} // namespace testsupport
