/*
 * Keeps the window's layout and the search history in an INI file. Reading replaces a missing or
 * mistyped value with a default and drops a history entry that does not fit, so a damaged file
 * costs only parts of the state. Writing first moves a file it cannot parse out of the way, and
 * reports failure as text, with an empty string for success. An empty file name means that nothing
 * is read or written.
 */
#include "app/windowstate.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace app {

namespace {

const QString Group = u"window"_s;
const QString HistoryGroup = u"search-history"_s;

QByteArray bytes(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    // An entry edited into plain text comes back as a string and is treated as missing, not
    // converted.
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

// Whether `file` holds something other than settings in text, which writing would destroy.
bool unreadable(const QString &file)
{
    QFile in(file);
    if (!in.exists() || !in.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoded only for its side effect: hasError() knows of bad bytes once they have gone through
    // the decoder.
    [[maybe_unused]] const QString text = utf8(in.readAll());
    return utf8.hasError() || QSettings(file, QSettings::IniFormat).status() != QSettings::NoError;
}

} // namespace

WindowState readWindowState(const QString &file)
{
    if (file.isEmpty())
        return {};
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(Group);
    WindowState state;
    state.geometry = bytes(settings, u"geometry"_s);
    state.columns = bytes(settings, u"columns"_s);
    bool isNumber = false;
    const int field = settings.value(u"search-field"_s).toInt(&isNumber);
    // toInt() clears the flag for a missing key as well as for text such as "abc"; both give -1.
    state.searchField = isNumber ? field : -1;
    const int stripGrowth = settings.value(u"side-panels-growth"_s).toInt(&isNumber);
    state.stripGrowth = isNumber ? stripGrowth : 0;
    const int pageSize = settings.value(u"page-size"_s).toInt(&isNumber);
    state.pageSize = isNumber ? pageSize : 0;
    // The history is a group of its own beside this one; left open, the array would be looked up
    // inside it.
    settings.endGroup();

    const int count = settings.beginReadArray(HistoryGroup);
    for (int i = 0; i < count && i < session::SearchHistory::MaxEntries; ++i) {
        settings.setArrayIndex(i);
        const QVariant text = settings.value(u"text"_s);
        const int searchField = settings.value(u"field"_s).toInt(&isNumber);
        // The writer leaves out an empty scope, so a missing one must read as an empty string to
        // pass the type check below.
        const QVariant scope = settings.value(u"scope"_s, QString());
        // An unquoted "a, b" in the file is read as a string list and fails here. The range is
        // checked before the cast to the enum.
        if (text.typeId() == QMetaType::QString && scope.typeId() == QMetaType::QString &&
            isNumber && searchField >= 0 &&
            searchField <= static_cast<int>(catalogue::SearchField::All))
            state.searches.append({text.toString(),
                                   static_cast<catalogue::SearchField>(searchField),
                                   scope.toString()});
    }
    settings.endArray();
    return state;
}

QString whyUnwritable(const QString &file)
{
    if (file.isEmpty())
        return {};
    QString existing = file;
    // Climbs to the nearest path that exists: for "/a/b/c.ini" with only "/a" present it tries
    // "/a/b", then stops at "/a". The root is its own parent, which ends the loop.
    while (!QFileInfo::exists(existing)) {
        const QString above = QFileInfo(existing).path();
        if (above == existing)
            break;
        existing = above;
    }
    const QFileInfo found(existing);
    int error = 0;
    // A file that exists must be writable itself; for one still to be made, the nearest existing
    // path must be a directory that can be written to.
    if (existing == file && found.isDir())
        error = EISDIR;
    else if (existing != file && !found.isDir())
        error = ENOTDIR;
    else if (::access(QFile::encodeName(existing).constData(), W_OK) != 0)
        error = errno;
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

QString writeWindowState(const QString &file, const WindowState &state)
{
    if (file.isEmpty())
        return {};
    if (unreadable(file)) {
        const QString kept = file + u".bad"_s;
        // QFile::rename() does not replace an existing file, so the copy kept from an earlier time
        // has to go first.
        QFile::remove(kept);
        if (!QFile::rename(file, kept))
            return u"cannot keep the unreadable settings file %1 as %2; it was left as it was"_s
                .arg(file, kept);
    }
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(Group);
    settings.setValue(u"geometry"_s, state.geometry);
    settings.setValue(u"columns"_s, state.columns);
    settings.setValue(u"search-field"_s, state.searchField);
    settings.setValue(u"side-panels-growth"_s, state.stripGrowth);
    settings.setValue(u"page-size"_s, state.pageSize);
    settings.endGroup();

    // Writing fewer entries would leave the old ones beyond the new count in the file, and an
    // entry without a scope would inherit the one stored earlier at its position.
    settings.remove(HistoryGroup);
    settings.beginWriteArray(HistoryGroup, static_cast<int>(state.searches.size()));
    for (int i = 0; i < state.searches.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(u"text"_s, state.searches.at(i).text);
        settings.setValue(u"field"_s, static_cast<int>(state.searches.at(i).field));
        if (!state.searches.at(i).scope.isEmpty())
            settings.setValue(u"scope"_s, state.searches.at(i).scope);
    }
    settings.endArray();
    // Writes now, so that status() tells how it went; otherwise the file might be written only in
    // the destructor, after the result is returned.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return {};
    // QSettings keeps the system's reason to itself; asking again gets it.
    QFile probe(file);
    // Append mode asks for write access without emptying the file.
    const QString reason = probe.open(QIODevice::Append) ? u"not written"_s : probe.errorString();
    return u"cannot write %1: %2"_s.arg(file, reason);
}

} // namespace app
