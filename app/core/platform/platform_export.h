#pragma once
// Symbols of the plugin host library, shared by the runner and the application library.
#include <QtCore/qglobal.h>

#if defined(TALVORO_PLATFORM_BUILD)
#define TV_PLATFORM_EXPORT Q_DECL_EXPORT
#else
#define TV_PLATFORM_EXPORT Q_DECL_IMPORT
#endif
