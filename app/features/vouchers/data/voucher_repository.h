#pragma once
// The voucher book on the local database: a save stores the header, its item lines, its ledger
// lines (generated for an approved voucher that came without any) and an audit row in one
// transaction, together with the voucher's posting into the other books. Voucher numbers are
// taken inside that transaction, so no two saves share one.
#include "features/vouchers/data/voucher_query_outcome.h"
#include "features/vouchers/models/voucher_book_rows.h"
#include "features/vouchers/models/voucher_filter.h"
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

    // The read side, off the GUI thread; a failed read answers its reason. Only approved
    // vouchers are booked in the trial balance and the cash and bank books; no book shows a
    // cancelled voucher or the lines that reverse it.
    // The register's vouchers newest first, each with its lines and audit rows.
    QCoro::Task<VoucherQueryOutcome<QList<VoucherModel>>> getVouchers(QString businessId, VoucherFilter filter = {});
    // One row per account over the lines dated up to now.
    QCoro::Task<VoucherQueryOutcome<QList<TrialBalanceRow>>> getTrialBalance(QString businessId);
    // The lines of the vouchers of the day's calendar date, drafts included.
    QCoro::Task<VoucherQueryOutcome<QList<DayBookRow>>> getDayBook(QString businessId, QDateTime day);
    // The cash accounts' and the bank accounts' lines from `from` to the end of the day of `to`.
    QCoro::Task<VoucherQueryOutcome<QList<VoucherBookLine>>> getCashBook(QString businessId, QDateTime from, QDateTime to);
    QCoro::Task<VoucherQueryOutcome<QList<VoucherBookLine>>> getBankBook(QString businessId, QDateTime from, QDateTime to);

private:
    // This counter's tag in voucher numbers, from the device fingerprint (read once).
    QCoro::Task<QString> counterTag();
    // Everything of one save on the open transaction; throws with the reason to show.
    VoucherModel storeInTransaction(SqliteConnection& c, VoucherModel voucher, bool isNew, const QString& tag);

    AppContext& m_context;
    QString m_tag;
};

} // namespace tv
