#pragma once

#include <QtGlobal>

// Symbols of the control layer, which the progress bar's shared library carries: exported
// while the library is built, imported by its users.
#if defined(QELVO_PROGRESSBAR_BUILDING)
#define QELVO_CONTROL_EXPORT Q_DECL_EXPORT
#else
#define QELVO_CONTROL_EXPORT Q_DECL_IMPORT
#endif
