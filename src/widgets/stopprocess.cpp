/*
 * Hands the process to the application object, which keeps it alive until its finished signal
 * deletes it.
 */
#include "stopprocess.h"

#include <QCoreApplication>
#include <QProcess>

namespace widgets {

void stopWithoutWaiting(QProcess *process)
{
    // Must come first: it would also cut the deleteLater connection made below.
    process->disconnect();
    process->setParent(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

} // namespace widgets
