#pragma once

#include "platform/control/devicecontext.h"
#include "platform/control/stdfont.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

class Container;
class PropertyBag;

// The base of a self-drawn control: a QWidget that shows a persistent picture (its surface)
// which the control draws into whenever it likes; painting only copies that picture to the
// screen. The surface has the widget's size in pixels (96 per inch for point-sized fonts),
// follows every resize (the old picture kept at the top left, new area cleared), and carries
// the drawing state of the platform's user controls: the current colour, the text position and
// a shared font object.
//
// A container drives the lifecycle handlers (see Container); a control that is not sited in
// one uses its own objectName and widget font as ambient name and font, and its property
// notices go nowhere.
class UserControl : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserControl)

public:
    explicit UserControl(QWidget *parent = nullptr);
    ~UserControl() override;

    Container *container() const;
    void setContainer(Container *container);

    // Size of the surface in pixels: whole numbers delivered as floating point.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // A context over the surface for the gdi calls, carrying the current ForeColor. The
    // context stays valid while the control lives and is not resized; the widget is scheduled
    // for repainting, since the caller is about to draw.
    DeviceContext hDC();
    QWidget *hWnd() { return this; }

    // Fills the whole surface with its clear colour and puts the text position back at (0, 0).
    // The clear colour is the container's background (the widget palette's window colour when
    // the control is not sited).
    void Cls();

    // The colour of outline drawing and of printed text (a colour value; bits 24-31 ignored).
    ColourValue ForeColor() const { return m_foreColor; }
    void setForeColor(ColourValue colour) { m_foreColor = colour; }

    // Where the top-left corner of the next printed text goes, in pixels.
    double CurrentX() const { return m_currentX; }
    void setCurrentX(double x) { m_currentX = x; }
    double CurrentY() const { return m_currentY; }
    void setCurrentY(double y) { m_currentY = y; }

    // Extent of `text` in the surface's font, in pixels: the widest line's advance, and the
    // number of lines times the line height.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;

    // Draws `text` with its top-left corner at (CurrentX, CurrentY) in ForeColor and the
    // surface's font, background untouched; lines after the first start below it at the same
    // x. Afterwards CurrentX is 0 and CurrentY is one line below the last printed line, as the
    // platform's Print statement leaves them.
    void Print(const QString &text);

    // The surface's font: the very object given, shared, never copied; null means the widget's
    // own font. Changes made to the object show in the next text drawn or measured.
    const FontRef &Font() const { return m_font; }
    void setFontObject(FontRef font) { m_font = std::move(font); }

    // Antialiased text (the default) or hard pixel edges, as a non-smoothing display draws.
    void setTextAntialiasing(bool on) { m_textAntialiasing = on; }
    bool textAntialiasing() const { return m_textAntialiasing; }

    // The persistent picture (Format_RGB32), as the last drawing left it.
    const QImage &surface() const { return m_surface; }

    // Lifecycle handlers, called by the container (Resize by every size change).
    virtual void InitProperties() {}
    virtual void ReadProperties(PropertyBag &bag) { Q_UNUSED(bag); }
    virtual void WriteProperties(PropertyBag &bag) { Q_UNUSED(bag); }
    virtual void Resize() {}

protected:
    // Ambient services of the container (or the fallbacks above).
    QString ambientDisplayName() const;
    FontRef ambientFont() const;
    // Tells the container that the property `name` changed.
    void PropertyChanged(const QString &name);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ColourValue clearColour() const;
    QFont drawingFont() const;
    // Brings the surface to the widget's size; a hidden widget's resize events only arrive
    // when it is shown, but drawing must already use the new size.
    void syncSurfaceSize();

    QPointer<Container> m_container;
    QImage m_surface;
    FontRef m_font;
    ColourValue m_foreColor = 0;
    double m_currentX = 0;
    double m_currentY = 0;
    bool m_textAntialiasing = true;
};

} // namespace platform
