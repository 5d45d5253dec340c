#include "voucher_repository.h"

#include "voucher_posting.h"

#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "features/vouchers/models/voucher_amount_text.h"
#include "features/vouchers/services/double_entry_generator.h"
#include "features/vouchers/services/voucher_book_effects.h"
#include "features/vouchers/services/voucher_balance.h"
#include "features/vouchers/services/voucher_numbering.h"
#include "features/vouchers/services/voucher_actor.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QUuid>

#include <stdexcept>

namespace tv {

// A save the rules refuse; its text is what the user is shown.
struct VoucherRefused : std::runtime_error {
    explicit VoucherRefused(const QString& why) : std::runtime_error(why.toStdString()) {}
};

namespace {

// The lines still in force: one a re-saved draft let go waits, marked, for its delete to be sent.
const QByteArray kLive = " AND coalesce(_sync_status, '') <> 'pending_delete'";

const QString kSavePrefix = QStringLiteral("VoucherRepository saveVoucher error: ");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The highest sequence stored under the prefix for the business; 0 when there is none.
qint64 lastSequence(SqliteConnection& c, const QString& businessId, const QString& prefix)
{
    const QVariant last = c.scalar("SELECT MAX(CAST(substr(voucher_number, ?) AS INTEGER)) FROM vouchers "
                                   "WHERE business_id = ? AND substr(voucher_number, 1, ?) = ?",
                                   {int(prefix.size()) + 1, businessId, int(prefix.size()), prefix});
    return last.isNull() ? 0 : last.toLongLong();
}

QString nextNumber(SqliteConnection& c, const QString& businessId, VoucherType type, const QString& tag)
{
    const QString prefix = voucher_numbering::prefix(type, Clock::instance().now().toLocalTime().date(), tag);
    return voucher_numbering::number(prefix, lastSequence(c, businessId, prefix) + 1);
}

// The voucher's rows of one table; a row that does not read throws, naming what it was.
template <typename Line>
QList<Line> readLines(SqliteConnection& c, const QByteArray& sql, const QString& voucherId, const char* what)
{
    QString error;
    QList<Line> lines;
    for (const QVariantMap& row : c.query(sql, {voucherId})) {
        std::optional<Line> line = Line::fromMap(QJsonObject::fromVariantMap(row), &error);
        if (!line)
            throw std::runtime_error((what + error).toStdString());
        lines.append(*line);
    }
    return lines;
}

// Line ids stay as given unless empty, repeated within the voucher or held by another voucher's
// line: a replacing insert would otherwise take that line away from its voucher.
template <typename Line>
void settleLineIds(SqliteConnection& c, const char* table, QList<Line>& lines, const QString& voucherId)
{
    const QByteArray owner = QByteArray("SELECT voucher_id FROM ") + table + " WHERE id = ? LIMIT 1";
    QSet<QString> seen;
    for (Line& line : lines) {
        if (!line.id.isEmpty() && !seen.contains(line.id)) {
            const QVariant holder = c.scalar(owner, {line.id});
            if (holder.isNull() || holder.toString() == voucherId) {
                seen.insert(line.id);
                continue;
            }
        }
        line.id = newId();
        seen.insert(line.id);
    }
}

// The voucher's stored lines that the save keeps as they are stay (their ids are answered); each
// other one is removed (a queued delete), and a new line that had its id takes a fresh one, so
// the backend sees a line only added or taken away, never changed.
template <typename Line>
QSet<QString> keepUnchangedLines(SqliteConnection& c, LocalUnitOfWork& unit, const char* table, QList<Line>& lines,
                                 const QString& voucherId, const QString& businessId)
{
    const QByteArray sql = QByteArray("SELECT * FROM ") + table + " WHERE voucher_id = ?" + kLive + " ORDER BY rowid";
    QHash<QString, QJsonObject> stored;
    for (const QVariantMap& row : c.query(sql, {voucherId})) {
        QJsonObject o = QJsonObject::fromVariantMap(row);
        o.remove(QStringLiteral("_sync_status"));
        o.remove(QStringLiteral("_local_updated_at"));
        stored.insert(o.value(QStringLiteral("id")).toString(), o);
    }
    QSet<QString> kept;
    for (Line& line : lines) {
        Line placed = line;
        placed.voucherId = voucherId;
        placed.businessId = businessId;
        const auto held = stored.constFind(line.id);
        if (held == stored.cend())
            continue;
        std::optional<Line> before = Line::fromMap(*held);
        if (before && before->toMap() == placed.toMap())
            kept.insert(line.id);
        else
            line.id = newId();
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!kept.contains(it.key()))
            unit.remove(QString::fromLatin1(table), it.key());
    return kept;
}

QString auditAction(const VoucherModel& v, bool isNew)
{
    if (!isNew)
        return VoucherAuditModel::kUpdated;
    return v.isDraft() ? VoucherAuditModel::kCreatedDraft : VoucherAuditModel::kCreatedAndPosted;
}

} // namespace

VoucherRepository& VoucherRepository::instance()
{
    return AppContext::current().service<VoucherRepository>();
}

QCoro::Task<QString> VoucherRepository::counterTag()
{
    if (m_tag.isEmpty()) {
        const ContextAlive alive = ContextAlive::of(m_context);
        const QString fingerprint = co_await m_context.service<DeviceSessionService>().getDeviceFingerprint();
        alive.check();
        m_tag = voucher_numbering::counterTag(fingerprint);
    }
    co_return QString(m_tag);
}

QCoro::Task<QString> VoucherRepository::generateVoucherNumber(QString businessId, VoucherType type)
{
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        const QString tag = co_await counterTag();
        alive.check();
        SqliteConnection* c = co_await m_context.service<OfflineDatabase>().database();
        alive.check();
        co_return nextNumber(*c, businessId, type, tag);
    } catch (const std::exception& e) {
        notice(QStringLiteral("VoucherRepository generateVoucherNumber error: "), QString::fromUtf8(e.what()));
    }
    co_return QString();
}

QCoro::Task<VoucherSaveOutcome> VoucherRepository::saveVoucher(VoucherModel voucher, bool isNew)
{
    if (voucher.businessId.isEmpty())
        co_return VoucherSaveOutcome{std::nullopt, QStringLiteral("No business is active: the voucher was not saved.")};
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        const QString tag = co_await counterTag();
        alive.check();
        SqliteConnection* c = co_await m_context.service<OfflineDatabase>().database();
        alive.check();
        // No wait from here to the commit: the number and the rows are one step.
        SqliteTransaction tx(*c);
        VoucherModel stored = storeInTransaction(*c, std::move(voucher), isNew, tag);
        tx.commit();
        // Its postings wait in the queue; they may be sent now that they are committed.
        if (stored.isApproved())
            m_context.service<OfflineRepository>().unitStored({});
        afterVoucherStored(stored);
        co_return VoucherSaveOutcome{std::move(stored), {}};
    } catch (const VoucherRefused& e) {
        const QString why = QString::fromUtf8(e.what());
        notice(kSavePrefix, why);
        co_return VoucherSaveOutcome{std::nullopt, why};
    } catch (const SqliteError& e) {
        notice(kSavePrefix, QString::fromUtf8(e.what()));
        co_return VoucherSaveOutcome{std::nullopt, e.diskFull ? QStringLiteral("The disk is full: the voucher was not saved.")
                                                              : QStringLiteral("The voucher was not saved: ") + QString::fromUtf8(e.what())};
    } catch (const std::exception& e) {
        notice(kSavePrefix, QString::fromUtf8(e.what()));
        co_return VoucherSaveOutcome{std::nullopt, QStringLiteral("The voucher was not saved: ") + QString::fromUtf8(e.what())};
    }
}

QString VoucherRepository::freeNumberFrom(SqliteConnection& c, const QString& businessId, const QString& number, const QString& voucherId)
{
    QString free = number;
    for (int n = 1; !c.scalar("SELECT 1 FROM vouchers WHERE business_id = ? AND voucher_number = ? AND id <> ? LIMIT 1", {businessId, free, voucherId})
                         .isNull();
         ++n)
        free = number + QStringLiteral("-R") + QString::number(n);
    return free;
}

VoucherModel VoucherRepository::storeInTransaction(SqliteConnection& c, VoucherModel v, bool isNew, const QString& tag)
{
    const QDateTime now = Clock::instance().now().toLocalTime();
    if (v.id.isEmpty())
        v.id = newId();
    if (!v.voucherDate.isValid())
        v.voucherDate = now;
    if (!v.createdAt.isValid())
        v.createdAt = now;
    // The voucher keeps its author; a later save's audit row names whoever saved it then.
    const QString actor = voucherActor(m_context);
    if (!v.createdBy || v.createdBy->trimmed().isEmpty())
        v.createdBy = actor;
    v.updatedAt = Clock::instance().now().toUTC();

    // A voucher once approved has been posted: saving it again would post it twice or leave the
    // books out of step with its lines.
    const QList<QVariantMap> earlier = c.query("SELECT status, voucher_number, business_id FROM vouchers WHERE id = ? LIMIT 1", {v.id});
    std::optional<VoucherModel> before;
    if (!earlier.isEmpty())
        before = VoucherModel::fromMap(QJsonObject::fromVariantMap(earlier.first()));
    if (before && before->businessId != v.businessId)
        throw VoucherRefused(QStringLiteral("This voucher belongs to another business: it was not saved."));
    if (before && before->isApproved())
        throw VoucherRefused(QStringLiteral("Voucher %1 is approved and posted; it cannot be changed. Cancel it and enter a new one.").arg(before->voucherNumber));
    if (before && before->isCancelled())
        throw VoucherRefused(QStringLiteral("Voucher %1 is cancelled; it cannot be changed.").arg(before->voucherNumber));

    // A number this counter offered is taken afresh now; a number given by hand (or by a bill)
    // is kept, and must be the business's only one.
    const bool keepsOwn = before && before->voucherNumber == v.voucherNumber;
    // A bill's voucher keeps the number its bill gives it, whatever it looks like.
    if (v.voucherNumber.trimmed().isEmpty() || (!keepsOwn && !v.isPos && voucher_numbering::isCounterNumber(v.voucherNumber, v.voucherType, tag)))
        v.voucherNumber = nextNumber(c, v.businessId, v.voucherType, tag);
    const QVariant holder = c.scalar("SELECT id FROM vouchers WHERE business_id = ? AND voucher_number = ? AND id <> ? LIMIT 1",
                                     {v.businessId, v.voucherNumber, v.id});
    if (!holder.isNull())
        throw VoucherRefused(QStringLiteral("Voucher number %1 is already used by another voucher of this business.").arg(v.voucherNumber));

    if (const std::optional<QString> why = voucher_book_effects::refusalOf(v))
        throw VoucherRefused(*why);
    if (v.isApproved() && v.entries.isEmpty())
        v.entries = generateDoubleEntries(v);
    for (VoucherEntryModel& line : v.entries)
        if (!line.entryDate.isValid())
            line.entryDate = v.voucherDate;
    if (v.isApproved() && !v.entries.isEmpty())
        if (const std::optional<QString> why = unbalancedReason(v.entries))
            throw VoucherRefused(*why);

    // Written with their queued changes: the voucher, its lines and its audit row travel to the
    // backend and the other counters as rows, in this order.
    LocalUnitOfWork unit;
    settleLineIds(c, "voucher_items", v.items, v.id);
    settleLineIds(c, "voucher_entries", v.entries, v.id);
    // The lines a re-saved draft no longer has, or has changed, go before the voucher's new totals
    // are sent: the backend never holds lines past the totals it has.
    const QSet<QString> keptItems = keepUnchangedLines(c, unit, "voucher_items", v.items, v.id, v.businessId);
    const QSet<QString> keptEntries = keepUnchangedLines(c, unit, "voucher_entries", v.entries, v.id, v.businessId);

    QVariantMap header = v.toMap().toVariantMap();
    const VoucherTotals totals = voucherTotals(v.entries);
    header.insert(QStringLiteral("total_debit"), totals.debits.toDouble());
    header.insert(QStringLiteral("total_credit"), totals.credits.toDouble());
    unit.upsert(QStringLiteral("vouchers"), v.id, header);
    for (VoucherItemModel& line : v.items) {
        line.voucherId = v.id;
        line.businessId = v.businessId;
        if (!keptItems.contains(line.id))
            unit.insert(QStringLiteral("voucher_items"), line.id, line.toMap().toVariantMap());
    }
    for (VoucherEntryModel& line : v.entries) {
        line.voucherId = v.id;
        line.businessId = v.businessId;
        if (!keptEntries.contains(line.id))
            unit.insert(QStringLiteral("voucher_entries"), line.id, line.toMap().toVariantMap());
    }

    VoucherAuditModel audit;
    audit.id = newId();
    audit.voucherId = v.id;
    audit.businessId = v.businessId;
    audit.action = auditAction(v, isNew);
    audit.userName = isNew ? *v.createdBy : actor;
    audit.details = QStringLiteral("Voucher %1 (%2) for %3 saved as %4.")
                        .arg(v.voucherNumber, voucher_type::longLabel(v.voucherType), voucherAmountText(v.totalAmount), v.status);
    audit.timestamp = now;
    unit.insert(QStringLiteral("voucher_audit_logs"), audit.id, audit.toMap().toVariantMap());
    v.auditLogs.append(audit);
    m_context.service<OfflineRepository>().writeUnit(c, unit);

    // Posted at the save that approves it, and only then: an earlier save was a draft or none.
    if (v.isApproved())
        postVoucherToBooks(m_context, c, v);
    return v;
}

QCoro::Task<std::optional<VoucherModel>> VoucherRepository::getVoucherById(QString id)
{
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        SqliteConnection* c = co_await m_context.service<OfflineDatabase>().database();
        alive.check();
        co_return readVoucher(*c, id);
    } catch (const std::exception& e) {
        notice(QStringLiteral("VoucherRepository getVoucherById error: "), QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

std::optional<VoucherModel> VoucherRepository::readVoucher(SqliteConnection& c, const QString& id)
{
    const QList<QVariantMap> header = c.query("SELECT * FROM vouchers WHERE id = ? LIMIT 1", {id});
    if (header.isEmpty())
        return std::nullopt;
    QList<VoucherItemModel> items =
        readLines<VoucherItemModel>(c, "SELECT * FROM voucher_items WHERE voucher_id = ?" + kLive + " ORDER BY rowid", id, "unreadable item line: ");
    QList<VoucherEntryModel> entries =
        readLines<VoucherEntryModel>(c, "SELECT * FROM voucher_entries WHERE voucher_id = ?" + kLive + " ORDER BY rowid", id, "unreadable ledger line: ");
    QList<VoucherAuditModel> audits = readLines<VoucherAuditModel>(
        c, "SELECT * FROM voucher_audit_logs WHERE voucher_id = ?" + kLive + " ORDER BY timestamp ASC, rowid", id, "unreadable audit row: ");
    QString error;
    std::optional<VoucherModel> voucher =
        VoucherModel::fromMap(QJsonObject::fromVariantMap(header.first()), std::move(items), std::move(entries), std::move(audits), &error);
    if (!voucher)
        throw std::runtime_error(("unreadable voucher: " + error).toStdString());
    return voucher;
}

} // namespace tv
