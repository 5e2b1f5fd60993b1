/*
 * Pairs a push on Qt's override cursor stack with its pop.
 */
#include "widgets/busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace widgets {

// The cast also yields null when no application exists.
BusyCursor::BusyCursor()
    : m_active(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (m_active)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

BusyCursor::~BusyCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace widgets
