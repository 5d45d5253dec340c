#pragma once
// One written backup document: its JSON text and what it holds.
#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tv {

struct BackupSnapshot {
    QByteArray json;
    int totalRecords = 0;
    QString businessId;
};

} // namespace tv
