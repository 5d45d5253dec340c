#pragma once
// The voucher book on the local database: a save stores the header, its item lines, its ledger
// lines (generated for an approved voucher that came without any) and an audit row, each with its
// queued change, in one transaction, together with the voucher's posting into the other books. Voucher numbers are
// taken inside that transaction, so no two saves share one.
#include "core/providers/query_outcome.h"
#include "features/vouchers/models/voucher_book_rows.h"
#include "features/vouchers/models/voucher_filter.h"
#include "features/vouchers/models/voucher_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

// A save's answer: the voucher as stored (final id, number and lines), or why nothing was stored.
struct VoucherSaveOutcome {
    std::optional<VoucherModel> voucher;
    QString error;
    bool ok() const { return voucher.has_value(); }
};

// A cancel's answer: done, or why nothing was changed.
struct VoucherCancelOutcome {
    QString error;
    bool ok() const { return error.isEmpty(); }
};

class VoucherRepository {
public:
    static VoucherRepository& instance();
    explicit VoucherRepository(AppContext& context);

    // isNew chooses the audit action only. Refused, with nothing stored: an approved voucher
    // whose lines do not balance to the paisa, a number another voucher of the business holds,
    // a voucher without a business, and a change to a voucher already approved or cancelled
    // (it has been posted; it is cancelled by reversal instead). Never throws.
    QCoro::Task<VoucherSaveOutcome> saveVoucher(VoucherModel voucher, bool isNew = true);

    // A save, or a cancellation, as one step of another action's transaction (a sale with its
    // voucher, a deleted bill): the same checks and rows as saveVoucher and
    // cancelOrReverseVoucher, on the open transaction. They throw with the reason, which rolls
    // the whole action back. Once the action is committed, call afterVoucherStored with what
    // they answer.
    VoucherModel storeWithin(SqliteConnection& c, VoucherModel voucher, const QString& tag)
    {
        return storeInTransaction(c, std::move(voucher), true, tag);
    }
    // The number itself when no other voucher of the business holds it, else the first "-R<n>"
    // of it none holds: a voucher a bill writes takes a free number rather than being refused.
    static QString freeNumberFrom(SqliteConnection& c, const QString& businessId, const QString& number, const QString& voucherId);
    // The voucher as cancelled; throws "Voucher not found" for none of this id in the business.
    VoucherModel cancelWithin(SqliteConnection& c, const QString& voucherId, const QString& businessId, const QString& reason);
    // This counter's tag in voucher and bill numbers, from the device fingerprint (read once).
    QCoro::Task<QString> counterTag();
    // The tag once counterTag has read it in this run; empty before.
    const QString& knownCounterTag() const { return m_tag; }

    // The number the next save of this type on this counter would take this month; nothing is
    // reserved. Empty when the database cannot be read.
    QCoro::Task<QString> generateVoucherNumber(QString businessId, VoucherType type);

    // The voucher with its item lines, ledger lines and audit rows (oldest first); none when no
    // row has the id or it cannot be read.
    QCoro::Task<std::optional<VoucherModel>> getVoucherById(QString id);

    // Marks the voucher cancelled with the reason, stores its reversing ledger lines under the
    // reversal id named from it (reversalIdOf) and an audit row, each queued, and, when it was approved, takes back everything its posting
    // wrote into the other books: one transaction. Refused with "Voucher not found" (also for a
    // voucher of another business) or "Voucher is already cancelled", changing nothing. Never throws.
    QCoro::Task<VoucherCancelOutcome> cancelOrReverseVoucher(QString voucherId, QString businessId, QString reason);
    // The id of the reversal a cancel writes for the voucher, and of its lines (by the cancelled
    // voucher's line ids) and audit row: the same on every counter.
    static QString reversalIdOf(const QString& voucherId);
    static QString reversalLineIdOf(const QString& reversalId, const QString& lineId);
    // The n-th counter-movement of the product by which the reversal gives the voucher's goods back.
    static QString reversalMoveIdOf(const QString& reversalId, const QString& productId, int n);
    // The cloud mirror (voucher_repository_mirror.cpp). Vouchers, their lines and audit rows reach
    // the backend and the other counters as rows through the sync queue, written with the action
    // that posts them; the mirror document is a second copy, merged voucher by voucher.

    // What follows every committed save or cancellation: the business's mirror document is
    // rewritten shortly after (saves close together share one rewrite). Returns at once: a
    // checkout never waits for an upload. A cancellation stamps updated_at (UTC, now), so the
    // mirror's merge takes its state over too.
    void afterVoucherStored(const VoucherModel& voucher);
    // Rewrites the business's "vouchers_full" document: this device's vouchers merged with the
    // document as last seen here, the newer copy of each voucher kept, so vouchers another
    // counter put there stay. Stored locally at once; the upload runs on without being awaited
    // (it merges again with what storage holds). Never fails.
    QCoro::Task<> mirrorBusinessVouchers(QString businessId);
    // Runs the rewrites still waiting for their delay now, and waits for them (closing, tests).
    QCoro::Task<> flushMirrorRewrites();
    // Once per business and run (until clearSessionCache): takes the document's vouchers over
    // into the local tables, each only where it is newer than the local copy, and deletes the
    // ledger and cash-book rows still live here of vouchers cancelled. Offline it does nothing and
    // is not tried again in this run. Never fails.
    QCoro::Task<> takeOverFromMirror(QString businessId);
    // Forgets which businesses were taken over, on the current application context; the reset
    // on a business switch or a wipe calls it.
    static void clearSessionCache();
    // The read side, off the GUI thread; a failed read answers its reason. Only approved
    // vouchers are booked in the trial balance and the cash and bank books; no book shows a
    // cancelled voucher or the lines that reverse it.
    // The register's vouchers newest first, each with its lines and audit rows.
    QCoro::Task<QueryOutcome<QList<VoucherModel>>> getVouchers(QString businessId, VoucherFilter filter = {});
    // One row per account over the lines dated up to now.
    QCoro::Task<QueryOutcome<QList<TrialBalanceRow>>> getTrialBalance(QString businessId);
    // The lines of the vouchers of the day's calendar date, drafts included.
    QCoro::Task<QueryOutcome<QList<DayBookRow>>> getDayBook(QString businessId, QDateTime day);
    // The cash accounts' and the bank accounts' lines from `from` to the end of the day of `to`.
    QCoro::Task<QueryOutcome<QList<VoucherBookLine>>> getCashBook(QString businessId, QDateTime from, QDateTime to);
    QCoro::Task<QueryOutcome<QList<VoucherBookLine>>> getBankBook(QString businessId, QDateTime from, QDateTime to);

private:
    // One take-over's writes, in one transaction; skipped vouchers are logged.
    void storeMirrorVouchers(SqliteConnection& c, const QString& businessId, const QJsonArray& vouchers);
    void runPendingMirrors();
    // The rewrite after saves: only the changed vouchers are read and set into the document this
    // device last wrote; the whole book the first time in a run.
    QCoro::Task<> mirrorChangedVouchers(QString businessId, QSet<QString> voucherIds);

    // The voucher with its lines and audit rows; none when no row has the id. Throws for one
    // that does not read.
    std::optional<VoucherModel> readVoucher(SqliteConnection& c, const QString& id);
    // Everything of one save on the open transaction; throws with the reason to show.
    VoucherModel storeInTransaction(SqliteConnection& c, VoucherModel voucher, bool isNew, const QString& tag);
    // Everything of one cancel on the open transaction; throws with the reason to show.
    void cancelInTransaction(SqliteConnection& c, const VoucherModel& voucher, const QString& businessId, const QString& reason,
                             const QDateTime& stamp);
    // Takes back what the voucher's posting wrote into the other books.
    void reverseExternalLedgers(SqliteConnection& c, const VoucherModel& voucher);

    AppContext& m_context;
    QString m_tag;
    QSet<QString> m_takenOver;
    // Business → vouchers saved since the last rewrite.
    QHash<QString, QSet<QString>> m_mirrorPending;
    // Businesses whose whole book this device has written into its document in this run.
    QSet<QString> m_mirroredWhole;
    // Owns the timer of the pending rewrites, so none fires after the repository is gone.
    QObject m_mirrorTimerOwner;
};

} // namespace tv
