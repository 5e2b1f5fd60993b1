/*
 * A widget base that asks its container for ambient values and reports property changes to it.
 * While the container is null, the display name is the object name, the font comes from the widget
 * itself, and change reports are dropped.
 */
#include "qelvo/progressbar/control/usercontrol.h"

#include "qelvo/progressbar/control/container.h"

namespace qelvo::progressbar::control {

UserControl::UserControl(QWidget *parent)
    : QWidget(parent)
{
}

UserControl::~UserControl() = default;

Container *UserControl::container() const
{
    return m_container;
}

void UserControl::setContainer(Container *container)
{
    m_container = container;
}

QString UserControl::ambientDisplayName() const
{
    return m_container ? m_container->ambientDisplayName(*this) : objectName();
}

FontRef UserControl::ambientFont() const
{
    return m_container ? m_container->ambientFont() : StdFont::fromQFont(QWidget::font());
}

void UserControl::PropertyChanged(const QString &name)
{
    if (m_container)
        m_container->notifyPropertyChanged(*this, name);
}

} // namespace qelvo::progressbar::control
