#include "platform/control/usercontrol.h"

#include "platform/control/container.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// 96 pixels per inch, so that point sizes measure as they do on the platform's screens.
constexpr int dotsPerMeter = 3780;

QImage makeSurface(QSize size, ColourValue fill)
{
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(rgbFromColourValue(fill));
    return image;
}

// Text is measured against a fixed 96 dpi device, so a surface of zero size measures the same.
const QImage &measuringDevice()
{
    static const QImage device = makeSurface(QSize(1, 1), 0);
    return device;
}

} // namespace

UserControl::UserControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface = makeSurface(size(), clearColour());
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
    return width();
}

double UserControl::ScaleHeight() const
{
    return height();
}

DeviceContext UserControl::hDC()
{
    syncSurfaceSize();
    update();
    return DeviceContext(&m_surface, m_foreColor);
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
    const QFontMetricsF metrics(drawingFont(), &measuringDevice());
    double widest = 0;
    for (const auto line : QStringView(text).split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
    return widest;
}

double UserControl::TextHeight(const QString &text) const
{
    const QFontMetricsF metrics(drawingFont(), &measuringDevice());
    return metrics.height() * (text.count(u'\n') + 1);
}

void UserControl::Print(const QString &text)
{
    syncSurfaceSize();
    const QFont font = drawingFont();
    const QFontMetricsF metrics(font, &measuringDevice());
    if (m_surface.isNull()) {
        m_currentY += metrics.height() * (text.count(u'\n') + 1);
    } else {
        QPainter painter(&m_surface);
        painter.setFont(font);
        painter.setPen(QColor(rgbFromColourValue(m_foreColor)));
        double y = m_currentY;
        for (const auto line : QStringView(text).split(u'\n')) {
            painter.drawText(QPointF(m_currentX, y + metrics.ascent()), line.toString());
            y += metrics.height();
        }
        m_currentY = y;
    }
    m_currentX = 0;
    update();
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

void UserControl::paintEvent(QPaintEvent *event)
{
    syncSurfaceSize();
    QPainter painter(this);
    painter.drawImage(event->rect(), m_surface, event->rect());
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

void UserControl::syncSurfaceSize()
{
    if (m_surface.size() == size())
        return;
    QImage resized = makeSurface(size(), clearColour());
    if (!resized.isNull() && !m_surface.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, m_surface);
    }
    m_surface = std::move(resized);
}

} // namespace platform
