#pragma once
// The load's reads of the local file, on the database worker: the business's plans as the table
// holds them (deleted ones left out, an unreadable row skipped), met by the device copy, and,
// when asked, the plans the ledger's installment receipts rebuild.
#include "features/installments/models/installment_model.h"
#include "features/installments/models/installment_payment_record.h"
#include "features/installments/state/installment_load_steps.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonArray>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace tv {

class AppContext;

namespace installment_load {

struct TableRead {
    QList<InstallmentModel> plans;
    // Why each skipped row could not be read.
    QStringList unreadable;
    // With the ledger asked: the plans its receipts rebuilt, as they are now (not stored yet).
    QList<InstallmentModel> rebuilt;
    // With the mirror's copies given: the table's plans they took further (not stored yet), the
    // plans and the payment records only they hold.
    QList<InstallmentModel> further;
    QList<InstallmentModel> missing;
    QList<InstallmentPaymentRecord> missingPayments;
    // Of the rebuilt and further plans: their rows as read (a missing plan's as the mirror gave it).
    ReadStamps stamps;
};

// The device's copy handed to a table read that started before it was parsed: the read takes it
// once its rows are read, waiting for it then if need be. The Giver's holder sets it once; a
// Giver ended without giving hands over none, so no read ever waits for a load that went.
class DeviceCopyHandoff {
public:
    class Giver {
    public:
        explicit Giver(std::shared_ptr<DeviceCopyHandoff> handoff) : m_handoff(std::move(handoff)) {}
        ~Giver();
        Giver(const Giver&) = delete;
        Giver& operator=(const Giver&) = delete;
        void give(QList<InstallmentModel> device) { m_handoff->set(std::move(device)); }

    private:
        std::shared_ptr<DeviceCopyHandoff> m_handoff;
    };

    // The first call holds; later ones are ignored.
    void set(QList<InstallmentModel> device);
    QList<InstallmentModel> take();

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    QList<InstallmentModel> m_device;
    bool m_set = false;
};

struct TableAsk {
    QString businessId;
    QSet<QString> deletedIds;
    // The device's copy, met by mergeTwo (ties keep the table's); empty: the table's plans as they are.
    QList<InstallmentModel> device;
    // When set, the device copy comes through it instead (see DeviceCopyHandoff).
    std::shared_ptr<DeviceCopyHandoff> laterDevice;
    bool rebuildFromLedger = false;
    // The mirror's copies met with the table's (see mergedWithMirror); `plans` then reads as the
    // table will once what they change is stored, newest first.
    QList<InstallmentModel> mirror;
    QList<InstallmentPaymentRecord> mirrorPayments;
};

// Throws when the file or the table cannot be read.
QCoro::Task<TableRead> readTable(AppContext& context, TableAsk ask);

// Rows stored as a pull stores them (synced, nothing queued; a row with a change waiting stays),
// and the rows of sweptIds taken out as a pulled delete takes them. Throws when not stored.
QCoro::Task<> storeAsPulled(AppContext& context, QString table, QString businessId, QJsonArray rows, QStringList sweptIds = {});

} // namespace installment_load
} // namespace tv
