/*
 * Keeps a bounded list of opened files, oldest first, and marks records whose files are in it. The
 * list in memory belongs to the object's own thread, while a worker pool reads and writes the
 * file. Loading starts in the constructor, and what is remembered before it ends is merged over
 * what the file held. Each remembered file rebuilds the two lookup tables and then queues a write
 * of the whole list.
 */
#include "session/openedrecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace session {

namespace {

// openedFilesFrom() refuses a file with another number, so a change of layout needs a new one
// here.
constexpr int formatVersion = 1;
// Far past the file the bound allows: a larger one is not ours.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;

// `older` then `newer`, a pair in both kept where `newer` has it, the oldest past `bound` left
// out.
QList<OpenedFile> merged(QList<OpenedFile> older, const QList<OpenedFile> &newer, qsizetype bound)
{
    // With a bound of 3, older A B C and newer A D give B C, then B C A D, and at last C A D.
    for (const OpenedFile &file : newer) {
        older.removeIf([&file](const OpenedFile &kept) {
            return kept.fileKey == file.fileKey && kept.recordId == file.recordId;
        });
    }
    older += newer;
    if (older.size() > bound)
        older.remove(0, older.size() - bound);
    return older;
}

} // namespace

// An entry is an array of key, record id and title in that order; openedFilesFrom() reads them by
// position, so both must change together.
QByteArray openedFilesBytes(const QList<OpenedFile> &files)
{
    QJsonArray entries;
    for (const OpenedFile &file : files)
        entries.append(QJsonArray{file.fileKey, file.recordId, file.title});
    return QJsonDocument(QJsonObject{{u"version"_s, formatVersion}, {u"opened"_s, entries}})
        .toJson(QJsonDocument::Compact);
}

// All or nothing: one malformed entry refuses the whole file. A valid file with no entries gives
// an empty list, not nullopt. The record id and title may be empty, the key may not.
std::optional<QList<OpenedFile>> openedFilesFrom(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // A missing version reads as an undefined value, which differs from the number and is refused
    // too.
    if (root.value(u"version"_s) != QJsonValue(formatVersion) || !root.value(u"opened"_s).isArray())
        return std::nullopt;
    QList<OpenedFile> files;
    const QJsonArray entries = root.value(u"opened"_s).toArray();
    files.reserve(entries.size());
    for (const QJsonValue &entry : entries) {
        const QJsonArray fields = entry.toArray();
        // An entry that is no array reads as an empty one, so the size test catches it.
        if (fields.size() != 3 || !fields.at(0).isString() || !fields.at(1).isString() ||
            !fields.at(2).isString() || fields.at(0).toString().isEmpty())
            return std::nullopt;
        files.append({fields.at(0).toString(), fields.at(1).toString(), fields.at(2).toString()});
    }
    return files;
}

// An empty path means a list kept in memory only: it counts as loaded at once and save() does
// nothing.
OpenedRecords::OpenedRecords(QString path, qsizetype bound, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_bound(bound)
{
    // One thread makes the jobs run in the order they were started: the read before any write, and
    // an older list never over a newer one.
    m_disk.setMaxThreadCount(1);
    if (m_path.isEmpty()) {
        m_loaded = true;
        return;
    }
    m_disk.start([this, path = m_path, fromFile = m_fromFile] {
        QFile file(path);
        // A file that is absent, too large or malformed leaves the list empty, yet takeLoaded() is
        // still called, so loading ends either way.
        if (file.open(QIODevice::ReadOnly) && file.size() <= maxFileSize) {
            if (std::optional<QList<OpenedFile>> read = openedFilesFrom(file.readAll()))
                *fromFile = std::move(*read);
        }
        // Delivered on this object's thread; dropped if it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, loaded = *fromFile] { takeLoaded(loaded); }, Qt::QueuedConnection);
    });
}

OpenedRecords::~OpenedRecords()
{
    // The jobs use this object to post their results, so it must outlive them. Waiting also lets
    // the last queued save finish.
    m_disk.waitForDone();
}

void OpenedRecords::takeLoaded(const QList<OpenedFile> &loaded)
{
    // What was opened meanwhile is the more recent.
    m_files = merged(loaded, m_files, m_bound);
    // Before changed(), since a receiver may call markFor(), which needs positions that fit the
    // new list.
    index();
    m_loaded = true;
    Q_EMIT changed();
}

void OpenedRecords::index()
{
    // m_byKey holds positions in m_files, which any merge may shift, so both tables are built anew
    // after each one.
    m_byKey.clear();
    m_byRecord.clear();
    m_byKey.reserve(m_files.size());
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        m_byKey.insert(m_files.at(i).fileKey, i);
        ++m_byRecord[m_files.at(i).recordId];
    }
}

void OpenedRecords::remember(const OpenedFile &file)
{
    // A pair already in the list moves to the newest end and takes the new title.
    m_files = merged(std::move(m_files), {file}, m_bound);
    index();
    Q_EMIT changed();
    save();
}

void OpenedRecords::save()
{
    if (m_path.isEmpty())
        return;
    // Before this object has what the file held, the worker, which read it, adds it; the jobs
    // run in order, so the read is done by then.
    m_disk.start([this, path = m_path, files = m_files, bound = m_bound,
                  fromFile = m_loaded ? nullptr : m_fromFile] {
        // The same merge as in takeLoaded(), so a file remembered before loading ends does not
        // wipe out the entries kept earlier.
        const QByteArray bytes =
            openedFilesBytes(fromFile ? merged(*fromFile, files, bound) : files);
        // A folder that cannot be made shows as a failed open below.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The old file is replaced only at commit(), so a failed write leaves it whole.
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
            return;
        // Delivered on this object's thread; dropped if it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, reason = out.errorString()] { saveFailedWith(reason); },
            Qt::QueuedConnection);
    });
}

void OpenedRecords::saveFailedWith(const QString &reason)
{
    // Only the first failure is told; later ones stop here.
    if (m_saveFailureSaid)
        return;
    m_saveFailureSaid = true;
    Q_EMIT saveFailed(m_path, reason);
}

// Opened wins over SameFile, but otherTitle is filled in for both. With only key k opened for
// record r1, r2 with key k gets SameFile and r1's title, while r1 itself gets Opened and no title.
OpenedMark OpenedRecords::markFor(const QString &recordId, const QStringList &fileKeys) const
{
    OpenedMark mark;
    if (m_byRecord.contains(recordId))
        mark.kind = OpenedMark::Kind::Opened;
    for (const QString &key : fileKeys) {
        // One key may have been opened for several records. Equal keys lie side by side, so the
        // walk ends at the first different one.
        for (auto it = m_byKey.constFind(key); it != m_byKey.cend() && it.key() == key; ++it) {
            const OpenedFile &file = m_files.at(*it);
            if (file.recordId == recordId)
                continue;
            if (mark.kind == OpenedMark::Kind::None)
                mark.kind = OpenedMark::Kind::SameFile;
            mark.otherTitle = file.title;
            return mark;
        }
    }
    return mark;
}

} // namespace session
