#pragma once

#include <QObject>
#include <QString>

namespace catalogue {
class RecordModel;
}

namespace session {

// What the user narrowed the page on screen to: a text the shown records must hold in their
// title, remark or category (compared folded, see catalogue::foldedForMatching). It outlives a
// new page, which is filtered as it arrives. Empty means every record is shown.
class RecordFilter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordFilter)

public:
    explicit RecordFilter(const catalogue::RecordModel *records, QObject *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // Whether the text narrows anything: one of spaces only does not.
    bool isActive() const { return !m_folded.trimmed().isEmpty(); }
    // Whether the record at `row` of the page is shown.
    bool accepts(int row) const;
    // How many records of the page are shown.
    int shownCount() const;
    int recordCount() const;

Q_SIGNALS:
    // The records shown may be others: the text changed, or a new page came while it narrows.
    void changed();

private:
    const catalogue::RecordModel *m_records;
    QString m_text;
    QString m_folded;
};

} // namespace session
