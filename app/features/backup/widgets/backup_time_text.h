#pragma once
// How the backup screen writes a moment: "03:07 PM Jan 05, 2025", in the language chosen. The
// time is written as it is given: a Drive file's UTC time stays UTC, the last backup's local
// time stays local.
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tv {

QString backupTimeText(const QDateTime& time);

} // namespace tv
