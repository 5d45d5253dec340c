// Cancelling a voucher by reversal: a voucher is never deleted.
#include "voucher_repository.h"

#include "voucher_reversal.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/vouchers/models/voucher_row_values.h"
#include "features/vouchers/services/voucher_actor.h"

#include <QtCore/QHash>
#include <QtCore/QUuid>

#include <stdexcept>

namespace tv {

namespace {

const QString kCancelPrefix = QStringLiteral("VoucherRepository cancelOrReverseVoucher error: ");
const QString kNotFound = QStringLiteral("Voucher not found");
const QString kAlreadyCancelled = QStringLiteral("Voucher is already cancelled");
const QString kBooksAnEntry = QStringLiteral("This voucher books a cash book or ledger entry: edit or delete the entry instead.");

// A cancel the rules refuse; its text is what the user is shown.
struct CancelRefused : std::runtime_error {
    explicit CancelRefused(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// Fixed for ever: every counter names the reversal of one voucher alike.
const QUuid kReversalNamespace(QStringLiteral("{0c3f6a8e-5d27-4b91-a4e3-7f18c2d95b60}"));

QString named(const QString& name)
{
    return QUuid::createUuidV5(kReversalNamespace, name).toString(QUuid::WithoutBraces);
}

// Whether rows of another counter's cancel of the voucher are here already, its status change
// not yet: cancelled again, its goods would be booked back a second time, the earlier cancel's
// counter-movements taken for the voucher's own.
bool reversalIsHere(SqliteConnection& c, const VoucherModel& v, const QString& reversalId)
{
    if (!c.scalar("SELECT 1 FROM voucher_entries WHERE voucher_id = ? LIMIT 1", {reversalId}).isNull()
        || !c.scalar("SELECT 1 FROM voucher_audit_logs WHERE id = ? LIMIT 1", {VoucherRepository::reversalLineIdOf(reversalId, QStringLiteral("audit"))})
                .isNull())
        return true;
    const QList<QVariantMap> moves =
        c.query("SELECT id, product_id FROM stock_movements WHERE reference_id = ? AND business_id = ?", {v.id, v.businessId});
    QHash<QString, int> ofProduct;
    for (const QVariantMap& m : moves)
        ++ofProduct[m.value("product_id").toString()];
    for (const QVariantMap& m : moves) {
        const QString product = m.value("product_id").toString();
        for (int n = 0; n < ofProduct.value(product); ++n)
            if (m.value("id").toString() == VoucherRepository::reversalMoveIdOf(reversalId, product, n))
                return true;
    }
    return false;
}

} // namespace

QString VoucherRepository::reversalIdOf(const QString& voucherId)
{
    return named(QStringLiteral("reversal/") + voucherId);
}

QString VoucherRepository::reversalLineIdOf(const QString& reversalId, const QString& lineId)
{
    return named(reversalId + u'/' + lineId);
}

QString VoucherRepository::reversalMoveIdOf(const QString& reversalId, const QString& productId, int n)
{
    return reversalLineIdOf(reversalId, QStringLiteral("stock/%1/%2").arg(productId).arg(n));
}

QCoro::Task<VoucherCancelOutcome> VoucherRepository::cancelOrReverseVoucher(QString voucherId, QString businessId, QString reason)
{
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        const std::optional<VoucherModel> voucher = co_await getVoucherById(voucherId);
        alive.check();
        if (!voucher || voucher->businessId != businessId)
            co_return VoucherCancelOutcome{kNotFound};
        // The entry is what the shop sees: cancelled here, its money would stay in the cash book
        // and the ledger while the voucher book forgot it.
        if (voucher->entryId)
            co_return VoucherCancelOutcome{kBooksAnEntry};
        SqliteConnection* c = co_await m_context.service<OfflineDatabase>().database();
        alive.check();
        SqliteTransaction tx(*c);
        const QDateTime stamp = Clock::instance().now().toUTC();
        cancelInTransaction(*c, *voucher, businessId, reason, stamp);
        tx.commit();
        m_context.service<OfflineRepository>().unitStored({});
        // The cancel travels as the voucher's row change with its reversal's rows.
        VoucherModel cancelled = *voucher;
        cancelled.status = VoucherModel::kCancelled;
        cancelled.updatedAt = stamp;
        afterVoucherStored(cancelled);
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
    // Another counter's cancel is here already: it stands, and the bill's delete goes on.
    if (!reversalIsHere(c, *voucher, reversalIdOf(voucherId)))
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
    // Named from the cancelled voucher: two counters cancelling it before they hear of each
    // other write the same reversal, which the backend keeps once.
    const QString reversalId = reversalIdOf(v.id);
    if (before.isCancelled() || reversalIsHere(c, v, reversalId))
        throw CancelRefused(kAlreadyCancelled);

    const QDateTime now = voucher_rows::now();
    const QString actor = voucherActor(m_context);
    LocalUnitOfWork unit;
    unit.update(QStringLiteral("vouchers"), v.id,
                {{"status", VoucherModel::kCancelled},
                 {"is_reversed", 1},
                 {"cancelled_by", actor},
                 {"cancelled_reason", reason},
                 {"cancelled_at", voucher_rows::dateText(now)},
                 {"reversed_voucher_id", reversalId},
                 {"updated_at", voucher_rows::utcStampText(stamp)}});

    for (const VoucherEntryModel& line : v.entries) {
        VoucherEntryModel back = line;
        back.id = reversalLineIdOf(reversalId, line.id);
        back.voucherId = reversalId;
        back.businessId = businessId;
        back.debit = line.credit;
        back.credit = line.debit;
        back.narration = QStringLiteral("Reversal of ") + v.voucherNumber + QStringLiteral(": ") + reason;
        back.entryDate = now;
        unit.upsert(QStringLiteral("voucher_entries"), back.id, back.toMap().toVariantMap());
    }

    VoucherAuditModel audit;
    audit.id = reversalLineIdOf(reversalId, QStringLiteral("audit"));
    audit.voucherId = v.id;
    audit.businessId = businessId;
    audit.action = VoucherAuditModel::kCancelledAndReversed;
    audit.userName = actor;
    audit.details = QStringLiteral("Cancelled & Reversed voucher with reason: ") + reason;
    audit.timestamp = now;
    unit.upsert(QStringLiteral("voucher_audit_logs"), audit.id, audit.toMap().toVariantMap());
    m_context.service<OfflineRepository>().writeUnit(c, unit);

    // A draft never posted anything.
    if (before.isApproved())
        reverseExternalLedgers(c, before);
}

void VoucherRepository::reverseExternalLedgers(SqliteConnection& c, const VoucherModel& voucher)
{
    m_context.service<OfflineRepository>().writeUnit(c, reversalWrites(c, voucher));
}

} // namespace tv
