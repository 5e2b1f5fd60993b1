#include "platform/skin.h"

#include <QApplication>
#include <QFile>

namespace platform {

namespace {
// A skin is a style sheet; anything larger is not one and is not worth parsing.
constexpr qint64 MaxSkinBytes = 4 * 1024 * 1024;
} // namespace

bool attachSkin(QApplication &application, const QString &skinFilePath)
{
    QFile file(skinFilePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxSkinBytes)
        return false;
    const QByteArray sheet = file.readAll();
    if (sheet.isEmpty() && file.error() != QFileDevice::NoError)
        return false;
    application.setStyleSheet(QString::fromUtf8(sheet));
    return true;
}

} // namespace platform
