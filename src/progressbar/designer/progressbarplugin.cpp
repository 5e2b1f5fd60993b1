#include "progressbarplugin.h"

#include "progressbartaskmenu.h"

#include "platform/control/container.h"
#include "progressbar/progressbar.h"
#include "progressbar/propertytable.h"

#include <QIcon>
#include <QMetaProperty>
#include <QPainter>
#include <QPixmap>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

using namespace Qt::StringLiterals;

namespace progressbar::designer {
namespace {

// One <property> element of a form, for the value types the bar's properties have.
QString propertyXml(const char *name, const QVariant &value)
{
    QString element;
    switch (value.typeId()) {
    case QMetaType::Bool:
        element = u"<bool>%1</bool>"_s.arg(value.toBool() ? u"true"_s : u"false"_s);
        break;
    case QMetaType::QString:
        element = u"<string>%1</string>"_s.arg(value.toString().toHtmlEscaped());
        break;
    default:
        element = u"<number>%1</number>"_s.arg(value.toInt());
        break;
    }
    return u"  <property name=\"%1\">%2</property>\n"_s.arg(QLatin1StringView(name), element);
}

} // namespace

ProgressBarPlugin::ProgressBarPlugin(QObject *parent)
    : QObject(parent)
{
}

ProgressBarPlugin::~ProgressBarPlugin() = default;

QString ProgressBarPlugin::name() const
{
    return u"progressbar::ProgressBar"_s;
}

QString ProgressBarPlugin::group() const
{
    return u"Qelvo"_s;
}

QString ProgressBarPlugin::toolTip() const
{
    return u"Self-drawn progress bar with themes, gradients and text effects"_s;
}

QString ProgressBarPlugin::whatsThis() const
{
    return u"A progress bar that draws itself: ten themes of two-half gradients, horizontal or "
           u"vertical, rounded corners, and the value, the percentage or a text at one of nine "
           u"positions with one of five effects. Right-click it and choose \"Edit Progress "
           u"Bar...\" to set its properties with colour pickers and named choices."_s;
}

QString ProgressBarPlugin::includeFile() const
{
    return u"progressbar/progressbar.h"_s;
}

QIcon ProgressBarPlugin::icon() const
{
    // A small picture of the bar itself, drawn by the bar.
    ProgressBar bar;
    bar.resize(22, 10);
    platform::Container container;
    container.initNew(bar);
    bar.setTextStyle(0);
    bar.setRoundedValue(4);
    bar.setValue(60);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawImage(QPoint(0, 6), bar.surface());
    return QIcon(pixmap);
}

bool ProgressBarPlugin::isContainer() const
{
    return false;
}

QWidget *ProgressBarPlugin::createWidget(QWidget *parent)
{
    auto *bar = new ProgressBar(parent);
    auto *container = new platform::Container(bar);
    container->initNew(*bar);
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
    QExtensionManager *manager = core->extensionManager();
    manager->registerExtensions(new ProgressBarTaskMenuFactory(manager),
                                Q_TYPEID(QDesignerTaskMenuExtension));
    m_initialized = true;
}

QString ProgressBarPlugin::domXml() const
{
    // The values a new bar has, in the order a form applies them (the declaration order, Max
    // before Value). The font stays the form's.
    ProgressBar bar;
    platform::Container container;
    container.initNew(bar);
    QString xml = u"<ui language=\"c++\" displayname=\"ProgressBar\">\n"
                  u" <widget class=\"progressbar::ProgressBar\" name=\"progressBar\">\n"
                  u"  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>%1</width>"
                  u"<height>%2</height></rect></property>\n"_s.arg(bar.sizeHint().width())
                      .arg(bar.sizeHint().height());
    const QMetaObject &meta = ProgressBar::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const PropertyInfo *info = findProperty(QLatin1StringView(property.name()));
        if (info && info->kind != PropertyKind::Font)
            xml += propertyXml(property.name(), property.read(&bar));
    }
    xml += u" </widget>\n</ui>\n"_s;
    return xml;
}

} // namespace progressbar::designer
