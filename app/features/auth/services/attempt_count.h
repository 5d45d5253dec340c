#pragma once
// How the sign-in pages count the tries that are left: "1 attempt", "2 attempts".
#include <QtCore/QString>

namespace tv {

QString attemptCount(int attempts);

} // namespace tv
