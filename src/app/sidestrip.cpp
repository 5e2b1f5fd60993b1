#include "sidestrip.h"

#include "app/linkopener.h"
#include "eventhooks.h"

#include "app/panels/sidepanels.h"
#include "widgets/edgelayout.h"
#include "widgets/striphandle.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace app {

namespace {

using Edge = widgets::EdgeLayout::Edge;

// The web panels take the strip's height; the board's close button keeps to the right edge.
struct PanelEdges
{
    const char16_t *name;
    widgets::EdgeLayout::Edges edges;
};
constexpr PanelEdges SidePanelEdges[] = {
    {u"WebBrowser1", Edge::SideStrip | Edge::StretchWidth | Edge::StretchHeight},
    {u"WebBrowser2", Edge::SideStrip | Edge::StretchWidth | Edge::StretchHeight},
    {u"LiuYan", Edge::SideStrip | Edge::FollowRight},
    {u"fanhui", Edge::SideStrip},
};

} // namespace

SideStrip::SideStrip(widgets::EdgeLayout *layout, const Settings &settings, LinkOpener *opener)
    : QObject(layout->parentWidget())
    , m_layout(layout)
    , m_settings(settings)
    , m_opener(opener)
    , m_handle(new widgets::StripHandle(layout, layout->parentWidget()))
{
    // In the gap between the list and the side panels.
    m_handle->setObjectName(u"stripHandle"_s);
    layout->addWidget(m_handle, {585, 40, 7, 534}, Edge::FollowRight | Edge::StretchHeight);
    // The file managers' key for their side panel gives the list the whole width, or takes it
    // back.
    auto *toggle = new QShortcut(QKeySequence(Qt::Key_F9), layout->parentWidget()->window());
    connect(toggle, &QShortcut::activated, m_handle, &widgets::StripHandle::toggleStrip);
}

void SideStrip::makeAfterFirstPaint()
{
    QWidget *client = m_layout->parentWidget();
    // The panels' first steps (hide the board, navigate both) come with the panels themselves.
    afterFirstPaint(client, [this, client] {
        // A window closed straight away has no use for a web engine starting up.
        if (client->window()->isVisible())
            panels();
    });
}

void SideStrip::showMessageBoard()
{
    m_handle->showStrip();
    panels()->showMessageBoard();
}

void SideStrip::reloadFailed()
{
    if (m_panels)
        m_panels->reloadFailed();
}

SidePanels *SideStrip::panels()
{
    if (m_panels)
        return m_panels;
    QWidget *client = m_layout->parentWidget();
    // Made after every other control, so that the web panels lie above the status label where
    // the two touch.
    m_panels = new SidePanels(client, m_settings.AdPageUrl, m_settings.MessageBoardUrl,
                              m_settings.webEnginePlugin);
    connect(m_panels, &SidePanels::linkOpenRequested, this,
            [this](const QUrl &url) { m_opener->open(url.toString(QUrl::FullyEncoded)); });
    m_panels->hideMessageBoard();
    // Taken into the layout where SidePanels put them, at their places of the default size.
    for (const auto &[name, edges] : SidePanelEdges) {
        if (auto *widget = client->findChild<QWidget *>(QString::fromUtf16(name)))
            m_layout->addWidget(widget, widget->geometry(), edges);
    }
    m_panels->startLoading();
    return m_panels;
}

} // namespace app
