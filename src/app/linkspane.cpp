#include "app/linkspane.h"

#include "app/linkopener.h"
#include "eventhooks.h"
#include "linklines.h"
#include "panes.h"

#include "catalogue/downloadlinkmodel.h"
#include "widgets/elidedlabel.h"
#include "widgets/listbox.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

using Edge = widgets::EdgeLayout::Edge;

LinksPane::LinksPane(widgets::EdgeLayout *layout, catalogue::DownloadLinkModel *links,
                     LinkOpener *opener, widgets::SchemePrograms *programs, QObject *parent)
    : QObject(parent)
    , m_links(links)
    , m_opener(opener)
{
    QWidget *client = layout->parentWidget();
    m_list = place(layout, new widgets::ListBox(client), u"List1"_s, {360, 7035, 8100, 1500},
                   Edge::FollowBottom | Edge::StretchWidth);
    m_list->setModel(new LinkLines(links, programs, m_list));
    // A line's sign no taller than its text, so the list keeps as many lines in view.
    const int signSize = m_list->fontMetrics().height() - 2;
    m_list->setIconSize(QSize(signSize, signSize));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setToolTip(tr("移动到自己喜欢的下载方式选中即可"));
    // Several links can be chosen (Ctrl, Shift, Ctrl+A) to copy or drag to a download program.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setDefaultDropAction(Qt::CopyAction);
    // Moving the selection with the keyboard only selects; a click or Enter opens the link. A
    // click with Ctrl or Shift adds to the selection and opens nothing.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &line) {
        if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            open(line.row());
    });
    onEnterKey(m_list, [this] { open(m_list->currentIndex().row()); });
    addCopyCommands();

    auto *title = place(layout, new QLabel(tr("下载地址"), client), u"Label1"_s,
                        {3840, 6600, 975, 255}, Edge::FollowBottom);
    title->setBuddy(m_list);
    // The address behind the current line, beside the list's title: a label alone does not say
    // where a link leads.
    m_address = place(layout, new widgets::ElidedLabel(client), u"linkAddress"_s,
                      {4860, 6600, 2160, 255}, Edge::FollowBottom | Edge::StretchWidth);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &LinksPane::showCurrentAddress);
    connect(m_links, &QAbstractItemModel::modelReset, this, &LinksPane::showCurrentAddress);
    connect(m_links, &QAbstractItemModel::modelReset, this, &LinksPane::showRecord);

    m_address->setAccessibleDescription(tr("所选下载链接的完整地址"));
    showRecord();
}

QListView *LinksPane::list() const
{
    return m_list;
}

void LinksPane::showRecord()
{
    using State = catalogue::DownloadLinkModel::FieldState;
    QString placeholder;
    switch (m_links->fieldState()) {
    case State::Empty:
        placeholder = tr("没有下载地址");
        break;
    case State::Unreadable:
        placeholder = tr("下载地址无法读取");
        break;
    case State::NoRecord:
    case State::Links:
        break;
    }
    m_list->setPlaceholderText(placeholder);
    const QString title = m_links->record().Title().toString();
    m_list->setAccessibleName(title.isEmpty() ? tr("下载地址", "list of links")
                                              //: %1 is the title of the record the links are of.
                                              : tr("下载地址：%1", "list of links").arg(title));
    m_list->setAccessibleDescription(
        placeholder.isEmpty() ? tr("点击一项或按回车键用系统的程序打开它") : placeholder);
}

void LinksPane::addCopyCommands()
{
    addCopyCommand(m_list, tr("复制链接地址"), [this] { copySelectedAddresses(); });
    auto *copyAll = new QAction(tr("复制全部链接"), m_list);
    connect(copyAll, &QAction::triggered, this, [this] {
        QStringList addresses;
        for (int line = 0; line < m_links->rowCount(); ++line)
            addresses.append(m_links->address(line));
        if (!addresses.isEmpty())
            QGuiApplication::clipboard()->setText(addresses.join(u'\n'));
    });
    m_list->addAction(copyAll);
}

void LinksPane::showCurrentAddress()
{
    const QString current = address(m_list->currentIndex().row());
    // With no line current, the place says whose links the list holds.
    const QString shown = current.isEmpty() ? m_links->record().Title().toString() : current;
    m_address->setText(shown);
    m_address->setToolTip(shown);
}

void LinksPane::open(int line)
{
    const QString chosen = address(line);
    if (!chosen.isEmpty())
        m_opener->open(chosen, m_links->record());
}

void LinksPane::copySelectedAddresses()
{
    QList<int> lines;
    for (const QModelIndex &selected : m_list->selectionModel()->selectedIndexes())
        lines.append(selected.row());
    if (lines.isEmpty())
        return;
    std::sort(lines.begin(), lines.end());
    QStringList addresses;
    for (int line : std::as_const(lines))
        addresses.append(address(line));
    QGuiApplication::clipboard()->setText(addresses.join(u'\n'));
}

QString LinksPane::address(int line) const
{
    return m_links->address(line);
}

} // namespace app
