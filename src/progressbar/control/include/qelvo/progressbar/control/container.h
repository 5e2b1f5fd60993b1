#pragma once

#include "qelvo/progressbar/control/control_export.h"
#include "qelvo/progressbar/control/stdfont.h"
#include "qelvo/progressbar/control/usercontrol.h"

#include <QObject>
#include <QString>

namespace qelvo::progressbar::control {

class PropertyBag;

// The window that hosts user controls: it drives their lifecycle (a new instance or one
// restored from a property bag, saving) and offers them its ambient services. Everything runs
// on the thread that owns the controls.
class QELVO_CONTROL_EXPORT Container final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Container)

public:
    explicit Container(QObject *parent = nullptr);
    ~Container() override;

    // Lifecycle. Each sites `control` in this container first, then calls its handler:
    // initNew -> InitProperties, restore -> ReadProperties (a key that cannot be read is
    // skipped), save -> WriteProperties, which stops at the first write the bag refuses: the
    // keys after it are not written, and save returns false with the bag's reason in `error`.
    void initNew(UserControl &control);
    void restore(UserControl &control, PropertyBag &bag);
    bool save(UserControl &control, PropertyBag &bag, QString *error = nullptr);

    // The name the container gives an instance: its objectName.
    QString ambientDisplayName(const UserControl &control) const;
    // A new font object with the container's current font attributes, so that a control
    // changing its font never changes the container's.
    FontRef ambientFont() const;
    void setAmbientFont(const StdFont &font);
    // Called by a control after one of its properties changed; emits propertyChanged.
    void notifyPropertyChanged(UserControl &control, const QString &propertyName);

Q_SIGNALS:
    void propertyChanged(qelvo::progressbar::control::UserControl *control,
                         const QString &propertyName);

private:
    StdFont m_ambientFont;
};

} // namespace qelvo::progressbar::control
