/*
 * Sets up a temporary folder with shell scripts in bin and desktop entries in data/applications,
 * and points PATH and XDG_DATA_HOME at it until the object is destroyed. The fake opener reports
 * through two files in that folder, which the reading methods parse afterwards. A setter called
 * later replaces the whole script, so a test can change the behaviour between runs.
 */
#include "support/fakedesktop.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace testing {

FakeDesktop::FakeDesktop()
    : m_path(qgetenv("PATH"))
    , m_dataHome(qgetenv("XDG_DATA_HOME"))
{
    QDir(m_dir.path()).mkpath(u"bin"_s);
    QDir(m_dir.path()).mkpath(u"data/applications"_s);
    qputenv("PATH", m_dir.filePath(u"bin"_s).toUtf8() + ':' + m_path);
    qputenv("XDG_DATA_HOME", m_dir.filePath(u"data"_s).toUtf8());
    setOpener("exit 0");
    writeScript(u"xdg-mime"_s, "exit 0");
}

FakeDesktop::~FakeDesktop()
{
    qputenv("PATH", m_path);
    // qgetenv gives a null array for an unset variable but a merely empty one for a variable set
    // to nothing; only the first is unset again.
    if (m_dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_dataHome);
}

void FakeDesktop::writeScript(const QString &name, const QByteArray &body)
{
    const QString path = m_dir.filePath(u"bin/"_s + name);
    QFile script(path + u".new"_s);
    if (!script.open(QIODevice::WriteOnly))
        return;
    script.write("#!/bin/sh\n" + body + '\n');
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Replaced whole, never rewritten in place: a script being run keeps its old text.
    QFile::remove(path);
    // QFile::rename does not overwrite, so the old script has to be gone by now.
    script.rename(path);
}

void FakeDesktop::setOpener(const QByteArray &body)
{
    // The arguments file starts afresh on each run (>), while handed-over gains one line per run
    // (>>).
    const QByteArray record = "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                              m_dir.filePath(u"arguments"_s).toUtf8() +
                              "\"\nprintf '%s\\n' \"$1\" >> \"" +
                              m_dir.filePath(u"handed-over"_s).toUtf8() + "\"\n";
    writeScript(u"xdg-open"_s, record + body);
}

void FakeDesktop::removeOpener()
{
    QFile::remove(m_dir.filePath(u"bin/xdg-open"_s));
    QFile::remove(m_dir.filePath(u"bin/xdg-mime"_s));
    qputenv("PATH", m_dir.filePath(u"bin"_s).toUtf8());
}

void FakeDesktop::setSchemeProgram(const QString &scheme, const QString &desktopId,
                                   const QString &name)
{
    // A scheme that does not match prints nothing, and the closing exit 0 still reports success.
    // For mailto, the third argument must be x-scheme-handler/mailto.
    setMimeQuery("[ \"$3\" = \"x-scheme-handler/" + scheme.toUtf8() + "\" ] && echo " +
                 desktopId.toUtf8() + "\nexit 0");
    QFile entry(m_dir.filePath(u"data/applications/"_s + desktopId));
    // The second group has a Name too, which catches a reader that looks beyond [Desktop Entry].
    if (entry.open(QIODevice::WriteOnly))
        entry.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                    "\nExec=true %u\n\n[Desktop Action New]\nName=Not this one\n");
}

void FakeDesktop::setMimeQuery(const QByteArray &body)
{
    writeScript(u"xdg-mime"_s, body);
}

QString FakeDesktop::arguments() const
{
    QFile file(m_dir.filePath(u"arguments"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList FakeDesktop::handedOver() const
{
    QFile file(m_dir.filePath(u"handed-over"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList addresses = QString::fromUtf8(file.readAll()).split(u'\n');
    // Every record ends in a newline, so "a\nb\n" splits into a, b and an empty string.
    addresses.removeLast();
    return addresses;
}

} // namespace testing
