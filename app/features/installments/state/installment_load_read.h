#pragma once
// The load's reads of the local file, on the database worker: the business's plans as the table
// holds them (deleted ones left out, an unreadable row skipped), met by the device copy, and,
// when asked, the plans the ledger's installment receipts rebuild.
#include "features/installments/models/installment_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

class AppContext;

namespace installment_load {

struct TableRead {
    QList<InstallmentModel> plans;
    // Why each skipped row could not be read.
    QStringList unreadable;
    // With the ledger asked: the plans its receipts rebuilt, as they are now (not stored yet).
    QList<InstallmentModel> rebuilt;
};

struct TableAsk {
    QString businessId;
    QSet<QString> deletedIds;
    // The device's copy, met by mergeTwo (ties keep it); empty: the table's plans as they are.
    QList<InstallmentModel> device;
    bool rebuildFromLedger = false;
};

// Throws when the file or the table cannot be read.
QCoro::Task<TableRead> readTable(AppContext& context, TableAsk ask);

} // namespace installment_load
} // namespace tv
