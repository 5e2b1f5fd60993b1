#pragma once

#include <QStringView>
#include <QUrl>

namespace catalogue {

// Whether an address from the service or a page may be handed to the desktop: only an absolute
// URL "scheme:rest" with something after the colon, whose scheme is not file, javascript,
// vbscript or data (in any letter case). Local paths, UNC paths and addresses without a scheme
// are refused; a one-letter scheme is a drive letter ("C:\x.exe") and is refused too. The
// address is judged as written, before any parsing could rewrite it.
bool isOpenableLink(QStringView address);
bool isOpenableUrl(const QUrl &url);

} // namespace catalogue
