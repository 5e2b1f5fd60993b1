// The encoder never fails, writes only ASCII, and its result percent-decodes to well-formed
// UTF-8 of the input with lone surrogates read as U+FFFD.
#include "encoding/querytext.h"
#include "fuzzinput.h"
#include "support/unicodetext.h"

#include <QByteArray>
#include <QUtf8StringView>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = fuzz::codeUnits(data, size);
    const QString encoded = encoding::percentEncodedUtf8(text);

    for (QChar c : encoded) {
        if (c.unicode() >= 0x80)
            std::abort();
    }
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toLatin1());
    if (!QUtf8StringView(bytes).isValidUtf8())
        std::abort();
    // Compared as bytes: decoding would drop a leading U+FEFF as a byte order mark.
    if (bytes != testsupport::withLoneSurrogatesReplaced(text).toUtf8())
        std::abort();
    return 0;
}
