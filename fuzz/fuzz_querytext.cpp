// The encoder never fails, writes only ASCII, and its result percent-decodes to well-formed
// UTF-8 of the input with lone surrogates read as U+FFFD.
#include "encoding/querytext.h"
#include "fuzzinput.h"

#include <QByteArray>
#include <QUtf8StringView>

#include <cstdlib>

namespace {

QString withLoneSurrogatesReplaced(const QString &text)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::codeUnits(data, size);
    const QString encoded = encoding::GBtoUTF8(text);

    for (QChar c : encoded) {
        if (c.unicode() >= 0x80)
            std::abort();
    }
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toLatin1());
    if (!QUtf8StringView(bytes).isValidUtf8())
        std::abort();
    // Compared as bytes: decoding would drop a leading U+FEFF as a byte order mark.
    if (bytes != withLoneSurrogatesReplaced(text).toUtf8())
        std::abort();
    return 0;
}
