/*
 * Adds to the title column an icon and a sentence for records opened before, or whose file was
 * opened under another record; everything else passes through from the source model. data() asks
 * markOf(), which works out a row's mark on first use and keeps it in m_marks. A reset of the
 * records or a change in the opened ones empties that cache.
 */
#include "openedmarks.h"

#include "catalogue/linktarget.h"
#include "catalogue/recordmodel.h"

#include <QApplication>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace app {

OpenedMarks::OpenedMarks(QAbstractItemModel *records, const session::OpenedRecords *opened,
                         QObject *parent)
    : QIdentityProxyModel(parent)
    , m_opened(opened)
{
    setSourceModel(records);
    connect(records, &QAbstractItemModel::modelReset, this, &OpenedMarks::forgetMarks);
    connect(opened, &session::OpenedRecords::changed, this, [this] {
        // Must come before dataChanged: a view may ask again during the signal and would get the
        // old marks.
        forgetMarks();
        if (const int rows = rowCount(); rows > 0) {
            const QModelIndex first = index(0, catalogue::RecordModel::TitleColumn);
            const QModelIndex last = index(rows - 1, catalogue::RecordModel::TitleColumn);
            Q_EMIT dataChanged(
                first, last, {Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
        }
    });
}

void OpenedMarks::forgetMarks()
{
    m_marks.clear();
}

session::OpenedMark OpenedMarks::markOf(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // Also taken after forgetMarks(): the empty list grows to one unset mark per row.
    if (m_marks.size() != rowCount())
        m_marks = QList<std::optional<session::OpenedMark>>(rowCount());
    std::optional<session::OpenedMark> &mark = m_marks[row];
    // Unset means not yet looked up; a record without a mark is stored as Kind::None, so repaints
    // don't repeat the lookup.
    if (!mark) {
        // These reads go through data() below, but with roles it passes on, so they don't lead
        // back here.
        const QModelIndex record = index(row, 0);
        const QString field = record.data(catalogue::RecordModel::DownloadFieldRole).toString();
        mark = m_opened->markFor(record.data(catalogue::RecordModel::IdRole).toString(),
                                 catalogue::sameFileKeys(field));
    }
    return *mark;
}

QVariant OpenedMarks::data(const QModelIndex &index, int role) const
{
    const bool marked = index.column() == catalogue::RecordModel::TitleColumn &&
                        (role == Qt::DecorationRole || role == Qt::ToolTipRole ||
                         role == Qt::AccessibleDescriptionRole);
    if (!marked)
        return QIdentityProxyModel::data(index, role);
    const session::OpenedMark mark = markOf(index.row());
    using Kind = session::OpenedMark::Kind;
    if (role == Qt::DecorationRole) {
        switch (mark.kind) {
        case Kind::None:
            return {};
        case Kind::Opened:
            return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        case Kind::SameFile:
            return QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon);
        }
    }
    // The source's own text stays first: "A" with the mark sentence "B" gives "A", a line break,
    // "B". With neither, the empty variant means no tooltip.
    const QString text = QIdentityProxyModel::data(index, role).toString();
    const QString said = openedMarkText(mark);
    if (said.isEmpty())
        return text.isEmpty() ? QVariant() : QVariant(text);
    return text.isEmpty() ? said : text + u'\n' + said;
}

QString openedMarkText(const session::OpenedMark &mark)
{
    using Kind = session::OpenedMark::Kind;
    //: %1 is the title of another record with a link to the same file.
    const QString sameFile =
        QCoreApplication::translate("app::OpenedMarks", "同一文件已在“%1”下打开过");
    switch (mark.kind) {
    case Kind::None:
        return {};
    case Kind::Opened:
        // A record can be opened itself and also share a file with another; then both sentences
        // are shown, joined by "；".
        return mark.otherTitle.isEmpty()
                   ? QCoreApplication::translate("app::OpenedMarks", "已打开过")
                   : QCoreApplication::translate("app::OpenedMarks", "已打开过") + u"；"_s +
                         sameFile.arg(mark.otherTitle);
    case Kind::SameFile:
        return sameFile.arg(mark.otherTitle);
    }
    return {};
}

} // namespace app
