/*
 * Shows one catalogue record in a window of its own, with its links in a list to open or copy.
 * DetailsOnDemand turns a list position into a record and its opened mark, and hands both to a
 * single RecordDetails that it makes when first needed. showRecord() stores the record in a link
 * model, and the list, the open action and the copy action all read from that model. The programs
 * that open each link may become known later, so the list is filled again whenever a lookup
 * reports.
 */
#include "recorddetails.h"

#include "app/linkopener.h"
#include "openedmarks.h"

#include "catalogue/downloadlinkmodel.h"
#include "catalogue/linkaddress.h"
#include "catalogue/recordmodel.h"
#include "encoding/bidicontrols.h"
#include "widgets/schemeprograms.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app {

namespace {

QLineEdit *fieldBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

enum LinkColumn { LabelColumn, AddressColumn, ProgramColumn };

} // namespace

RecordDetails::RecordDetails(LinkOpener *opener, widgets::SchemePrograms *programs, QWidget *parent)
    : QDialog(parent)
    , m_opener(opener)
    , m_programs(programs)
    , m_record(new catalogue::DownloadLinkModel(this))
{
    setObjectName(u"recordDetails"_s);
    setWindowTitle(tr("资源详情"));
    // The results list stays usable while the details are open.
    setModal(false);

    auto *fields = new QFormLayout;
    m_category = fieldBox(this);
    m_title = fieldBox(this);
    m_remark = new QPlainTextEdit(this);
    m_remark->setReadOnly(true);
    // Four lines of text, the frame above and below, and 8 pixels to spare: with a line spacing of
    // 17 and a frame of 1 that is 68 + 2 + 8 = 78.
    m_remark->setMaximumHeight(m_remark->fontMetrics().lineSpacing() * 4 +
                               2 * m_remark->frameWidth() + 8);
    m_updated = fieldBox(this);
    m_id = fieldBox(this);
    fields->addRow(tr("分类"), m_category);
    fields->addRow(tr("标题"), m_title);
    fields->addRow(tr("备注"), m_remark);
    fields->addRow(tr("更新时间"), m_updated);
    fields->addRow(tr("编号"), m_id);
    m_opened = new QLabel(this);
    m_opened->setTextFormat(Qt::PlainText);
    m_opened->setWordWrap(true);

    m_noLinks = new QLabel(this);
    m_links = new QTreeWidget(this);
    m_links->setObjectName(u"detailLinks"_s);
    m_links->setAccessibleName(tr("下载地址", "list of links"));
    m_links->setRootIsDecorated(false);
    m_links->setUniformRowHeights(true);
    m_links->setHeaderLabels({tr("名称"), tr("完整地址"), tr("打开程序")});
    // The address takes the width the other two columns leave; the last section must not stretch
    // as well, or the program column would share it.
    m_links->header()->setSectionResizeMode(AddressColumn, QHeaderView::Stretch);
    m_links->header()->setStretchLastSection(false);
    connect(m_links, &QTreeWidget::itemActivated, this, &RecordDetails::openCurrent);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_open = buttons->addButton(tr("打开"), QDialogButtonBox::ActionRole);
    m_copy = buttons->addButton(tr("复制地址"), QDialogButtonBox::ActionRole);
    m_open->setAutoDefault(false);
    m_copy->setAutoDefault(false);
    connect(m_open, &QPushButton::clicked, this, &RecordDetails::openCurrent);
    connect(m_copy, &QPushButton::clicked, this, &RecordDetails::copyCurrent);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_links, &QTreeWidget::currentItemChanged, this, [this] {
        const bool chosen = m_links->currentItem() != nullptr;
        m_open->setEnabled(chosen);
        m_copy->setEnabled(chosen);
    });
    // A program found after the list was filled appears without the record being shown again.
    connect(programs, &widgets::SchemePrograms::found, this, &RecordDetails::fillLinks);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_opened);
    layout->addWidget(m_noLinks);
    layout->addWidget(m_links, 1);
    layout->addWidget(buttons);
    resize(760, 480);
}

void RecordDetails::showRecord(const catalogue::CatalogueRecord &record,
                               const session::OpenedMark &mark)
{
    // Comes first, because the field state and the links below are read from this model.
    m_record->setRecord(record);
    // Controls that would turn a text around are shown as marks, as in the list.
    const auto put = [](QLineEdit *box, QStringView text) {
        box->setText(encoding::withBidiControlsShown(text));
        // Setting text leaves the cursor at its end, which would scroll a long title to its tail;
        // position 0 shows its beginning.
        box->setCursorPosition(0);
    };
    put(m_category, record.Category());
    put(m_title, record.Title());
    m_remark->setPlainText(encoding::withBidiControlsShown(record.Remark()));
    put(m_updated, record.UpdateTime());
    put(m_id, record.Id());
    m_opened->setText(openedMarkText(mark));
    m_opened->setVisible(!m_opened->text().isEmpty());
    using State = catalogue::DownloadLinkModel::FieldState;
    // The label and the list exclude each other: only the Links state shows the list, and the
    // label tells an unreadable field from one without links.
    const State state = m_record->fieldState();
    m_noLinks->setText(state == State::Unreadable ? tr("下载地址无法读取") : tr("没有下载地址"));
    m_noLinks->setVisible(state != State::Links);
    m_links->setVisible(state == State::Links);
    fillLinks();
    // fillLinks() keeps the row number that was current, which belonged to the record shown
    // before, so a new record starts at its first link.
    if (m_links->topLevelItemCount() > 0)
        m_links->setCurrentItem(m_links->topLevelItem(0));
    show();
    raise();
    activateWindow();
}

// Rebuilds all rows from the model, both for a new record and when a program lookup ends. Rows are
// remade rather than updated, so the current one is remembered by number: with row 2 current, row
// 2 is current again afterwards, provided the list still has more than two rows.
void RecordDetails::fillLinks()
{
    // Gives -1 when no row is current, and the check at the end then restores nothing.
    const int current = m_links->indexOfTopLevelItem(m_links->currentItem());
    m_links->clear();
    QList<QTreeWidgetItem *> items;
    const QList<catalogue::DownloadEntry> &entries = m_record->entries();
    items.reserve(entries.size());
    for (int line = 0; line < entries.size(); ++line) {
        // Row, entry and target share one index, which is what lets currentAddress() go from a row
        // back to its address.
        const catalogue::LinkTarget &target = m_record->target(line);
        const QString scheme = catalogue::linkScheme(QStringView(target.address)).toString();
        const widgets::SchemeProgram program = m_programs->program(scheme);
        QString programText;
        switch (program.state) {
        case widgets::SchemeProgram::State::Known:
            programText = program.name;
            break;
        case widgets::SchemeProgram::State::None:
            programText = tr("没有能打开它的程序");
            break;
        // The cell stays blank while the answer is open; the next found signal fills the list
        // again.
        case widgets::SchemeProgram::State::LookingUp:
        case widgets::SchemeProgram::State::Unknown:
            break;
        }
        auto *item =
            new QTreeWidgetItem({encoding::withBidiControlsShown(entries.at(line).label),
                                 encoding::withBidiControlsShown(target.address), programText});
        item->setToolTip(AddressColumn, m_record->index(line).data(Qt::ToolTipRole).toString());
        items.append(item);
    }
    m_links->addTopLevelItems(items);
    m_links->resizeColumnToContents(LabelColumn);
    m_links->resizeColumnToContents(ProgramColumn);
    if (current >= 0 && current < m_links->topLevelItemCount())
        m_links->setCurrentItem(m_links->topLevelItem(current));
}

// Takes the address from the model, not from the cell, whose text may carry visible marks in place
// of direction controls. Both callers treat an empty address as nothing to do.
QString RecordDetails::currentAddress() const
{
    return m_record->address(m_links->indexOfTopLevelItem(m_links->currentItem()));
}

void RecordDetails::openCurrent()
{
    // The record goes along with the address, so the opener knows which record the link came from.
    if (const QString address = currentAddress(); !address.isEmpty())
        m_opener->open(address, m_record->record());
}

void RecordDetails::copyCurrent()
{
    if (const QString address = currentAddress(); !address.isEmpty())
        QGuiApplication::clipboard()->setText(address);
}

DetailsOnDemand::DetailsOnDemand(const catalogue::RecordModel *records, const OpenedMarks *marks,
                                 LinkOpener *opener, widgets::SchemePrograms *programs,
                                 QWidget *window)
    : QObject(window)
    , m_records(records)
    , m_marks(marks)
    , m_opener(opener)
    , m_programs(programs)
    , m_window(window)
{
}

// A position outside the current records is ignored, for example 5 when there are five records,
// since the last is 4. The same number serves for the record and its mark, because OpenedMarks is
// an identity proxy and keeps the rows of its source.
void DetailsOnDemand::show(int position)
{
    const QList<catalogue::CatalogueRecord> &records = m_records->records();
    if (position < 0 || position >= records.size())
        return;
    // Made at the first request and used again after that, so another record replaces the one on
    // display instead of opening a second window.
    if (!m_details)
        m_details = new RecordDetails(m_opener, m_programs, m_window);
    m_details->showRecord(records.at(position), m_marks->markOf(position));
}

} // namespace app
