/*
 * Sites user controls and runs their lifecycle handlers, and holds the font and background colour
 * that they take as ambient values.
 */
#include "platform/control/container.h"

#include "platform/control/usercontrol.h"

#include <QApplication>
#include <QPalette>

namespace platform {

// Both ambient values are read from the application once, here; later changes to its font or
// palette do not reach them.
Container::Container(QObject *parent)
    : QObject(parent),
      m_ambientFont(*StdFont::fromQFont(QApplication::font())),
      m_backColor(colourValueFromRgb(QApplication::palette().color(QPalette::Window).rgb()))
{
}

Container::~Container() = default;

void Container::initNew(UserControl &control)
{
    // Sited first so that InitProperties can already use the ambient values and report property
    // changes.
    control.setContainer(this);
    control.InitProperties();
}

void Container::restore(UserControl &control, PropertyBag &bag)
{
    control.setContainer(this);
    control.ReadProperties(bag);
}

void Container::save(UserControl &control, PropertyBag &bag)
{
    control.setContainer(this);
    control.WriteProperties(bag);
}

QString Container::ambientDisplayName(const UserControl &control) const
{
    return control.objectName();
}

FontRef Container::ambientFont() const
{
    return m_ambientFont.clone();
}

void Container::setAmbientFont(const StdFont &font)
{
    m_ambientFont = font;
}

void Container::notifyPropertyChanged(UserControl &control, const QString &propertyName)
{
    Q_EMIT propertyChanged(&control, propertyName);
}

} // namespace platform
