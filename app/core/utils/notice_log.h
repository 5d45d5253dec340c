#pragma once
// One-line debug notices: a fixed prefix naming the operation, then the error's text.
// They go to the debug log only, never to the user; the last few are kept for tests.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

void notice(const QString& prefix, const QString& error);
void debugLine(const QString& line);

namespace notice_log {
QStringList recent();
void clear();
// Lines that begin with the prefix, in the order written.
QStringList withPrefix(const QString& prefix);
} // namespace notice_log

} // namespace tv
