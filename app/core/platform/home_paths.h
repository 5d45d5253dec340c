#pragma once
// The folder this installation keeps its preferences, database and fallback secrets in.
#include "platform_export.h"

#include <QtCore/QString>

namespace tv::paths {

// TALVORO_HOME when set (tests and a second instance use their own folder), else the
// user's application data folder. Created when missing.
TV_PLATFORM_EXPORT QString talvoroHome();

} // namespace tv::paths
