#pragma once

#include "platform/control/devicecontext.h"
#include "platform/control/stdfont.h"
#include "platform/control/usercontrol.h"

#include <QColor>
#include <QObject>
#include <QString>

namespace platform {

class PropertyBag;

// The window that hosts user controls: it drives their lifecycle (a new instance or one
// restored from a property bag, saving) and offers them its ambient services. Everything runs
// on the thread that owns the controls.
class Container final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Container)

public:
    explicit Container(QObject *parent = nullptr);
    ~Container() override;

    // Lifecycle. Each sites `control` in this container first, then calls its handler:
    // initNew -> InitProperties, restore -> ReadProperties, save -> WriteProperties (whose
    // failure propagates to the caller; keys after a failed write are not written).
    void initNew(UserControl &control);
    void restore(UserControl &control, PropertyBag &bag);
    void save(UserControl &control, PropertyBag &bag);

    // The name the container gives an instance: its objectName.
    QString ambientDisplayName(const UserControl &control) const;
    // A new font object with the container's current font attributes, so that a control
    // changing its font never changes the container's.
    FontRef ambientFont() const;
    void setAmbientFont(const StdFont &font);
    // The container's background, which the controls' surfaces clear to.
    ColourValue backColor() const { return m_backColor; }
    void setBackColor(ColourValue colour) { m_backColor = colour; }

    // Called by a control after one of its properties changed; emits propertyChanged.
    void notifyPropertyChanged(UserControl &control, const QString &propertyName);

Q_SIGNALS:
    void propertyChanged(platform::UserControl *control, const QString &propertyName);

private:
    StdFont m_ambientFont;
    ColourValue m_backColor;
};

} // namespace platform
