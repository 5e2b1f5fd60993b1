#include "aboutbox.h"

#include "buildsettings.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace app {

namespace {

QString aboutText()
{
    const QString version = QCoreApplication::applicationVersion().isEmpty()
                                ? QString::fromLatin1(build::Version)
                                : QCoreApplication::applicationVersion();
    return QCoreApplication::translate("app::AboutBox", "Qelvo %1").arg(version) + u"\n\n"_s +
           QCoreApplication::translate("app::AboutBox", "浏览可下载资源目录的客户端。") +
           u"\n\n"_s +
           //: %1 is the Qt version the program runs on, %2 the one it was built with.
           QCoreApplication::translate("app::AboutBox", "Qt %1（构建时为 %2）")
               .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR)) +
           u"\n\n"_s + QCoreApplication::translate("app::AboutBox", "许可：") + u'\n' +
           //: %1 is an SPDX licence expression.
           QCoreApplication::translate("app::AboutBox", "Qelvo：%1")
               .arg(QString::fromLatin1(build::ProjectLicense)) +
           u'\n' +
           QCoreApplication::translate("app::AboutBox",
                                       "Qt 与 Qt WebEngine：GNU LGPL 3.0（LGPL-3.0-only）") +
           u'\n' +
           QCoreApplication::translate(
               "app::AboutBox",
               "Qt WebEngine 所含的 Chromium：BSD-3-Clause 及其所附各组件的许可");
}

} // namespace

void showAboutBox(QWidget *window)
{
    const auto name = u"aboutBox"_s;
    if (auto *open = window->findChild<QMessageBox *>(name, Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Information,
                                QCoreApplication::translate("app::AboutBox", "关于 Qelvo"),
                                aboutText(), QMessageBox::Close, window);
    box->setObjectName(name);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setIconPixmap(window->windowIcon().pixmap(64, 64));
    box->show();
}

} // namespace app
