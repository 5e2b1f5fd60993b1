#pragma once

#include <QtGlobal>

// Symbols of the shared progress bar library: exported while it is built, imported by its
// users.
#if defined(QELVO_PROGRESSBAR_BUILDING)
#define QELVO_PROGRESSBAR_EXPORT Q_DECL_EXPORT
#else
#define QELVO_PROGRESSBAR_EXPORT Q_DECL_IMPORT
#endif
