/*
 * Looks for the skin file under a short list of paths built from the program's folder and settles
 * on the first that is a regular file.
 */
#include "app/launch/skinlocation.h"

#include "installlayout.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace app::launch {

QStringList skinFileCandidates(const QString &programDir)
{
    const QDir dir(programDir);
    const QString skin = u"dada/skin.she"_s;
    return {
        QDir::cleanPath(dir.filePath(skin)),
        QDir::cleanPath(dir.filePath(QString::fromUtf8(install::DataFromProgram) + u'/' + skin))};
}

QString locateSkinFile(const QString &programDir)
{
    const QStringList candidates = skinFileCandidates(programDir);
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    // With no file at either path the first is returned all the same, so a result does not prove
    // that the file exists.
    return candidates.constFirst();
}

} // namespace app::launch
