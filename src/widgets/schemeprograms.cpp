/*
 * Finds the program that handles a link scheme by asking xdg-mime in a child process, and
 * remembers the answer by lower-case scheme. program() does not wait for the query: the first call
 * for a scheme stores a pending entry and starts it, and later calls read that entry. The query's
 * end, its failure to start or a timeout leads to settle(), which takes the first answer and emits
 * found(). A desktop id that comes back is turned into a readable name through desktopEntryName().
 */
#include "widgets/schemeprograms.h"

#include "stopprocess.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace widgets {

namespace {

// A desktop entry is a few kilobytes; a file past this is no entry to read a name from.
constexpr qint64 maxDesktopEntrySize = 256 * 1024;

// Expects lower-case text, which program() sees to. Empty text, or text with a slash or a space,
// is refused before it can become part of the query's argument.
bool isSchemeText(const QString &scheme)
{
    return !scheme.isEmpty() && std::all_of(scheme.cbegin(), scheme.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
               c == u'.';
    });
}

// The program's name from its desktop entry, found where the desktop keeps them; the entry's
// id without ".desktop" when the entry cannot be read or names nothing.
QString programName(const QString &desktopId)
{
    QString name;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    QFile entry(path);
    if (!path.isEmpty() && entry.open(QIODevice::ReadOnly) && entry.size() <= maxDesktopEntrySize)
        name = desktopEntryName(entry.readAll(), QLocale().name());
    if (name.isEmpty()) {
        name = desktopId;
        if (name.endsWith(u".desktop"_s))
            name.chop(8);
    }
    return name;
}

} // namespace

SchemePrograms::SchemePrograms(std::chrono::milliseconds patience, QObject *parent)
    : QObject(parent)
    , m_patience(patience)
{
}

SchemePrograms::~SchemePrograms()
{
    // QProcess's own destructor would wait for a child still running, so the queries are dealt
    // with here before QObject deletes them.
    for (QProcess *query : findChildren<QProcess *>(Qt::FindDirectChildrenOnly))
        stopWithoutWaiting(query);
}

SchemeProgram SchemePrograms::program(const QString &scheme)
{
    const QString key = scheme.toLower();
    if (!isSchemeText(key))
        return {SchemeProgram::State::None, {}};
    if (const auto known = m_programs.constFind(key); known != m_programs.cend())
        return *known;
    // Stored before the query starts: a second call then finds it and starts no other, and
    // settle() has an entry to replace.
    m_programs.insert(key, {});
    lookUp(key);
    // Read again, in case a failure reported during the start has already settled it.
    return m_programs.value(key);
}

void SchemePrograms::lookUp(const QString &scheme)
{
    auto *query = new QProcess(this);
    query->setStandardErrorFile(QProcess::nullDevice());
    auto *impatience = new QTimer(query);
    impatience->setSingleShot(true);
    connect(impatience, &QTimer::timeout, this, [this, query, scheme] {
        // Stored before the kill, because a killed query does not end as a NormalExit and the
        // handler below would settle it as None.
        settle(scheme, {SchemeProgram::State::Unknown, {}});
        // Its end, which follows, finds the answer given.
        query->kill();
    });
    connect(query, &QProcess::finished, this,
            [this, query, scheme](int exitCode, QProcess::ExitStatus how) {
                query->deleteLater();
                const QString desktopId =
                    QString::fromLocal8Bit(query->readAllStandardOutput()).trimmed();
                // An id with a slash would be located as a path rather than a plain file name, so
                // it counts as no answer.
                if (how != QProcess::NormalExit || exitCode != 0 || desktopId.isEmpty() ||
                    desktopId.contains(u'/')) {
                    settle(scheme, {SchemeProgram::State::None, {}});
                    return;
                }
                settle(scheme, {SchemeProgram::State::Known, programName(desktopId)});
            });
    connect(query, &QProcess::errorOccurred, this, [this, query, scheme](QProcess::ProcessError e) {
        // After other errors, such as the crash that kill() causes, finished() still comes and
        // cleans up; after a failed start it does not.
        if (e != QProcess::FailedToStart)
            return;
        query->deleteLater();
        // xdg-mime comes with xdg-open: without it no link reaches any program.
        settle(scheme, {SchemeProgram::State::None, {}});
    });
    impatience->start(m_patience);
    query->start(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"x-scheme-handler/"_s + scheme});
}

void SchemePrograms::settle(const QString &scheme, SchemeProgram program)
{
    if (m_programs.value(scheme).state != SchemeProgram::State::LookingUp)
        return;
    m_programs.insert(scheme, std::move(program));
    Q_EMIT found(scheme);
}

// Preference goes by key, not by order in the file. For "de_AT", an entry with Name=Files and then
// Name[de]=Dateien leaves the Name[de_AT] slot empty and gives "Dateien". The result is empty when
// no key has a value.
QString desktopEntryName(QByteArrayView entry, const QString &localeName)
{
    const QString language = localeName.section(u'_', 0, 0);
    const QString keys[] = {u"Name["_s + localeName + u']', u"Name["_s + language + u']',
                            u"Name"_s};
    QString found[std::size(keys)];
    bool inEntryGroup = false;
    const QList<QByteArray> lines = entry.toByteArray().split('\n');
    for (const QByteArray &rawLine : lines) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            // Any other group header switches reading off, so a Name in a later group is not taken
            // for the program's.
            inEntryGroup = line == u"[Desktop Entry]"_s;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntryGroup || equals < 0)
            continue;
        const QString key = line.first(equals).trimmed();
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            if (key == keys[i] && found[i].isEmpty())
                found[i] = line.sliced(equals + 1).trimmed();
        }
    }
    for (const QString &name : found) {
        if (!name.isEmpty())
            return name;
    }
    return {};
}

} // namespace widgets
