#pragma once

#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace session {

// A file the user handed to a program: what identifies the file (catalogue::sameFileKey) and
// the record whose link it was.
struct OpenedFile
{
    QString fileKey;
    QString recordId;
    QString title;

    friend bool operator==(const OpenedFile &, const OpenedFile &) = default;
};

// How a record stands with what was opened before.
struct OpenedMark
{
    enum class Kind {
        None,
        Opened,   // a link of this record was opened
        SameFile, // not this record's links, but a file one of them fetches, under another title
    };
    Kind kind = Kind::None;
    // The title of another record under which one of this record's files was opened; empty
    // when there is none.
    QString otherTitle;

    friend bool operator==(const OpenedMark &, const OpenedMark &) = default;
};

// The files the user opened, remembered across pages, searches and restarts in one file of
// the settings folder. It keeps the `bound` most recent (record, file) pairs, the oldest
// forgotten first. A file that cannot be read as one this class wrote is an empty memory, and
// is replaced at the next opening. The file is read, and written, on a worker thread, one job
// after the other, each write replacing the file whole (QSaveFile): the window never waits for
// the disk, start-up included, and a write cut short leaves the previous file. What is opened
// before the file has been read is kept and written after it, with what the file held.
class OpenedRecords final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenedRecords)

public:
    static constexpr qsizetype DefaultBound = 2000;

    // Starts reading `path`; an empty path remembers for this run only.
    explicit OpenedRecords(QString path, qsizetype bound = DefaultBound, QObject *parent = nullptr);
    // Waits for the last write.
    ~OpenedRecords() override;

    void remember(const OpenedFile &file);
    // Where the record `recordId`, whose links fetch `fileKeys`, stands.
    OpenedMark markFor(const QString &recordId, const QStringList &fileKeys) const;
    const QList<OpenedFile> &files() const { return m_files; }
    // Whether the file has been read (changed() tells when).
    bool isLoaded() const { return m_loaded; }

Q_SIGNALS:
    // What is remembered changed: the file was read, or a file was opened.
    void changed();
    // The file could not be written at `path`, for the system's `reason`: once, at the first
    // failure, however often it fails after it. What is remembered stays for this run.
    void saveFailed(const QString &path, const QString &reason);

private:
    void takeLoaded(const QList<OpenedFile> &loaded);
    void index();
    void save();
    void saveFailedWith(const QString &reason);

    QString m_path;
    qsizetype m_bound;
    // Oldest first.
    QList<OpenedFile> m_files;
    QMultiHash<QString, qsizetype> m_byKey;
    QHash<QString, qsizetype> m_byRecord;
    bool m_loaded = false;
    bool m_saveFailureSaid = false;
    // What the file held, for the writes the worker makes before this object has it.
    std::shared_ptr<QList<OpenedFile>> m_fromFile = std::make_shared<QList<OpenedFile>>();
    // One thread: the read, then each write, in order.
    QThreadPool m_disk;
};

// The file's bytes for `files`, and `files` from them: nothing for bytes that are not such a
// file, whatever they hold.
QByteArray openedFilesBytes(const QList<OpenedFile> &files);
std::optional<QList<OpenedFile>> openedFilesFrom(const QByteArray &bytes);

} // namespace session
