// Cancelling a voucher by reversal: a voucher is never deleted.
#include "voucher_repository.h"

#include "voucher_reversal.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/vouchers/models/voucher_row_values.h"

#include <stdexcept>

namespace tv {

namespace {

const QString kCancelPrefix = QStringLiteral("VoucherRepository cancelOrReverseVoucher error: ");
const QString kNotFound = QStringLiteral("Voucher not found");
const QString kAlreadyCancelled = QStringLiteral("Voucher is already cancelled");
const QString kCancelledBy = QStringLiteral("Admin");

// A cancel the rules refuse; its text is what the user is shown.
struct CancelRefused : std::runtime_error {
    explicit CancelRefused(const QString& why) : std::runtime_error(why.toStdString()) {}
};

void writeCancelRow(SqliteConnection& c, const QString& table, const QJsonObject& row)
{
    const QVariantMap values = row.toVariantMap();
    RowWriter(c, table).replace(values.keys(), values.values());
}

} // namespace

QCoro::Task<VoucherCancelOutcome> VoucherRepository::cancelOrReverseVoucher(QString voucherId, QString businessId, QString reason)
{
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        const std::optional<VoucherModel> voucher = co_await getVoucherById(voucherId);
        alive.check();
        if (!voucher || voucher->businessId != businessId)
            co_return VoucherCancelOutcome{kNotFound};
        SqliteConnection* c = co_await m_context.service<OfflineDatabase>().database();
        alive.check();
        SqliteTransaction tx(*c);
        const QDateTime stamp = Clock::instance().now().toUTC();
        cancelInTransaction(*c, *voucher, businessId, reason, stamp);
        tx.commit();
        m_context.service<OfflineRepository>().unitStored({});
        // Other counters take the cancellation over by its stamp; the backend copy keeps the
        // status of the last save.
        VoucherModel cancelled = *voucher;
        cancelled.status = VoucherModel::kCancelled;
        cancelled.updatedAt = stamp;
        afterVoucherStored(cancelled, false);
        co_return VoucherCancelOutcome{};
    } catch (const CancelRefused& e) {
        co_return VoucherCancelOutcome{QString::fromUtf8(e.what())};
    } catch (const SqliteError& e) {
        notice(kCancelPrefix, QString::fromUtf8(e.what()));
        co_return VoucherCancelOutcome{e.diskFull ? QStringLiteral("The disk is full: the voucher was not cancelled.")
                                                  : QStringLiteral("The voucher was not cancelled: ") + QString::fromUtf8(e.what())};
    } catch (const std::exception& e) {
        notice(kCancelPrefix, QString::fromUtf8(e.what()));
        co_return VoucherCancelOutcome{QStringLiteral("The voucher was not cancelled: ") + QString::fromUtf8(e.what())};
    }
}

VoucherModel VoucherRepository::cancelWithin(SqliteConnection& c, const QString& voucherId, const QString& businessId, const QString& reason)
{
    const std::optional<VoucherModel> voucher = readVoucher(c, voucherId);
    if (!voucher || voucher->businessId != businessId)
        throw CancelRefused(kNotFound);
    const QDateTime stamp = Clock::instance().now().toUTC();
    cancelInTransaction(c, *voucher, businessId, reason, stamp);
    VoucherModel cancelled = *voucher;
    cancelled.status = VoucherModel::kCancelled;
    cancelled.updatedAt = stamp;
    return cancelled;
}

void VoucherRepository::cancelInTransaction(SqliteConnection& c, const VoucherModel& v, const QString& businessId, const QString& reason,
                                            const QDateTime& stamp)
{
    // Read again inside the transaction: another cancel may have finished since the voucher was read.
    const QVariant status = c.scalar("SELECT status FROM vouchers WHERE id = ? AND business_id = ? LIMIT 1", {v.id, businessId});
    if (status.isNull())
        throw CancelRefused(kNotFound);
    VoucherModel before = v;
    before.status = status.toString();
    if (before.isCancelled())
        throw CancelRefused(kAlreadyCancelled);

    const QDateTime now = voucher_rows::now();
    const QString reversalId = newUuid();
    c.run("UPDATE vouchers SET status = ?, is_reversed = 1, cancelled_by = ?, cancelled_reason = ?, cancelled_at = ?, reversed_voucher_id = ?, "
          "updated_at = ? WHERE id = ?",
          {VoucherModel::kCancelled, kCancelledBy, reason, voucher_rows::dateText(now), reversalId, voucher_rows::utcStampText(stamp), v.id});

    for (const VoucherEntryModel& line : v.entries) {
        VoucherEntryModel back = line;
        back.id = newUuid();
        back.voucherId = reversalId;
        back.businessId = businessId;
        back.debit = line.credit;
        back.credit = line.debit;
        back.narration = QStringLiteral("Reversal of ") + v.voucherNumber + QStringLiteral(": ") + reason;
        back.entryDate = now;
        writeCancelRow(c, QStringLiteral("voucher_entries"), back.toMap());
    }

    // A draft never posted anything.
    if (before.isApproved())
        reverseExternalLedgers(c, before);

    VoucherAuditModel audit;
    audit.id = newUuid();
    audit.voucherId = v.id;
    audit.businessId = businessId;
    audit.action = VoucherAuditModel::kCancelledAndReversed;
    audit.userName = kCancelledBy;
    audit.details = QStringLiteral("Cancelled & Reversed voucher with reason: ") + reason;
    audit.timestamp = now;
    writeCancelRow(c, QStringLiteral("voucher_audit_logs"), audit.toMap());
}

void VoucherRepository::reverseExternalLedgers(SqliteConnection& c, const VoucherModel& voucher)
{
    m_context.service<OfflineRepository>().writeUnit(c, reversalWrites(c, voucher));
}

} // namespace tv
