#pragma once
// Where a banner's or an announcement's link leads: a route of this application, pushed on top
// of the current screen, or a web page opened by the system. Anything else is ignored and logged.
#include <QtCore/QString>

namespace tv {

// True when the link was followed.
bool followHomeLink(const QString& link);

} // namespace tv
