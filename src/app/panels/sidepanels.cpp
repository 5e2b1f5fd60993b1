#include "app/panels/sidepanels.h"

#include "webpanel/webpanel.h"
#include "widgets/twips.h"

#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Places on the window, in twips.
constexpr QRect WebBrowser1Twips{8880, 0, 4095, 8535};
constexpr QRect LiuYanTwips{11370, 10, 1660, 1080};
constexpr QRect BackToAdTwips{8895, 10, 1080, 420};
// Below its close button, which covers none of it.
constexpr QRect WebBrowser2Twips{8985, 1110, 4065, 8535 - 1110};

// Given to each loaded page's top-level document, as the text stands (with its CR LF), in
// the language below. In Chromium, as in the browser it was written for, `event` inside an
// on-handler is the event being dispatched, and setting its returnValue to false cancels it.
const QString ContextMenuScript =
    u"document.body.oncontextmenu=function()\r\n{event.returnValue=false;}"_s;
// A body is only as tall as its content in a standards-mode page, so a right-click below a
// short page's content lands on the root element and never reaches the body's handler. The
// same handler on the root element covers the rest of the page. It is only set where the
// body got it: a page whose body the first script could not reach keeps its context menu.
const QString RootContextMenuScript =
    u"if(document.body)document.documentElement.oncontextmenu=document.body.oncontextmenu;"_s;
const QString ContextMenuScriptLanguage = u"javascript"_s;

} // namespace

SidePanels::SidePanels(QWidget *window, const QUrl &adPageUrl, const QUrl &messageBoardUrl,
                       const QString &webEnginePlugin)
    : QObject(window)
    , m_adPageUrl(adPageUrl)
    , m_messageBoardUrl(messageBoardUrl)
{
    Q_ASSERT(window);

    m_ad = new webpanel::WebPanel(webEnginePlugin, window);
    m_ad->setObjectName(u"WebBrowser1"_s);
    m_ad->setGeometry(widgets::fromTwips(WebBrowser1Twips));

    m_board = new webpanel::WebPanel(webEnginePlugin, window);
    m_board->setObjectName(u"WebBrowser2"_s);
    m_board->setGeometry(widgets::fromTwips(WebBrowser2Twips));

    m_closeBoard = new QPushButton(tr("关闭留言"), window);
    m_closeBoard->setObjectName(u"LiuYan"_s);
    m_closeBoard->setGeometry(widgets::fromTwips(LiuYanTwips));

    // Over the advertisement's top left corner, above the board, only while the panel in front
    // shows another page than its own: its own page is where the window's links to it lead.
    m_back = new QPushButton(tr("返回"), window);
    m_back->setObjectName(u"fanhui"_s);
    m_back->setGeometry(widgets::fromTwips(BackToAdTwips));
    m_back->hide();
    connect(m_back, &QPushButton::clicked, this, &SidePanels::returnToOwnPage);

    m_ad->setAccessibleName(tr("广告"));
    m_board->setAccessibleName(tr("留言板"));
    // The panels may be made after the window is on screen, and a child added to a visible
    // widget stays hidden until it is shown itself.
    m_ad->show();

    // Siblings created earlier may overlap the strip's edge; later ones lie above these.
    m_ad->raise();
    m_board->raise();
    m_closeBoard->raise();
    m_back->raise();

    for (webpanel::WebPanel *panel : {m_ad, m_board}) {
        connect(panel, &webpanel::WebPanel::DocumentComplete, this, [this, panel] {
            switchOffContextMenu(panel);
            // Known once a page has come, not while the panel still loads its own: the notice
            // of a failed load is no page of another site.
            if (panel == m_ad)
                m_adAway = !m_adFailed && m_ad->url() != m_adPageUrl;
            else
                m_boardAway = !m_boardFailed && m_board->url() != m_messageBoardUrl;
            showBackWhereUseful();
        });
        connect(panel, &webpanel::WebPanel::NavigateError, this,
                [this, panel] { showFailure(panel); });
        connect(panel, &webpanel::WebPanel::newWindowRequested, this,
                &SidePanels::linkOpenRequested);
    }
    connect(m_closeBoard, &QPushButton::clicked, this, &SidePanels::hideMessageBoard);
    // The board is read, then closed.
    QWidget::setTabOrder(m_board, m_closeBoard);
}

void SidePanels::hideMessageBoard()
{
    m_boardShown = false;
    m_board->setVisible(false);
    m_closeBoard->setVisible(false);
    m_ad->setEnabled(true);
    showBackWhereUseful();
}

void SidePanels::startLoading()
{
    m_ad->Navigate(m_adPageUrl);
    m_board->Navigate(m_messageBoardUrl);
}

void SidePanels::showMessageBoard()
{
    m_boardShown = true;
    m_board->setVisible(true);
    m_closeBoard->setVisible(true);
    // Covered by the board, the advertisement must not take the keyboard focus to links no one
    // can see.
    m_ad->setEnabled(false);
    showBackWhereUseful();
}

void SidePanels::returnToOwnPage()
{
    m_back->hide();
    if (m_boardShown) {
        m_boardFailed = m_boardAway = false;
        m_board->Navigate(m_messageBoardUrl);
    } else {
        m_adFailed = m_adAway = false;
        m_ad->Navigate(m_adPageUrl);
    }
}

void SidePanels::showBackWhereUseful()
{
    const bool away = m_boardShown ? m_boardAway : m_adAway;
    m_back->setAccessibleDescription(m_boardShown ? tr("回到留言板") : tr("回到广告页面"));
    m_back->setVisible(away);
}

void SidePanels::reloadFailed()
{
    if (std::exchange(m_adFailed, false))
        m_ad->Navigate(m_adPageUrl);
    if (std::exchange(m_boardFailed, false))
        m_board->Navigate(m_messageBoardUrl);
}

void SidePanels::showFailure(webpanel::WebPanel *panel)
{
    (panel == m_ad ? m_adFailed : m_boardFailed) = true;
    // Plain words on the page's own background; the sentences are the window's, never the
    // page's, so they are escaped like any text.
    const QString html =
        u"<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\"></head>"
        u"<body style=\"font-family:sans-serif;color:#555;margin:1.5em\">"
        u"<p>%2</p><p>%3</p></body></html>"_s.arg(tr("zh-CN", "language of the notice page"),
                                                  tr("此页面暂时无法打开。").toHtmlEscaped(),
                                                  tr("按 F5 重试。").toHtmlEscaped());
    panel->showNotice(html);
}

void SidePanels::switchOffContextMenu(webpanel::WebPanel *panel)
{
    // A page without a body, or one that refuses scripts, keeps its context menu; the panel
    // swallows the failure.
    panel->execScript(ContextMenuScript, ContextMenuScriptLanguage);
    panel->execScript(RootContextMenuScript, ContextMenuScriptLanguage);
}

} // namespace app
