#pragma once

#include "qelvo/progressbar/control/control_export.h"
#include "qelvo/progressbar/control/stdfont.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace qelvo::progressbar::control {

class Container;
class PropertyBag;

// The base of a control that a Container can site: the lifecycle handlers through which the
// container sets a new instance up (InitProperties), restores one from saved state
// (ReadProperties) and saves it (WriteProperties), and the ambient services the control asks
// its container for. A control that is not sited uses its own objectName and widget font as
// ambient name and font, and its property notices go nowhere. Drawing is the control's own
// business: this base keeps no picture and offers no drawing calls.
//
// Layout: one QPointer after QWidget, frozen; anything a later version needs goes behind the
// derived class's private pointer.
class QELVO_CONTROL_EXPORT UserControl : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserControl)

public:
    explicit UserControl(QWidget *parent = nullptr);
    ~UserControl() override;

    Container *container() const;

protected:
    // Lifecycle handlers, called by the container only.
    virtual void InitProperties() {}
    virtual void ReadProperties(PropertyBag &bag) { Q_UNUSED(bag); }
    // False at the first write the bag refuses; the keys after it are not written.
    virtual bool WriteProperties(PropertyBag &bag) const
    {
        Q_UNUSED(bag);
        return true;
    }

    // Ambient services of the container (or the fallbacks above).
    QString ambientDisplayName() const;
    FontRef ambientFont() const;
    // Tells the container that the property `name` changed.
    void PropertyChanged(const QString &name);

private:
    friend class Container;
    void setContainer(Container *container);

    QPointer<Container> m_container;
};

} // namespace qelvo::progressbar::control
