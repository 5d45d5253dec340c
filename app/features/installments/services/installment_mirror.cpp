/*
 * Builds, saves and reads back the two mirror documents. A save request leaves its wish in the
 * business's entry of m_waiting; the first caller to find no writer running becomes the writer and
 * loops until nothing is wanted, while later callers only update the entry and return. The plans
 * writer marks the deleted ids, reads the kept set, builds the JSON on a pool thread and saves it;
 * the payments writer reads its rows from the database instead. Loading goes the other way,
 * parsing on the pool. After each wait the context is tested again before it is used, and failures
 * end as notices.
 */
#include "installment_mirror.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "features/installments/services/installment_deleted_ids.h"

#include <QCoro/QCoroTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QThreadPool>

#include <optional>

namespace tv {

namespace {

const QString kSaveNote = QStringLiteral("Installment mirror save note: ");
const QString kLoadNote = QStringLiteral("Installment mirror load note: ");

// Runs on a pool thread, so it works only on its arguments. A plan whose id is in `deleted` is
// dropped from the items even when the caller's list still holds it.
QJsonObject plansDocument(const QList<InstallmentModel>& plans, const QSet<QString>& deleted)
{
    QJsonArray items;
    for (const InstallmentModel& p : plans)
        if (!deleted.contains(p.id))
            items.append(p.toJson());
    // A QSet has no fixed order; sorting makes equal sets give the same array.
    QStringList ids(deleted.cbegin(), deleted.cend());
    ids.sort();
    return {{QStringLiteral("items"), items}, {QStringLiteral("deleted_ids"), QJsonArray::fromStringList(ids)}};
}

// The coalesce matters: in SQL a NULL status compared with <> gives NULL, which would drop every
// row without a sync status. The id after created_at fixes the order of payments made at the same
// moment.
QJsonArray paymentRows(SqliteConnection& c, const QString& businessId)
{
    QJsonArray items;
    for (const QVariantMap& r : c.query("SELECT id, business_id, installment_id, amount_paid, payment_method, receipt_number, notes, created_at"
                                        " FROM installment_payments WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'"
                                        " ORDER BY created_at DESC, id",
                                        {businessId}))
        items.append(QJsonObject::fromVariantMap(r));
    return items;
}

struct ReadDocuments {
    QList<InstallmentModel> plans;
    QSet<QString> deletedIds;
    QList<InstallmentPaymentRecord> payments;
    // Empty when the plan list was read to its end; loadDocuments tells a cut-off list by this
    // text alone.
    QString planError;
    int unreadablePayments = 0;
};

// A value that is not an object, such as a document that is not there, simply leaves its part of
// the result empty. Touches no shared state, as it runs on a pool thread.
ReadDocuments readDocuments(const QJsonValue& plansDoc, const QJsonValue& paymentsDoc)
{
    ReadDocuments out;
    if (plansDoc.isObject()) {
        const QJsonObject doc = plansDoc.toObject();
        // Ids may come as text or as numbers. With 17 digits 1234567 becomes "1234567", where the
        // default precision of 6 would give "1.23457e+06" and match no plan. Empty texts and other
        // kinds of value are passed over.
        for (const QJsonValue& v : doc.value(QStringLiteral("deleted_ids")).toArray())
            if (v.isString() && !v.toString().isEmpty())
                out.deletedIds.insert(v.toString());
            else if (v.isDouble())
                out.deletedIds.insert(QString::number(v.toDouble(), 'g', 17));
        for (const QJsonValue& v : doc.value(QStringLiteral("items")).toArray()) {
            // An entry that is not a map is skipped without ending the list, unlike a map that
            // fromJson refuses.
            if (!v.isObject())
                continue;
            QString error;
            std::optional<InstallmentModel> plan = InstallmentModel::fromJson(v.toObject(), &error);
            if (!plan) {
                // The fallback text keeps planError non-empty even when fromJson gives no reason,
                // so the early end is still noticed.
                out.planError = error.isEmpty() ? QStringLiteral("a plan could not be read") : error;
                break;
            }
            out.plans.append(std::move(*plan));
        }
    }
    if (paymentsDoc.isObject()) {
        QSet<QString> seen;
        for (const QJsonValue& v : paymentsDoc.toObject().value(QStringLiteral("items")).toArray()) {
            std::optional<InstallmentPaymentRecord> record = v.isObject() ? InstallmentPaymentRecord::fromJson(v.toObject()) : std::nullopt;
            if (!record || record->id.isEmpty()) {
                // One bad payment costs only itself: it is counted for the notice and the reading
                // goes on.
                ++out.unreadablePayments;
                continue;
            }
            // The first record with an id wins; a repeated one is dropped and not counted as
            // unreadable.
            if (seen.contains(record->id))
                continue;
            seen.insert(record->id);
            out.payments.append(std::move(*record));
        }
    }
    return out;
}

} // namespace

// What is wanted and what is running for one business. Held by shared_ptr so that a writer keeps
// its entry across waits, even when m_waiting grows and moves its slots.
struct InstallmentMirror::Waiting {
    // The plans of the next save, when one is asked for.
    std::optional<QList<InstallmentModel>> plans;
    // Gathered over all the calls that are merged into the next save, whereas `plans` is replaced
    // by the latest list.
    QSet<QString> extraDeleted;
    // True while a writePlans loop runs for the business, which keeps a second one from starting.
    bool writingPlans = false;
    // Only a flag: the rows are read from the table when the document is built, so no list has to
    // wait here.
    bool payments = false;
    bool writingPayments = false;
    // When the payments document was last built (invalid before the first).
    QElapsedTimer paymentsBuilt;
};

InstallmentMirror::InstallmentMirror(AppContext& context) : m_context(context) {}

InstallmentMirror::~InstallmentMirror() = default;

QCoro::Task<> InstallmentMirror::savePlans(QString businessId, QList<InstallmentModel> plans, QSet<QString> extraDeletedIds)
{
    if (businessId.isEmpty())
        co_return;
    // Read once, so that queueing the list and the later decision to write rest on the same answer
    // even if the connection changes during the wait.
    const bool online = m_context.service<ConnectivityService>().isOnline();
    // The list is taken before any wait: a save asked for later always lands after this one.
    if (online) {
        std::shared_ptr<Waiting>& slot = m_waiting[businessId];
        if (!slot)
            slot = std::make_shared<Waiting>();
        // A newer list replaces one not yet taken. If A is being written while B and then C are
        // asked for, only A and C are saved.
        slot->plans = std::move(plans);
        slot->extraDeleted.unite(extraDeletedIds);
    }
    if (!extraDeletedIds.isEmpty()) {
        // Kept online or not: the next save carries them.
        const ContextAlive alive = ContextAlive::of(m_context);
        QCoro::Task<bool> keeping = installment_deleted_ids::rememberDeletedIds(m_context, businessId, extraDeletedIds, false);
        co_await keeping;
        if (alive.gone())
            co_return;
    }
    // Looked up afresh after the wait: another call may have started a writer meanwhile, or a
    // writer may already have taken this list, and then nothing is left to do here.
    const std::shared_ptr<Waiting> waiting = m_waiting.value(businessId);
    if (!online || !waiting || waiting->writingPlans || !waiting->plans)
        co_return;
    QCoro::Task<> writing = writePlans(businessId);
    co_await writing;
}

// Needs an existing entry for the business, which savePlans has checked. QCoro tasks start running
// at once, so the flag below is set before any other call can look at it.
QCoro::Task<> InstallmentMirror::writePlans(QString businessId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const std::shared_ptr<Waiting> waiting = m_waiting.value(businessId);
    waiting->writingPlans = true;
    while (waiting->plans) {
        QList<InstallmentModel> plans = std::move(*waiting->plans);
        // Moving the list out does not empty the optional. It is reset before the first wait, so a
        // list found here later is a new request and gives another round.
        waiting->plans.reset();
        // Taken together with the list; ids added during this round belong to the next one.
        const QSet<QString> extra = std::exchange(waiting->extraDeleted, {});
        try {
            // Every id the document is to carry is marked gone out before it is read: a restore
            // that still finds one unmarked has taken it out of the set first.
            QCoro::Task<bool> marking = installment_deleted_ids::markGoingOut(m_context, businessId, extra);
            if (!co_await marking)
                throw std::runtime_error("the deleted plans could not be marked as sent");
            alive.check();
            QCoro::Task<QSet<QString>> reading = installment_deleted_ids::loadDeletedIds(m_context, businessId);
            const QSet<QString> deleted = co_await reading;
            alive.check();
            // The lambda owns its copies, so the pool thread shares no data with calls that change
            // the entry meanwhile.
            QCoro::Task<QJsonObject> building =
                runInBackground(QThreadPool::globalInstance(), [plans = std::move(plans), deleted] { return plansDocument(plans, deleted); });
            const QJsonObject doc = co_await building;
            alive.check();
            QCoro::Task<> saving = m_context.service<RetailCloudMirror>().saveDomain(businessId, kPlansDomain, doc);
            co_await saving;
            alive.check();
            ++m_saved;
        } catch (const std::exception& e) {
            if (alive.gone())
                co_return;
            // A failure ends only this round; the loop goes on if another list was asked for
            // meanwhile.
            notice(kSaveNote, QString::fromUtf8(e.what()));
        }
    }
    // No wait lies between the last look at `plans` and this line, so a request cannot slip in
    // between and be left without a writer.
    waiting->writingPlans = false;
}

QCoro::Task<> InstallmentMirror::savePayments(QString businessId)
{
    if (businessId.isEmpty() || !m_context.service<ConnectivityService>().isOnline())
        co_return;
    std::shared_ptr<Waiting>& slot = m_waiting[businessId];
    if (!slot)
        slot = std::make_shared<Waiting>();
    // Set before looking for a running writer, so that its loop finds the request and makes
    // another round.
    slot->payments = true;
    if (slot->writingPayments)
        co_return;
    QCoro::Task<> writing = writePayments(businessId);
    co_await writing;
}

QCoro::Task<> InstallmentMirror::writePayments(QString businessId)
{
    const ContextAlive alive = ContextAlive::of(m_context);
    const std::shared_ptr<Waiting> waiting = m_waiting.value(businessId);
    waiting->writingPayments = true;
    while (waiting->payments) {
        try {
            // Each build reads the business's whole payments table: while payments come in, at
            // most one per kPaymentsGap, holding every payment asked for meanwhile.
            // (A coarse timer may end a little early: waited again until the gap is whole.)
            while (waiting->paymentsBuilt.isValid() && waiting->paymentsBuilt.elapsed() < m_paymentsGap.count()) {
                // With a gap of 10000 ms and the last build begun 4000 ms ago, this waits 6000 ms.
                const std::chrono::milliseconds rest(m_paymentsGap.count() - waiting->paymentsBuilt.elapsed());
                QCoro::Task<> pausing = QCoro::sleepFor(rest);
                co_await pausing;
                alive.check();
            }
            // Cleared after the pause and before the read. A payment announced during the pause is
            // covered by this read; one announced during the read sets the flag again and gets a
            // further build.
            waiting->payments = false;
            // The gap is measured from the start of a build, and a build that fails counts too.
            waiting->paymentsBuilt.start();
            QCoro::Task<QueryOutcome<QJsonArray>> reading = worker_read::onWorker<QJsonArray>(
                m_context, QStringLiteral("Installment payments document"), QStringLiteral("The payments could not be read"),
                [businessId](SqliteConnection& c) { return paymentRows(c, businessId); });
            const QueryOutcome<QJsonArray> items = co_await reading;
            alive.check();
            // Without rows nothing is saved, so a failed read does not replace the document with
            // an empty one. The flag is already cleared, so the loop ends unless another save was
            // asked for.
            if (!items.value)
                continue;
            const QJsonObject doc{{QStringLiteral("items"), *items.value}};
            QCoro::Task<> saving = m_context.service<RetailCloudMirror>().saveDomain(businessId, kPaymentsDomain, doc);
            co_await saving;
            alive.check();
            ++m_saved;
        } catch (const std::exception& e) {
            if (alive.gone())
                co_return;
            notice(kSaveNote, QString::fromUtf8(e.what()));
        }
    }
    waiting->writingPayments = false;
}

// Does not pass on std::exception failures: the caller gets whatever was filled in up to that
// point, with a notice if the context still lives.
QCoro::Task<InstallmentMirror::Documents> InstallmentMirror::loadDocuments(QString businessId, bool pullCloud)
{
    Documents out;
    if (businessId.isEmpty())
        co_return out;
    const ContextAlive alive = ContextAlive::of(m_context);
    try {
        RetailCloudMirror& mirror = m_context.service<RetailCloudMirror>();
        QCoro::Task<QJsonValue> loadingPlans = mirror.loadDomain(businessId, kPlansDomain, pullCloud);
        const QJsonValue plansDoc = RetailCloudMirror::unwrapData(co_await loadingPlans);
        alive.check();
        QCoro::Task<QJsonValue> loadingPayments = mirror.loadDomain(businessId, kPaymentsDomain, pullCloud);
        const QJsonValue paymentsDoc = RetailCloudMirror::unwrapData(co_await loadingPayments);
        alive.check();
        // These tell a document that is not there from one that is there with no items.
        out.hadPlans = plansDoc.isObject();
        out.hadPayments = paymentsDoc.isObject();
        // Thousands of plans are read off the window's thread.
        QCoro::Task<ReadDocuments> reading =
            runInBackground(QThreadPool::globalInstance(), [plansDoc, paymentsDoc] { return readDocuments(plansDoc, paymentsDoc); });
        ReadDocuments read = co_await reading;
        alive.check();
        if (!read.planError.isEmpty())
            notice(kLoadNote, QStringLiteral("the plans after %1 left out: %2").arg(read.plans.size()).arg(read.planError));
        if (read.unreadablePayments > 0)
            notice(kLoadNote, QStringLiteral("%1 unreadable payment records left out").arg(read.unreadablePayments));
        out.plans = std::move(read.plans);
        out.payments = std::move(read.payments);
        // The document's ids are stored before the kept set is read, so that the set read next can
        // already hold them.
        if (!read.deletedIds.isEmpty()) {
            QCoro::Task<bool> keeping = installment_deleted_ids::rememberDeletedIds(m_context, businessId, read.deletedIds);
            co_await keeping;
            alive.check();
        }
        QCoro::Task<QSet<QString>> kept = installment_deleted_ids::loadDeletedIds(m_context, businessId);
        out.deletedIds = co_await kept;
        alive.check();
        // Joined once more because the outcome of storing them is not looked at: the document's
        // ids reach the caller in either case.
        out.deletedIds.unite(read.deletedIds);
    } catch (const std::exception& e) {
        if (!alive.gone())
            notice(kLoadNote, QString::fromUtf8(e.what()));
    }
    co_return out;
}

} // namespace tv
