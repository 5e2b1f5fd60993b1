#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing {

// A desktop of the test's own making: a folder put first on PATH (for the whole run of the
// test, put back when the object goes) that holds stand-ins for xdg-open and xdg-mime, and the
// desktop entries xdg-mime names, found through XDG_DATA_HOME.
class FakeDesktop
{
public:
    FakeDesktop();
    ~FakeDesktop();
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    // xdg-open runs `body` (shell commands; "$1" is the address). It writes its arguments,
    // one per line, to arguments() first.
    void setOpener(const QByteArray &body);
    // No xdg-open, and nothing else of the system's, on PATH.
    void removeOpener();
    // xdg-mime names `desktopId` for `scheme`, whose entry is called `name`; other schemes
    // have no program.
    void setSchemeProgram(const QString &scheme, const QString &desktopId, const QString &name);
    // xdg-mime runs `body` instead.
    void setMimeQuery(const QByteArray &body);
    // What the last xdg-open run was given; empty before one.
    QString arguments() const;
    // The address each xdg-open run was given, in the order they ran.
    QStringList handedOver() const;

private:
    void writeScript(const QString &name, const QByteArray &body);

    QTemporaryDir m_dir;
    QByteArray m_path;
    QByteArray m_dataHome;
};

} // namespace testing
