#pragma once

#include "platform/control/devicecontext.h"
#include "platform/control/stdfont.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QWidget>

namespace platform {

class Container;
class PropertyBag;

// The base of a self-drawn control: a QWidget that shows a persistent picture (its surface)
// which the control draws into whenever it likes; painting only copies that picture to the
// screen, one surface pixel to one device pixel. The surface is kept at the widget's device
// pixel ratio R: it has the widget's size times R in device pixels (rounded up, so that it
// covers the widget at fractional ratios too), and fonts given in points take 96 * R pixels per
// inch. Every drawing call here and in platform::gdi works in these surface pixels; at ratio 1
// they are the widget's own pixels. The surface follows every resize and ratio change (the old
// picture kept at the top left, new area cleared), and carries the drawing state of the
// platform's user controls: the current colour, the line width, the text position and a shared
// font object.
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

    // Size of the surface in surface (device) pixels: whole numbers delivered as floating point.
    double ScaleWidth() const;
    double ScaleHeight() const;

    // Surface pixels per widget pixel: the widget's device pixel ratio, or the fixed ratio
    // when one is set. A fixed ratio renders the control for another device (an image, a
    // printout, a benchmark) whatever screen the widget is on; 0 follows the widget again.
    // Changing the ratio resizes the surface and calls Resize.
    double surfaceRatio() const;
    void setFixedPixelRatio(double ratio);
    // The widget pixels that a region of surface pixels touches (for SetWindowRgn, which
    // takes widget coordinates): nothing drawn inside the region is cut off.
    QRegion widgetRegionOf(const QRegion &surfaceRegion) const;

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
    // The width of outline drawing in surface pixels (values below 1 count as 1).
    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int width) { m_drawWidth = width; }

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

    // The persistent picture (Format_RGB32, device pixel ratio 1: one image pixel is one
    // surface pixel), as the last drawing left it.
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

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ColourValue clearColour() const;
    QFont drawingFont() const;
    QSize surfaceSize() const;
    // A line of text laid out once for the surface's font and resolution, with its advance:
    // a redraw measures and prints the same text several times, and shaping it is most of
    // the cost of drawing it. Dropped whenever the font or the ratio changes.
    struct LaidOutLine
    {
        QStaticText text;
        double advance = 0;
    };
    const LaidOutLine &laidOut(const QString &line, const QFont &font, double ratio) const;
    // Brings the surface to the widget's size and ratio; a hidden widget's resize events only
    // arrive when it is shown, but drawing must already use the new size. True when it changed.
    bool syncSurfaceSize();

    mutable QHash<QString, LaidOutLine> m_laidOut;
    mutable QFont m_laidOutFont;
    mutable double m_laidOutRatio = 0;
    QPointer<Container> m_container;
    QImage m_surface;
    FontRef m_font;
    double m_surfaceRatio = 1;
    double m_fixedRatio = 0;
    ColourValue m_foreColor = 0;
    int m_drawWidth = 1;
    double m_currentX = 0;
    double m_currentY = 0;
    bool m_textAntialiasing = true;
};

} // namespace platform
