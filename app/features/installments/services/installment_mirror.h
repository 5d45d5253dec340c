#pragma once
// The installment plans' two documents in the cloud mirror, kept for the counters that read
// plans from there: "installments_full" = {"items": the plans' toJson maps, "deleted_ids": the
// ids of deleted plans} and "installment_payments_full" = {"items": the business's payment
// records, newest first}. Both are built off the window's thread and saved only when online.
//
// How to call it (context.service<InstallmentMirror>()):
//  - savePlans(business, plans, extraDeletedIds) after a plan change is stored: the plans whose
//    id is not deleted, and as "deleted_ids" the business's kept set (installment_deleted_ids.h)
//    with the extra ids (kept too from now on). savePayments(business) after a payment is stored:
//    the table's records of the business, built at once, then at most once per kPaymentsGap while
//    more are asked for (each build reads the whole table). Neither needs awaiting. Saves of one
//    document are coalesced: one asked while another is being built is written once more after it, with the
//    state last asked for (never an older state after a newer one); such a call answers at once.
//  - loadDocuments(business, pullCloud) in a load: the mirror's plans (read in order; one that
//    cannot be read ends that list, those before it kept), the deleted ids (the kept set with the
//    document's, which are kept from now on) and the document's payment records (one without an
//    id or unreadable is left out).
#include "features/installments/models/installment_model.h"
#include "features/installments/models/installment_payment_record.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <chrono>
#include <memory>

namespace tv {

class AppContext;

class InstallmentMirror {
public:
    static inline const QString kPlansDomain = QStringLiteral("installments_full");
    static inline const QString kPaymentsDomain = QStringLiteral("installment_payments_full");

    explicit InstallmentMirror(AppContext& context);
    ~InstallmentMirror();

    QCoro::Task<> savePlans(QString businessId, QList<InstallmentModel> plans, QSet<QString> extraDeletedIds = {});
    QCoro::Task<> savePayments(QString businessId);

    struct Documents {
        QList<InstallmentModel> plans;
        QSet<QString> deletedIds;
        QList<InstallmentPaymentRecord> payments;
        // Whether each document was there to read (a map).
        bool hadPlans = false;
        bool hadPayments = false;
    };
    QCoro::Task<Documents> loadDocuments(QString businessId, bool pullCloud = true);

    // A payments document is built at most once per this gap while payments come in.
    static constexpr std::chrono::milliseconds kPaymentsGap{10000};

    // How many documents this run has saved (tests).
    int saved() const { return m_saved; }
    // Tests shorten the gap.
    void setPaymentsGap(std::chrono::milliseconds gap) { m_paymentsGap = gap; }

private:
    struct Waiting;
    QCoro::Task<> writePlans(QString businessId);
    QCoro::Task<> writePayments(QString businessId);

    AppContext& m_context;
    // Per business, what the next save of each document is to hold.
    QHash<QString, std::shared_ptr<Waiting>> m_waiting;
    int m_saved = 0;
    std::chrono::milliseconds m_paymentsGap = kPaymentsGap;
};

} // namespace tv
