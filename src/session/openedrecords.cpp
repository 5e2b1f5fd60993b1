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

constexpr int formatVersion = 1;
// Far past the file the bound allows: a larger one is not ours.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;

} // namespace

QByteArray openedFilesBytes(const QList<OpenedFile> &files)
{
    QJsonArray entries;
    for (const OpenedFile &file : files)
        entries.append(QJsonArray{file.fileKey, file.recordId, file.title});
    return QJsonDocument(QJsonObject{{u"version"_s, formatVersion}, {u"opened"_s, entries}})
        .toJson(QJsonDocument::Compact);
}

std::optional<QList<OpenedFile>> openedFilesFrom(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    if (root.value(u"version"_s) != QJsonValue(formatVersion) || !root.value(u"opened"_s).isArray())
        return std::nullopt;
    QList<OpenedFile> files;
    const QJsonArray entries = root.value(u"opened"_s).toArray();
    files.reserve(entries.size());
    for (const QJsonValue &entry : entries) {
        const QJsonArray fields = entry.toArray();
        if (fields.size() != 3 || !fields.at(0).isString() || !fields.at(1).isString() ||
            !fields.at(2).isString() || fields.at(0).toString().isEmpty())
            return std::nullopt;
        files.append({fields.at(0).toString(), fields.at(1).toString(), fields.at(2).toString()});
    }
    return files;
}

OpenedRecords::OpenedRecords(QString path, qsizetype bound, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_bound(bound)
{
    m_writer.setMaxThreadCount(1);
    QFile file(m_path);
    if (!m_path.isEmpty() && file.open(QIODevice::ReadOnly) && file.size() <= maxFileSize) {
        if (std::optional<QList<OpenedFile>> read = openedFilesFrom(file.readAll()))
            m_files = std::move(*read);
    }
    if (m_files.size() > m_bound)
        m_files.remove(0, m_files.size() - m_bound);
    index();
}

OpenedRecords::~OpenedRecords()
{
    m_writer.waitForDone();
}

void OpenedRecords::index()
{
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
    m_files.removeIf([&file](const OpenedFile &kept) {
        return kept.fileKey == file.fileKey && kept.recordId == file.recordId;
    });
    m_files.append(file);
    if (m_files.size() > m_bound)
        m_files.remove(0, m_files.size() - m_bound);
    index();
    Q_EMIT changed();
    if (m_path.isEmpty())
        return;
    m_writer.start([path = m_path, bytes = openedFilesBytes(m_files)] {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size())
            out.commit();
    });
}

OpenedMark OpenedRecords::markFor(const QString &recordId, const QStringList &fileKeys) const
{
    OpenedMark mark;
    if (m_byRecord.contains(recordId))
        mark.kind = OpenedMark::Kind::Opened;
    for (const QString &key : fileKeys) {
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
