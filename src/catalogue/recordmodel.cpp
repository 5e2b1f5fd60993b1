#include "catalogue/recordmodel.h"

#include <array>

using namespace Qt::StringLiterals;

namespace catalogue {

namespace {

using Field = CatalogueRecord::Field;

constexpr std::array<Field, RecordModel::ColumnCount> columnFields{
    Field::Category, Field::Title, Field::Remark, Field::UpdateTime, Field::Id};

CatalogueRecord withField(const CatalogueRecord &record, Field which, QStringView text)
{
    std::array<QStringView, CatalogueRecord::FieldCount> fields;
    for (int i = 0; i < CatalogueRecord::FieldCount; ++i)
        fields[i] = static_cast<Field>(i) == which ? text : record.field(static_cast<Field>(i));
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

} // namespace

std::optional<qint64> updateTimeSortValue(QStringView text)
{
    // Year, month, day, hour, minute, second; the first three must be there.
    std::array<int, 6> parts{};
    int count = 0;
    qsizetype i = 0;
    while (i < text.size() && count < 6) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        qint64 value = 0;
        int digits = 0;
        for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            if (digits < 4)
                value = value * 10 + text[i].digitValue();
        }
        if (digits > 4)
            return std::nullopt;
        parts[count++] = static_cast<int>(value);
    }
    constexpr std::array<int, 6> upper{9999, 12, 31, 23, 59, 60};
    if (count < 3 || parts[1] < 1 || parts[2] < 1)
        return std::nullopt;
    qint64 key = 0;
    for (int p = 0; p < 6; ++p) {
        if (parts[p] > upper[p])
            return std::nullopt;
        key = key * (p == 0 ? 1 : 100) + parts[p];
    }
    return key;
}

QString foldedForMatching(QStringView text)
{
    return text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
}

void RecordModel::setRecords(QList<CatalogueRecord> records)
{
    beginResetModel();
    m_records = std::move(records);
    forgetFoldedTexts();
    endResetModel();
}

bool RecordModel::matches(int row, const QString &foldedText) const
{
    if (row < 0 || row >= m_records.size())
        return false;
    if (m_foldedTexts.size() != m_records.size()) {
        m_foldedTexts.clear();
        m_foldedTexts.reserve(m_records.size());
        for (const CatalogueRecord &record : m_records) {
            // A line break between the fields: typed text never holds one, so no match spans
            // two fields.
            m_foldedTexts.append(foldedForMatching(record.Category()) + u'\n' +
                                 foldedForMatching(record.Title()) + u'\n' +
                                 foldedForMatching(record.Remark()));
        }
    }
    return m_foldedTexts.at(row).contains(foldedText);
}

int RecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

int RecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const CatalogueRecord &record = m_records.at(index.row());
    const QStringView text = record.field(columnFields[index.column()]);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text.toString();
    case Qt::ToolTipRole:
        // Tool tips guess whether a text is rich text; cell texts are plain, always shown as
        // written.
        return text.isEmpty() ? QString() : QString(u"<qt>"_s + text.toString().toHtmlEscaped());
    case DownloadFieldRole:
        return record.DownloadField().toString();
    case PagePositionRole:
        return index.row();
    case SortRole:
        if (index.column() == UpdateTimeColumn) {
            if (const std::optional<qint64> date = updateTimeSortValue(text))
                return qlonglong(*date);
        }
        return text.toString();
    default:
        return {};
    }
}

bool RecordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole)
        return false;
    CatalogueRecord &record = m_records[index.row()];
    record = withField(record, columnFields[index.column()], value.toString());
    forgetFoldedTexts();
    Q_EMIT dataChanged(index, index);
    return true;
}

bool RecordModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > m_records.size() || count <= 0 ||
        m_records.size() + count > MaxRecordsPerPage)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    m_records.insert(row, count, CatalogueRecord());
    forgetFoldedTexts();
    endInsertRows();
    return true;
}

bool RecordModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_records.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_records.remove(row, count);
    forgetFoldedTexts();
    endRemoveRows();
    return true;
}

} // namespace catalogue
