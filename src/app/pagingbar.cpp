/*
 * Builds the two page buttons, the position label and the page box, and places them through the
 * edge layout. Clicks and Enter leave as signals; nothing here turns a page. What the user may
 * press comes back through showPaging(), while refuseJump() answers a typed page that was not
 * accepted.
 */
#include "app/pagingbar.h"

#include "panes.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace app {

using Edge = widgets::EdgeLayout::Edge;

PagingBar::PagingBar(widgets::EdgeLayout *layout, QObject *parent)
    : QObject(parent)
{
    QWidget *client = layout->parentWidget();
    // Places are in twips, 15 to a pixel: 7080, 6435, 1335, 495 puts this button at 472, 429,
    // sized 89 by 33.
    m_next = button(layout, u"Hou"_s, tr("下一页"), {7080, 6435, 1335, 495},
                    Edge::FollowRight | Edge::FollowBottom);
    m_previous =
        button(layout, u"Qian"_s, tr("上一页"), {360, 6480, 1335, 495}, Edge::FollowBottom);
    // Between the page buttons, where the eye looks when it pages.
    m_position = place(layout, new QLabel(client), u"pagePosition"_s, {1800, 6600, 1215, 255},
                       Edge::FollowBottom);
    m_position->setAlignment(Qt::AlignCenter);
    m_jump = place(layout, new QLineEdit(client), u"pageJump"_s, {3060, 6555, 720, 330},
                   Edge::FollowBottom);
    m_jump->setPlaceholderText(tr("页码"));
    m_jump->setAccessibleName(tr("转到页"));
    m_jump->setAccessibleDescription(tr("输入页码后按回车转到该页"));
    connect(m_jump, &QLineEdit::returnPressed, this, [this] { Q_EMIT pageTyped(m_jump->text()); });
    // Until the first page is reported, both buttons and the box are disabled and the position is
    // blank.
    showPaging(false, false, {});

    connect(m_previous, &QPushButton::clicked, this, &PagingBar::previousRequested);
    connect(m_next, &QPushButton::clicked, this, &PagingBar::nextRequested);

    m_previous->setAccessibleDescription(tr("显示上一页结果"));
    m_next->setAccessibleDescription(tr("显示下一页结果"));
    // Read by its text ("第 2 / 5 页"); what it is stands in the description.
    m_position->setAccessibleDescription(tr("页码"));
}

void PagingBar::showPaging(bool canGoBack, bool canGoForward, const QString &position)
{
    m_previous->setEnabled(canGoBack);
    m_next->setEnabled(canGoForward);
    m_position->setText(position);
    m_jump->clear();
    // A listing of one page has nowhere to go.
    m_jump->setEnabled(canGoBack || canGoForward);
}

void PagingBar::refuseJump(const QString &reason)
{
    // The refused text stays selected, so the next key typed replaces it.
    m_jump->selectAll();
    QToolTip::showText(m_jump->mapToGlobal(QPoint(0, -m_jump->height())), reason, m_jump);
    m_jump->setAccessibleDescription(reason);
}

} // namespace app
