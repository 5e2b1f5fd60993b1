#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace catalogue {

// Why an address cannot be opened as it was written, though its scheme is one we open.
enum class LinkProblem {
    None,
    ThunderNotBase64,  // the text after "thunder://" is not base64
    ThunderNotWrapped, // decoded, it is not "AA" + address + "ZZ"
    ThunderEmpty,      // nothing between "AA" and "ZZ"
    ThunderNotText,    // the address inside is neither UTF-8 nor GB18030 text
    ThunderNested,     // the address inside is another thunder link
};

// What a link from the service leads to. A thunder link ("thunder://" + base64 of "AA" +
// address + "ZZ") leads to the address it wraps: that is what is shown, opened and copied, and
// `original` keeps what the service sent. Any other address leads to itself.
struct LinkTarget
{
    QString address;  // what is shown, opened and copied
    QString original; // the thunder link as sent; empty when the address was not wrapped
    LinkProblem problem = LinkProblem::None;

    bool isUnwrapped() const { return !original.isEmpty(); }
    friend bool operator==(const LinkTarget &, const LinkTarget &) = default;
};

// Unwraps a thunder link; any other address, and a thunder link that does not decode (with
// its problem), is its own target unchanged. The payload may be standard or URL-safe base64,
// with or without padding and one trailing "/". The wrapped address is not trimmed.
LinkTarget resolveLink(const QString &written);

// The reason for `problem` in the interface language; empty for None.
QString linkProblemText(LinkProblem problem);

// What tells a link apart from others with the same label, short enough for a line: the host
// and file name of a web address, the name a magnet or ed2k link gives its file (else its
// hash), the address itself otherwise.
QString distinguishingText(QStringView address);

// A key equal for links that fetch the same file: "btih:" and the info hash in lower-case hex
// for a magnet link that has one (base32 hashes converted), "ed2k:" and the lower-case hash for
// an ed2k file link or a magnet link carrying one, the address itself otherwise (host names of
// web addresses in lower case). Give it a resolved address, so that a thunder link and the
// address it wraps agree.
QString sameFileKey(QStringView address);

// The same-file keys of the links `downloadField` holds (each resolved first), without repeats.
QStringList sameFileKeys(QStringView downloadField);

} // namespace catalogue
