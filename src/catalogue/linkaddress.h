#pragma once

#include <QString>
#include <QUrl>

namespace catalogue {

// The address text of a download entry as a URL for the desktop to open, in full Unicode.
// Parsed tolerantly (spaces and non-ASCII characters are percent-encoded, nothing is trimmed),
// never as a local path: a text without a scheme stays relative.
// Returns an invalid (empty) URL when the text does not parse, or when parsing would change
// what the address names: QUrl lower-cases and validates the host part, which corrupts
// schemes that carry a payload there (thunder://<base64>, ed2k://|file|...|/), so such an
// address is refused rather than opened altered.
QUrl linkFromAddress(const QString &address);

// Whether a URL may be handed to the desktop: a valid, absolute URL whose scheme is not
// file, javascript, vbscript or data (compared in any letter case). A one-letter scheme is a
// drive letter ("C:\x.exe" parses with scheme "c") and is refused too, as is a bare scheme
// with nothing after it. Relative URLs (no scheme: local paths, UNC paths, "www.x.com") are
// refused.
bool isOpenableLink(const QUrl &url);

} // namespace catalogue
