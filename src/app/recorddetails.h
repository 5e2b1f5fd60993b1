#pragma once

#include "catalogue/resultpage.h"
#include "session/openedrecords.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace catalogue {
class DownloadLinkModel;
class RecordModel;
} // namespace catalogue
namespace widgets {
class SchemePrograms;
}

namespace app {

class LinkOpener;
class OpenedMarks;

// One record in full: every field as sent, selectable and never cut, whether its links were
// opened before (or its file under another title), and every link with its label, its whole
// address and the program its scheme goes to, to open or copy. A window of its own beside the
// main one, not modal: the fixed layout of the main window has no room for full addresses,
// and the user can keep a record's details open while browsing on.
class RecordDetails final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordDetails)

public:
    // `opener` and `programs` are not owned.
    RecordDetails(LinkOpener *opener, widgets::SchemePrograms *programs, QWidget *parent);

    void showRecord(const catalogue::CatalogueRecord &record, const session::OpenedMark &mark);

private:
    void fillLinks();
    void openCurrent();
    void copyCurrent();
    QString currentAddress() const;

    LinkOpener *m_opener;
    widgets::SchemePrograms *m_programs;
    catalogue::DownloadLinkModel *m_record = nullptr;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QLineEdit *m_updated = nullptr;
    QLineEdit *m_id = nullptr;
    QLabel *m_opened = nullptr;
    QLabel *m_noLinks = nullptr;
    QTreeWidget *m_links = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_copy = nullptr;
};

// The details of the records of a page, in one window beside `window` made when first asked
// for.
class DetailsOnDemand final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetailsOnDemand)

public:
    // `records`, `marks`, `opener` and `programs` are not owned.
    DetailsOnDemand(const catalogue::RecordModel *records, const OpenedMarks *marks,
                    LinkOpener *opener, widgets::SchemePrograms *programs, QWidget *window);

    // The record at `position` in the page in full; nothing for a position outside it.
    void show(int position);

private:
    const catalogue::RecordModel *m_records;
    const OpenedMarks *m_marks;
    LinkOpener *m_opener;
    widgets::SchemePrograms *m_programs;
    QWidget *m_window;
    RecordDetails *m_details = nullptr;
};

} // namespace app
