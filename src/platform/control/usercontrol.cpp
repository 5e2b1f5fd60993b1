#include "platform/control/usercontrol.h"

#include "platform/control/container.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// 96 pixels per inch at ratio 1, so that point sizes measure as they do on the platform's
// screens; R times as many at ratio R, so that text is drawn with the scaled font rather than
// enlarged afterwards.
int dotsPerMeter(double ratio)
{
    return qRound(3780.0 * ratio);
}

QImage makeSurface(QSize size, double ratio, ColourValue fill)
{
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter(ratio));
    image.setDotsPerMeterY(dotsPerMeter(ratio));
    image.fill(rgbFromColourValue(fill));
    return image;
}

// Text is measured against a device of the surface's resolution, so a surface of zero size
// measures the same as any other.
const QImage &measuringDevice(double ratio)
{
    thread_local QImage device;
    if (device.isNull() || device.dotsPerMeterX() != dotsPerMeter(ratio))
        device = makeSurface(QSize(1, 1), ratio, 0);
    return device;
}

// The device pixel ratio a widget paints at; a widget of no window yet reports its screen's.
double widgetRatio(const QWidget &widget)
{
    const double ratio = widget.devicePixelRatio();
    return ratio > 0 ? ratio : 1.0;
}

} // namespace

UserControl::UserControl(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surfaceRatio = widgetRatio(*this);
    m_surface = makeSurface(surfaceSize(), m_surfaceRatio, clearColour());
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

double UserControl::ScaleWidth() const
{
    return surfaceSize().width();
}

double UserControl::ScaleHeight() const
{
    return surfaceSize().height();
}

double UserControl::surfaceRatio() const
{
    return m_fixedRatio > 0 ? m_fixedRatio : widgetRatio(*this);
}

void UserControl::setFixedPixelRatio(double ratio)
{
    m_fixedRatio = ratio > 0 ? ratio : 0;
    if (syncSurfaceSize())
        Resize();
}

QRegion UserControl::widgetRegionOf(const QRegion &surfaceRegion) const
{
    const double ratio = surfaceRatio();
    if (ratio == 1.0)
        return surfaceRegion;
    // The same hair of tolerance as the surface size: 3.3 / 1.1 must not become 4.
    const auto down = [ratio](int v) { return static_cast<int>(std::floor(v / ratio + 1e-6)); };
    const auto up = [ratio](int v) { return static_cast<int>(std::ceil(v / ratio - 1e-6)); };
    QRegion region;
    for (const QRect &rect : surfaceRegion) {
        const int left = down(rect.left());
        const int top = down(rect.top());
        const int right = up(rect.right() + 1);
        const int bottom = up(rect.bottom() + 1);
        region += QRect(left, top, right - left, bottom - top);
    }
    return region;
}

DeviceContext UserControl::hDC()
{
    syncSurfaceSize();
    update();
    return DeviceContext(&m_surface, m_foreColor, m_drawWidth);
}

void UserControl::Cls()
{
    syncSurfaceSize();
    m_surface.fill(rgbFromColourValue(clearColour()));
    m_currentX = 0;
    m_currentY = 0;
    update();
}

double UserControl::TextWidth(const QString &text) const
{
    const QFont font = drawingFont();
    const double ratio = surfaceRatio();
    double widest = 0;
    for (const auto line : QStringView(text).split(u'\n'))
        widest = std::max(widest, laidOut(line.toString(), font, ratio).advance);
    return widest;
}

double UserControl::TextHeight(const QString &text) const
{
    const QFontMetricsF metrics(drawingFont(), &measuringDevice(surfaceRatio()));
    return metrics.height() * (text.count(u'\n') + 1);
}

void UserControl::Print(const QString &text)
{
    syncSurfaceSize();
    const QFont font = drawingFont();
    const QFontMetricsF metrics(font, &measuringDevice(m_surfaceRatio));
    if (m_surface.isNull()) {
        m_currentY += metrics.height() * (text.count(u'\n') + 1);
    } else {
        QPainter painter(&m_surface);
        painter.setFont(font);
        painter.setPen(QColor(rgbFromColourValue(m_foreColor)));
        double y = m_currentY;
        for (const auto line : QStringView(text).split(u'\n')) {
            painter.drawStaticText(QPointF(m_currentX, y),
                                   laidOut(line.toString(), font, m_surfaceRatio).text);
            y += metrics.height();
        }
        m_currentY = y;
    }
    m_currentX = 0;
    update();
}

const UserControl::LaidOutLine &UserControl::laidOut(const QString &line, const QFont &font,
                                                     double ratio) const
{
    constexpr qsizetype keptLines = 16;
    if (ratio != m_laidOutRatio || font != m_laidOutFont) {
        m_laidOut.clear();
        m_laidOutFont = font;
        m_laidOutRatio = ratio;
    }
    auto found = m_laidOut.find(line);
    if (found == m_laidOut.end()) {
        if (m_laidOut.size() >= keptLines)
            m_laidOut.clear();
        const QImage &device = measuringDevice(ratio);
        LaidOutLine laid;
        laid.advance = QFontMetricsF(font, &device).horizontalAdvance(line);
        laid.text.setText(line);
        laid.text.setTextFormat(Qt::PlainText);
        laid.text.prepare(QTransform(), font);
        found = m_laidOut.insert(line, laid);
    }
    return *found;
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

bool UserControl::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Moving to a screen of another device pixel ratio: redraw at the new resolution.
    if (event->type() == QEvent::ScreenChangeInternal && syncSurfaceSize())
        Resize();
    return handled;
}

void UserControl::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // A window first shown on a screen of another ratio than the one it was made for gets no
    // screen change notice: the first paint finds the new ratio and redraws for it.
    const bool ratioChanged = surfaceRatio() != m_surfaceRatio;
    if (syncSurfaceSize() && ratioChanged)
        Resize();
    QPainter painter(this);
    // Surface pixels map one to one onto the device; the image's logical size is the
    // widget's (or a fraction of a pixel more at fractional ratios, clipped away).
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_surface.size()) / m_surfaceRatio), m_surface);
}

void UserControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncSurfaceSize();
    Resize();
}

ColourValue UserControl::clearColour() const
{
    return m_container ? m_container->backColor()
                       : colourValueFromRgb(palette().color(QPalette::Window).rgb());
}

QFont UserControl::drawingFont() const
{
    QFont font = m_font ? m_font->toQFont() : QWidget::font();
    if (!m_textAntialiasing)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QSize UserControl::surfaceSize() const
{
    const double ratio = surfaceRatio();
    // A hair below the next integer still rounds up; products like 295 * 1.1 are inexact.
    const auto scaled = [ratio](int length) {
        return static_cast<int>(std::ceil(length * ratio - 1e-6));
    };
    return {scaled(width()), scaled(height())};
}

bool UserControl::syncSurfaceSize()
{
    const double ratio = surfaceRatio();
    const QSize wanted = surfaceSize();
    if (m_surface.size() == wanted && m_surfaceRatio == ratio)
        return false;
    QImage resized = makeSurface(wanted, ratio, clearColour());
    if (!resized.isNull() && !m_surface.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, m_surface);
    }
    m_surface = std::move(resized);
    m_surfaceRatio = ratio;
    return true;
}

} // namespace platform
