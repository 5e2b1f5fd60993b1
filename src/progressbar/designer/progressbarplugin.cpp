/*
 * Describes the two progress bar classes to Qt Designer and creates them on request. One plugin
 * class serves both: the kind given at construction picks the class name, group, tool tip, header
 * and created type, while the icon and default size come from a temporary bar. The collection at
 * the end makes one plugin object of each kind and hands out the list. Designer calls initialize()
 * with its core, which is where the context menu extension is registered.
 */
#include "progressbarplugin.h"

#include "progressbartaskmenu.h"

#include "progressbar/progressbar.h"
#include "qelvo/progressbar/progressbar.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

using namespace Qt::StringLiterals;

namespace qelvo::designer {

ProgressBarPlugin::ProgressBarPlugin(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
{
}

ProgressBarPlugin::~ProgressBarPlugin() = default;

QString ProgressBarPlugin::name() const
{
    // This must be the exact class name, since forms refer to the widget by it and domXml()
    // inserts the same string.
    return m_kind == Kind::Typed ? u"qelvo::ProgressBar"_s : u"progressbar::ProgressBar"_s;
}

QString ProgressBarPlugin::group() const
{
    return m_kind == Kind::Typed ? u"Qelvo"_s : u"Qelvo (compatibility)"_s;
}

QString ProgressBarPlugin::toolTip() const
{
    return m_kind == Kind::Typed
               ? u"Self-drawn progress bar with themes, gradients and text effects"_s
               : u"The progress bar under the property names of forms written before"_s;
}

QString ProgressBarPlugin::whatsThis() const
{
    return u"A progress bar that draws itself: ten themes of two-half gradients or the palette's "
           u"colours, horizontal or vertical, rounded corners, and the value, the percentage, a "
           u"format or a text at one of nine places with one of five effects. Right-click it and "
           u"choose \"Edit Progress Bar...\" to set its properties in one form."_s;
}

QString ProgressBarPlugin::includeFile() const
{
    return m_kind == Kind::Typed ? u"qelvo/progressbar/progressbar.h"_s
                                 : u"progressbar/progressbar.h"_s;
}

QIcon ProgressBarPlugin::icon() const
{
    // A small picture of the bar itself, drawn by the bar.
    ProgressBar bar;
    bar.resize(22, 10);
    bar.setTextStyle(ProgressBar::TextStyle::NoText);
    bar.setCornerSize(4);
    bar.setValue(60);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    // Only DrawChildren is passed, so no window background is painted and the area around the bar
    // stays transparent. The offset of 6 centres the bar: (22 - 10) / 2.
    bar.render(&pixmap, QPoint(0, 6), QRegion(), QWidget::DrawChildren);
    return QIcon(pixmap);
}

bool ProgressBarPlugin::isContainer() const
{
    return false;
}

QWidget *ProgressBarPlugin::createWidget(QWidget *parent)
{
    // Both branches convert to ProgressBar, the base of the compatibility class. The leading ::
    // matters because inside qelvo a plain progressbar can resolve to the nested
    // qelvo::progressbar namespace.
    ProgressBar *bar =
        m_kind == Kind::Typed ? new ProgressBar(parent) : new ::progressbar::ProgressBar(parent);
    bar->resize(bar->sizeHint());
    return bar;
}

bool ProgressBarPlugin::isInitialized() const
{
    return m_initialized;
}

void ProgressBarPlugin::initialize(QDesignerFormEditorInterface *core)
{
    if (m_initialized)
        return;
    // Both classes share one task menu factory; the first to be initialised registers it.
    QExtensionManager *manager = core->extensionManager();
    // m_initialized belongs to one plugin object and cannot tell what the other has done, so the
    // shared mark is a dynamic property on the manager, which both objects see.
    if (!manager->property("qelvoProgressBarTaskMenu").toBool()) {
        manager->registerExtensions(new ProgressBarTaskMenuFactory(manager),
                                    Q_TYPEID(QDesignerTaskMenuExtension));
        manager->setProperty("qelvoProgressBarTaskMenu", true);
    }
    m_initialized = true;
}

QString ProgressBarPlugin::domXml() const
{
    ProgressBar bar;
    const QSize size = bar.sizeHint();
    // The placeholders are filled in order: class name, width, height. The Typed kind gives
    // class="qelvo::ProgressBar".
    return u"<ui language=\"c++\" displayname=\"ProgressBar\">\n"
           u" <widget class=\"%1\" name=\"progressBar\">\n"
           u"  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>%2</width>"
           u"<height>%3</height></rect></property>\n"
           u" </widget>\n</ui>\n"_s.arg(name())
               .arg(size.width())
               .arg(size.height());
}

// Both plugins are children of the collection and are deleted with it; the list from
// customWidgets() does not pass on ownership.
ProgressBarPlugins::ProgressBarPlugins(QObject *parent)
    : QObject(parent)
    , m_widgets{new ProgressBarPlugin(ProgressBarPlugin::Kind::Typed, this),
                new ProgressBarPlugin(ProgressBarPlugin::Kind::Compatibility, this)}
{
}

ProgressBarPlugins::~ProgressBarPlugins() = default;

QList<QDesignerCustomWidgetInterface *> ProgressBarPlugins::customWidgets() const
{
    return m_widgets;
}

} // namespace qelvo::designer
