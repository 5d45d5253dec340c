#pragma once
// The voucher book on the local database: a save stores the header, its item lines, its ledger
// lines (generated for an approved voucher that came without any) and an audit row in one
// transaction, together with the voucher's posting into the other books. Voucher numbers are
// taken inside that transaction, so no two saves share one.
#include "features/vouchers/models/voucher_model.h"

#include <QCoro/QCoroTask>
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
    explicit VoucherRepository(AppContext& context) : m_context(context) {}

    // isNew chooses the audit action only. Refused, with nothing stored: an approved voucher
    // whose lines do not balance to the paisa, a number another voucher of the business holds,
    // a voucher without a business, and a change to a voucher already approved or cancelled
    // (it has been posted; it is cancelled by reversal instead). Never throws.
    QCoro::Task<VoucherSaveOutcome> saveVoucher(VoucherModel voucher, bool isNew = true);

    // The number the next save of this type on this counter would take this month; nothing is
    // reserved. Empty when the database cannot be read.
    QCoro::Task<QString> generateVoucherNumber(QString businessId, VoucherType type);

    // The voucher with its item lines, ledger lines and audit rows (oldest first); none when no
    // row has the id or it cannot be read.
    QCoro::Task<std::optional<VoucherModel>> getVoucherById(QString id);

    // Marks the voucher cancelled with the reason, stores its reversing ledger lines under a new
    // reversal id and an audit row and, when it was approved, takes back everything its posting
    // wrote into the other books: one transaction. Refused with "Voucher not found" (also for a
    // voucher of another business) or "Voucher is already cancelled", changing nothing. Never throws.
    QCoro::Task<VoucherCancelOutcome> cancelOrReverseVoucher(QString voucherId, QString businessId, QString reason);

private:
    // This counter's tag in voucher numbers, from the device fingerprint (read once).
    QCoro::Task<QString> counterTag();
    // Everything of one save on the open transaction; throws with the reason to show.
    VoucherModel storeInTransaction(SqliteConnection& c, VoucherModel voucher, bool isNew, const QString& tag);
    // Everything of one cancel on the open transaction; throws with the reason to show.
    void cancelInTransaction(SqliteConnection& c, const VoucherModel& voucher, const QString& businessId, const QString& reason);
    // Takes back what the voucher's posting wrote into the other books.
    void reverseExternalLedgers(SqliteConnection& c, const VoucherModel& voucher);

    AppContext& m_context;
    QString m_tag;
};

} // namespace tv
