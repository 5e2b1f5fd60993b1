/*
 * Tests the surface pointer before touching the image, then accepts just the 32-bit formats whose
 * pixels can be addressed as QRgb words.
 */
#include "qelvo/progressbar/control/devicecontext.h"

namespace qelvo::progressbar::control {

bool DeviceContext::isValid() const noexcept
{
    if (m_surface == nullptr || m_surface->isNull())
        return false;
    switch (m_surface->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace qelvo::progressbar::control
