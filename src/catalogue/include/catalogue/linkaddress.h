#pragma once

#include <QStringView>
#include <QUrl>

namespace catalogue {

// How an address from the service or a page may reach the desktop.
enum class LinkHandling {
    Refuse,   // never: see isOpenableLink
    Open,     // at once: a download scheme (http, https, ftp, magnet, ed2k, thunder)
    AskFirst, // only once the user agrees: any other scheme would start whatever program the
              // desktop has for it (smb:, ssh:, ms-msdt:, ...)
};
LinkHandling linkHandling(QStringView address);

// The scheme an address is written with ("smb" for "smb://host/x"); empty when it has none.
QStringView linkScheme(QStringView address);

// Whether an address from the service or a page may be handed to the desktop: only an absolute
// URL "scheme:rest" with something after the colon, whose scheme is not file, javascript,
// vbscript or data (in any letter case). Local paths, UNC paths and addresses without a scheme
// are refused; a one-letter scheme is a drive letter ("C:\x.exe") and is refused too. The
// address is judged as written, before any parsing could rewrite it.
bool isOpenableLink(QStringView address);
bool isOpenableUrl(const QUrl &url);

} // namespace catalogue
