#pragma once
// The questions the backup screen asks before it disconnects, restores or deletes: each answers
// true only on its confirming button; any other way of closing it is a no.
#include "features/backup/models/backup_summary.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

class QWidget;

namespace tv {

QCoro::Task<bool> confirmDisconnect(QWidget* host, QString email);
QCoro::Task<bool> confirmDriveRestore(QWidget* host, QString fileName);
QCoro::Task<bool> confirmFileRestore(QWidget* host, BackupSummary summary);
QCoro::Task<bool> confirmDriveDelete(QWidget* host, QString fileName);

} // namespace tv
