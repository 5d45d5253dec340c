#include "cash_entry_notifier.h"

#include "core/app_context.h"
#include "core/ledger/party_link_helper.h"
#include "core/offline/background_push.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/cashbook/services/cash_mirror.h"
#include "features/ledger/data/ledger_rows.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/models/recycle_bin_label.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <stdexcept>

namespace tv {

namespace {

const QString kEntryDate = QStringLiteral("entry_date");
const QString kCashWhat = QStringLiteral("cash entry");

// The party's name as the file holds it, looked up by its key (one row, on the window's thread:
// no party list and no ledger engine is made for it); a generic word for one not there.
QString partyName(AppContext& context, const QString& type, const QString& id)
{
    if (type == CashEntryModel::kCustomer || type == CashEntryModel::kSupplier) {
        const bool customer = type == CashEntryModel::kCustomer;
        const QString fallback = customer ? QStringLiteral("Customer") : QStringLiteral("Supplier");
        try {
            const QVariant name = context.service<OfflineDatabase>().connection().scalar(
                customer ? "SELECT name FROM customers WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'"
                         : "SELECT name FROM suppliers WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'",
                {id});
            return name.isNull() || name.toString().isEmpty() ? fallback : name.toString();
        } catch (const std::exception& e) {
            notice(QStringLiteral("Cash entry party name notice: "), QString::fromUtf8(e.what()));
            return fallback;
        }
    }
    return QStringLiteral("Bank");
}

// The note with the party's tag (rewritten for the same party, left alone when it names another).
QString withPartyTag(AppContext& context, const QString& note, const QString& type, const QString& id)
{
    const auto tag = PartyLinkHelper::parsePartyFromNotes(note);
    if (tag && !(tag->type == type && tag->id == id))
        return note;
    return PartyLinkHelper::buildNotesWithPartyTag(note, {type, id, partyName(context, type, id)});
}

QString withCategoryTag(const QString& note, const QString& category)
{
    if (category.trimmed().isEmpty() || note.contains(QLatin1String("[Category:")))
        return note;
    return CategoryHelper::buildNotesWithCategoryTag(note, category);
}

std::optional<QString> noneWhenEmpty(const QString& v)
{
    return v.isEmpty() ? std::nullopt : std::optional(v);
}

RecordTable cashTable()
{
    return {.name = CashEntryNotifier::kTable,
            .noun = kCashWhat,
            .orderBy = kEntryDate,
            .ascending = false,
            .newFirst = true,
            .removeRefused = CashEntryNotifier::kDeleteRefused,
            .notSaved = CashEntryNotifier::kNotSaved,
            .removeNotTaken = CashEntryNotifier::kDeleteNotTaken};
}

} // namespace

CashEntryNotifier::CashEntryNotifier(AppContext& context, QObject* parent) : RecordStore(context, cashTable(), parent)
{
    startDetached(loadEntries());
}

QCoro::Task<CashEntryNotifier::LocalReading> CashEntryNotifier::localReading(QString business)
{
    AppContext& c = context();
    QCoro::Task<LocalReading> preparing = RecordStore::localReading(std::move(business));
    LocalReading reading = co_await preparing;
    reading.leftOut = ledger_rows::deletedHere(c.service<DeletedEntryIds>());
    co_return reading;
}

void CashEntryNotifier::removeRefused(const QString& id)
{
    AppContext& c = context();
    c.service<DeletedEntryIds>().remove(id);
    startDetached(transactionsProvider(c.scope()).load());
}

void CashEntryNotifier::putEntry(const CashEntryModel& entry)
{
    noteStored(entry, true);
    QList<CashEntryModel> list = state().entries;
    const auto it = std::find_if(list.begin(), list.end(), [&](const CashEntryModel& e) { return e.id == entry.id; });
    if (it != list.end())
        *it = entry;
    else
        list.prepend(entry);
    publish(std::move(list));
}

void CashEntryNotifier::dropEntry(const QString& id)
{
    dropFromList(id);
}

QCoro::Task<bool> CashEntryNotifier::addCashEntry(NewCashEntry in)
{
    AppContext& c = context();
    // The row keeps the day; the party's ledger entry keeps the time as well.
    const QDateTime now = Clock::instance().now();
    const QDateTime when = in.entryDate.value_or(now);
    MakeRow make = [&c, in, now, when](QString business) -> QCoro::Task<NewRow> {
        CashEntryModel e;
        e.id = in.id && !in.id->trimmed().isEmpty() ? in.id->trimmed() : newUuid();
        e.businessId = business;
        e.direction = in.direction;
        e.amount = in.amount;
        e.partyId = trimmedOrNone(in.partyId);
        e.partyType = trimmedOrNone(in.partyType);
        const QString category = in.category.trimmed().isEmpty() ? (e.isCashIn() ? QStringLiteral("Sales") : QStringLiteral("Expense")) : in.category;
        e.category = category;
        QString note = in.description.value_or(QString());
        if (e.partyId && e.partyType)
            note = withPartyTag(c, note, *e.partyType, *e.partyId);
        note = withCategoryTag(note, category);
        e.description = noneWhenEmpty(note);
        e.attachmentUrl = in.attachmentUrl;
        e.entryDate = when;
        e.createdAt = now;
        NewRow made{e.id, e.toRow(), in.alongside ? in.alongside(business) : LocalUnitOfWork()};
        // The party's ledger moves with the cash, in the same transaction, unless the action
        // writes that ledger entry itself (a bank entry's party side).
        auto& ledger = transactionsProvider(c.scope());
        if (e.partyId && e.partyType && !ledger.storedEntry(e.id) && !made.alongside.writes(ledger.table().name, e.id)) {
            TransactionNotifier::NewEntry mirror;
            mirror.amount = e.amount;
            if (*e.partyType == CashEntryModel::kCustomer)
                mirror.customerId = e.partyId;
            else if (*e.partyType == CashEntryModel::kSupplier)
                mirror.supplierId = e.partyId;
            mirror.notes = e.description;
            mirror.customId = e.id;
            mirror.subType = cash_mirror::ledgerSubTypeOf(*e.partyType, e.direction);
            mirror.date = when;
            mirror.attachmentUrl = e.attachmentUrl;
            mirror.skipCashMirror = true;
            made.alongside.append(ledger.entryWrites(mirror, business));
        }
        co_return made;
    };
    co_return co_await addRecord(std::move(make));
}

namespace {

// The columns an edit stores.
QVariantMap editedColumns(AppContext& c, const CashEntryNotifier::CashEdit& in, const std::optional<CashEntryModel>& listed)
{
    const std::optional<QString> partyType =
        in.clearParty ? std::nullopt : trimmedOrNone(in.partyType ? in.partyType : listed ? listed->partyType : std::nullopt);
    const std::optional<QString> partyId =
        in.clearParty ? std::nullopt : trimmedOrNone(in.partyId ? in.partyId : listed ? listed->partyId : std::nullopt);
    QString note = in.description ? *in.description : listed ? listed->description.value_or(QString()) : QString();
    if (!in.clearParty && partyId && partyType)
        note = withPartyTag(c, note, *partyType, *partyId);
    if (in.category)
        note = withCategoryTag(note, *in.category);

    QVariantMap change{{"amount", in.amount.toDouble()},
                       {"entry_date", in.entryDate.toString(Qt::ISODate).left(10)},
                       {"description", textOrNull(noneWhenEmpty(note))},
                       {"category", textOrNull(in.category)}};
    if (in.direction)
        change.insert(QStringLiteral("direction"), toStoredText(*in.direction));
    if (in.clearParty) {
        change.insert(QStringLiteral("party_id"), QVariant());
        change.insert(QStringLiteral("party_type"), QVariant());
    } else {
        if (partyId)
            change.insert(QStringLiteral("party_id"), *partyId);
        if (partyType)
            change.insert(QStringLiteral("party_type"), *partyType);
    }
    ledger_rows::putAttachment(change, in.clearAttachment, in.attachmentUrl);
    return change;
}

} // namespace

QCoro::Task<bool> CashEntryNotifier::updateCashEntry(CashEdit in)
{
    MakeEdit changes = [this, &c = context(), in](QString business, std::optional<CashEntryModel> listed) -> QCoro::Task<Changed> {
        const QVariantMap change = editedColumns(c, in, listed);
        LocalUnitOfWork alongside = in.alongside ? in.alongside(business) : LocalUnitOfWork();
        if (!in.skipTxMirror)
            alongside.append(ledgerWrites(in, listed, change, business));
        co_return Changed{change, std::move(alongside)};
    };
    co_return co_await editRecord(in.id, std::move(changes));
}

LocalUnitOfWork CashEntryNotifier::editWrites(const CashEdit& in, const QString& business)
{
    Q_UNUSED(business);
    return editWritesOf(in.id, editedColumns(context(), in, entry(in.id)));
}

LocalUnitOfWork CashEntryNotifier::ledgerWrites(const CashEdit& in, const std::optional<CashEntryModel>& listed, const QVariantMap& change,
                                                const QString& business)
{
    auto& ledger = transactionsProvider(context().scope());
    const auto mirrored = ledger.storedEntry(in.id);
    const auto column = [&](const char* name, const std::optional<QString>& kept) -> std::optional<QString> {
        const QString key = QString::fromLatin1(name);
        if (!change.contains(key))
            return kept;
        const QVariant v = change.value(key);
        return v.isNull() ? std::nullopt : std::optional(v.toString());
    };
    const std::optional<QString> partyId = column("party_id", listed ? listed->partyId : std::nullopt);
    const std::optional<QString> partyType = column("party_type", listed ? listed->partyType : std::nullopt);
    if (!partyId || !partyType) {
        if (in.clearParty && mirrored)
            return ledger.removeWrites(in.id);
        return {};
    }
    const CashDirection direction = in.direction.value_or(listed ? listed->direction : CashDirection::cashIn);
    const TransactionSubType subType = cash_mirror::ledgerSubTypeOf(*partyType, direction);
    const std::optional<QString> customer = *partyType == CashEntryModel::kCustomer ? partyId : std::nullopt;
    const std::optional<QString> supplier = *partyType == CashEntryModel::kSupplier ? partyId : std::nullopt;
    const QString note = column("description", std::nullopt).value_or(QString());
    const QString words = note.isEmpty() ? in.category.value_or(QString()) : note;
    if (mirrored) {
        const TransactionNotifier::EntryEdit edit{.id = in.id,
                                                  .amount = in.amount,
                                                  .subType = subType,
                                                  .notes = words,
                                                  .date = in.entryDate,
                                                  .customerId = customer,
                                                  .supplierId = supplier,
                                                  .clearAttachment = in.clearAttachment,
                                                  .description = mirrored->description,
                                                  .paymentMethod = mirrored->paymentMethod,
                                                  .attachmentUrl = in.attachmentUrl,
                                                  .skipCashMirror = true};
        return ledger.editWrites(edit, business);
    }
    TransactionNotifier::NewEntry add;
    add.amount = in.amount;
    add.customerId = customer;
    add.supplierId = supplier;
    add.notes = words.isEmpty() ? QStringLiteral("Cash Book Entry") : words;
    add.customId = in.id;
    add.subType = subType;
    add.date = in.entryDate;
    add.attachmentUrl = in.clearAttachment ? std::nullopt : in.attachmentUrl;
    add.skipCashMirror = true;
    return ledger.entryWrites(add, business);
}

QCoro::Task<bool> CashEntryNotifier::deleteEntry(QString id)
{
    if (!permitted(StoreRight::remove))
        co_return false;
    AppContext& c = context();
    const QPointer<CashEntryNotifier> self(this);
    const auto alive = c.aliveToken();
    auto& repo = c.service<OfflineRepository>();
    // Named first: g++ 12 mishandles an await inside a condition.
    const std::optional<QVariantMap> ledgerRow = co_await repo.getById(TransactionNotifier::kTable, id);
    const std::optional<QVariantMap> cashRow = co_await repo.getById(kTable, id);
    if (!self || alive.expired())
        co_return false;
    if (ledger_rows::isPostedByABookedVoucher(c.service<OfflineDatabase>().connection(), id)) {
        setOutcome(StoreOutcome::refused(ledger_rows::kPostedByVoucher));
        co_return false;
    }
    auto& ledger = transactionsProvider(c.scope());
    const bool hasLedgerEntry = ledger.storedEntry(id).has_value() || ledgerRow.has_value();
    const bool stored = contains(id) || cashRow.has_value();
    if (!stored && !hasLedgerEntry) {
        setOutcome(StoreOutcome::notSaved(kNotFound));
        co_return false;
    }
    auto& deleted = c.service<DeletedEntryIds>();
    deleted.add(id);
    // The party's ledger entry of the same id goes with it; the server's no to either delete
    // brings both back.
    const auto removeLedgerEntry = [self, &c, hasLedgerEntry](QString id) -> QCoro::Task<> {
        if (!hasLedgerEntry)
            co_return;
        auto& ledger = transactionsProvider(c.scope());
        if (ledger.entry(id))
            ledger.dropEntry(id);
        std::function<void()> restore = [self, id] {
            if (!self)
                return;
            self->setOutcome(StoreOutcome::refused(kDeleteNotTaken));
            self->removeRefused(id);
            startDetached(self->loadEntries());
        };
        QCoro::Task<bool> removing = deleteRow(c, TransactionNotifier::kTable, id, QStringLiteral("Direct transactions delete"), restore);
        co_await removing;
    };
    if (!stored) {
        QCoro::Task<> removing = removeLedgerEntry(id);
        co_await removing;
        co_return true;
    }
    // The recycle bin's copy is stored with the delete, or neither is.
    RemovedAlongside copy = [&c](QString business, std::optional<CashEntryModel> listed) -> LocalUnitOfWork {
        if (!listed)
            return {};
        const QString side = listed->isCashIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out");
        const QString fallback = listed->category && !listed->category->isEmpty() ? *listed->category : side;
        return recycleBinProvider(c.scope()).itemWrites({.entityType = QStringLiteral("cash_entry"),
                                                         .moduleCategory = QStringLiteral("cash_expense"),
                                                         .title = QStringLiteral("Cash Book: ") + recycleBinLabel(listed->description, fallback),
                                                         .amountOrDetails = recycleBinAmount(listed->amount) + QStringLiteral(" • ") + side.toUpper(),
                                                         .originalData = listed->toJson()},
                                                        business);
    };
    AfterRemoved after = [removeLedgerEntry](QString id, std::optional<CashEntryModel>) -> QCoro::Task<> {
        QCoro::Task<> removing = removeLedgerEntry(id);
        co_await removing;
    };
    QCoro::Task<bool> removing = removeRecord(id, std::move(copy), std::move(after));
    const bool removed = co_await removing;
    if (!removed && !alive.expired())
        deleted.remove(id);
    co_return removed;
}

CashEntryNotifier& cashEntryProvider(ProviderScope& scope)
{
    return keptRecordStore<CashEntryNotifier>(scope);
}

CashEntryNotifier& cashEntryProvider()
{
    return cashEntryProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_cash_entry_notifier.cpp"
