#pragma once
// Where a banner's or an announcement's link leads: a route of this application, pushed on top
// of the current screen, or a web page opened by the system. Anything else is ignored and logged.
#include <QtCore/QString>

namespace tv {

// True when the link was followed: a route was pushed, or an http(s) address was handed to the
// system's URL handler (which reported it can open it). Links come from the operator's
// configuration, so nothing but those two is ever acted on: "javascript:", "file:" and any other
// scheme are refused with one notice line.
bool followHomeLink(const QString& link);

} // namespace tv
