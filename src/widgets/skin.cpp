/*
 * Dresses the application in a style sheet read from disk, choosing the light or dark file by the
 * palette in force at the time of the call. When the file can't be opened, is too large or fails
 * to read, attachSkin() returns false and leaves the current style sheet in place.
 */
#include "widgets/skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>

namespace widgets {

namespace {
// A skin is a style sheet; anything larger is not one and is not worth parsing.
constexpr qint64 MaxSkinBytes = 4 * 1024 * 1024;
} // namespace

bool isDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

QString darkSkinFile(const QString &skinFilePath)
{
    const QFileInfo skin(skinFilePath);
    const QString suffix = skin.suffix();
    // Only the last suffix is split off: "a.b.css" becomes "a.b-dark.css", and a name without a
    // suffix just gains "-dark".
    QString name = skin.completeBaseName() + QStringLiteral("-dark");
    if (!suffix.isEmpty())
        name += u'.' + suffix;
    return skin.dir().filePath(name);
}

bool attachSkin(QApplication &application, const QString &skinFilePath)
{
    const bool dark = isDarkPalette(QGuiApplication::palette());
    QFile file(dark ? darkSkinFile(skinFilePath) : skinFilePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxSkinBytes)
        return false;
    const QByteArray sheet = file.readAll();
    // An empty file is accepted and clears the style sheet; emptiness counts as failure only with
    // a read error.
    if (sheet.isEmpty() && file.error() != QFileDevice::NoError)
        return false;
    application.setStyleSheet(QString::fromUtf8(sheet));
    return true;
}

} // namespace widgets
