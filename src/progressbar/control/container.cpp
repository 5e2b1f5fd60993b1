/*
 * Runs a control's lifecycle and relays its property notices. Each lifecycle call sets the
 * control's container before the handler, so that code inside the handler already finds its
 * container. The ambient font is held by value and handed out as clones.
 */
#include "qelvo/progressbar/control/container.h"

#include "qelvo/progressbar/control/propertybag.h"
#include "qelvo/progressbar/control/usercontrol.h"

#include <QApplication>

namespace qelvo::progressbar::control {

PropertyBag::~PropertyBag() = default;

// The application font is copied once here; a later change to it does not reach m_ambientFont.
Container::Container(QObject *parent)
    : QObject(parent)
    , m_ambientFont(*StdFont::fromQFont(QApplication::font()))
{
}

Container::~Container() = default;

void Container::initNew(UserControl &control)
{
    control.setContainer(this);
    control.InitProperties();
}

void Container::restore(UserControl &control, PropertyBag &bag)
{
    control.setContainer(this);
    control.ReadProperties(bag);
}

bool Container::save(UserControl &control, PropertyBag &bag, QString *error)
{
    control.setContainer(this);
    if (control.WriteProperties(bag))
        return true;
    if (error)
        *error = bag.errorString();
    return false;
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
    // Emits no signal, and clones handed out earlier keep the old attributes.
    m_ambientFont = font;
}

void Container::notifyPropertyChanged(UserControl &control, const QString &propertyName)
{
    Q_EMIT propertyChanged(&control, propertyName);
}

} // namespace qelvo::progressbar::control
