/*
 * Passes an address to xdg-open in a child process and reports one outcome through finished(). The
 * object deletes itself once the opener ends or fails to start, so it has to live on the heap.
 * Running out of patience reports StillRunning but stops nothing: the opener's later end only
 * deletes the object, as report() drops a second result.
 */
#include "widgets/shell.h"

#include "stopprocess.h"

#include <QProcess>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace widgets {

HandOver::HandOver(const QString &address, std::chrono::milliseconds patience, QObject *parent)
    : QObject(parent)
    , m_opener(new QProcess(this))
{
    // Nothing of the opener's output is wanted, and an unread pipe could stall it.
    m_opener->setStandardOutputFile(QProcess::nullDevice());
    m_opener->setStandardErrorFile(QProcess::nullDevice());
    connect(m_opener, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus how) {
        // An opener that crashed has no exit code of its own, so -1 stands in for it.
        if (how == QProcess::NormalExit && exitCode == 0)
            report({HandOverResult::Kind::Opened});
        else
            report({HandOverResult::Kind::Failed, how == QProcess::NormalExit ? exitCode : -1});
        deleteLater();
    });
    connect(m_opener, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            report({HandOverResult::Kind::NoOpener});
            // No finished() follows a failed start, so the object has to be released here as well.
            deleteLater();
        }
    });
    auto *impatience = new QTimer(this);
    impatience->setSingleShot(true);
    connect(impatience, &QTimer::timeout, this,
            [this] { report({HandOverResult::Kind::StillRunning}); });
    impatience->start(patience);
    m_opener->start(u"xdg-open"_s, {address});
}

HandOver::~HandOver()
{
    // The opener's own children, the program it started among them, are left alone.
    if (m_opener->state() != QProcess::NotRunning)
        stopWithoutWaiting(m_opener);
}

void HandOver::report(HandOverResult result)
{
    if (m_reported)
        return;
    m_reported = true;
    Q_EMIT finished(result);
}

} // namespace widgets
