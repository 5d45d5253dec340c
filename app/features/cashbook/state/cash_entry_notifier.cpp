/*
 * Stores cash entries and keeps what hangs on them in step: the party's ledger entry under the
 * same id, the bank's row of a till transfer, the goods and the recycle bin copy. Add, edit and
 * delete each hand the base store a callback that collects these further writes, so that they are
 * stored with the entry. The list is changed only when it is loaded; otherwise followers just get
 * changed(). Single entries are found through entry(), list first, then local file.
 * DeletedEntryIds is shared state: file reads here pass over its ids from the moment a delete
 * begins.
 */
#include "cash_entry_notifier.h"

#include "core/app_context.h"
#include "core/ledger/party_link_helper.h"
#include "core/offline/alongside_refused.h"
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
#include "features/ledger/state/entry_goods.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/models/recycle_bin_label.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>

#include <algorithm>
#include <memory>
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
            // A table name cannot be bound as a value, so the query is picked from two fixed texts
            // and only the id is bound. A row waiting for its delete to be sent counts as not
            // there.
            const QVariant name = context.service<OfflineDatabase>().connection().scalar(
                customer ? "SELECT name FROM customers WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'"
                         : "SELECT name FROM suppliers WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'",
                {id});
            return name.isNull() || name.toString().isEmpty() ? fallback : name.toString();
        } catch (const std::exception& e) {
            // A failed lookup must not stop the save: it is noted, and the generic word goes into
            // the tag.
            notice(QStringLiteral("Cash entry party name notice: "), QString::fromUtf8(e.what()));
            return fallback;
        }
    }
    // Whatever type is neither customer nor supplier ends up here and is looked up as a bank
    // account.
    try {
        const QVariant name = context.service<OfflineDatabase>().connection().scalar(
            "SELECT bank_name FROM bank_accounts WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id});
        if (!name.isNull() && !name.toString().trimmed().isEmpty())
            return name.toString().trimmed();
    } catch (const std::exception& e) {
        notice(QStringLiteral("Cash entry party name notice: "), QString::fromUtf8(e.what()));
    }
    return QStringLiteral("Bank");
}

// The note with the party's tag (rewritten for the same party, left alone when it names another).
QString withPartyTag(AppContext& context, const QString& note, const QString& type, const QString& id)
{
    const auto tag = PartyLinkHelper::parsePartyFromNotes(note);
    if (tag && !(tag->type == type && tag->id == id))
        return note;
    // Writing the tag of the same party again also refreshes the name in it, should the party have
    // been renamed since.
    return PartyLinkHelper::buildNotesWithPartyTag(note, {type, id, partyName(context, type, id)});
}

QString withCategoryTag(const QString& note, const QString& category)
{
    // The tag is added once: a note that already holds one comes back as it was, so passing a note
    // through here again does not pile up tags.
    if (category.trimmed().isEmpty() || note.contains(QLatin1String("[Category:")))
        return note;
    return CategoryHelper::buildNotesWithCategoryTag(note, category);
}

std::optional<QString> noneWhenEmpty(const QString& v)
{
    return v.isEmpty() ? std::nullopt : std::optional(v);
}

// Fixed for ever: every counter names the bank's side of a till entry alike.
const QUuid kBankSideNamespace(QStringLiteral("{6a0f3c1e-58d2-4b7a-9e41-2c8d7f05b9a3}"));

// What the shared store needs to know of this table: its order, latest entry_date first, and the
// texts it reports when a save or a delete fails.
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

CashEntryNotifier::CashEntryNotifier(AppContext& context, QObject* parent) : RecordStore(context, cashTable(), parent) {}

QCoro::Task<> CashEntryNotifier::load()
{
    // Set by loadEntries() and not unset in this class, so after the first request for the whole
    // list each later load reads it again.
    if (m_wholeAsked)
        return RecordStore::load();
    changedUnlisted();
    // A coroutine that has already finished gives callers something to await without making load()
    // one itself.
    return []() -> QCoro::Task<> { co_return; }();
}

QString CashEntryNotifier::bankSideId(const QString& tillId)
{
    // A version 5 UUID is computed from the namespace and the name alone, so the same till id
    // gives the same bank id each time and no column has to link the two rows. Changing the
    // "/bank" suffix or the namespace would cut stored pairs apart: edits and deletes would no
    // longer find the bank's row.
    return QUuid::createUuidV5(kBankSideNamespace, tillId + QStringLiteral("/bank")).toString(QUuid::WithoutBraces);
}

void CashEntryNotifier::changedUnlisted()
{
    // Does nothing once the list is loaded, so callers may use it after a change without asking
    // first.
    if (!state().loaded())
        emit changed();
}

std::optional<CashEntryModel> CashEntryNotifier::entry(const QString& id) const
{
    if (std::optional<CashEntryModel> listed = record(id))
        return listed;
    // Tested before the file is read, because the row may still stand there while its delete is
    // under way.
    if (id.isEmpty() || context().service<DeletedEntryIds>().contains(id))
        return std::nullopt;
    // By the table's key: one row, cheap on the window's thread even in a big book.
    try {
        const QList<QVariantMap> rows = context().service<OfflineDatabase>().connection().query(
            "SELECT * FROM cash_entries WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id});
        if (!rows.isEmpty())
            return CashEntryModel::fromRow(rows.first());
    } catch (const std::exception& e) {
        // A failed read is noted and answered like a missing entry; callers cannot tell the two
        // apart.
        notice(QStringLiteral("Cash entry read notice: "), QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

void CashEntryNotifier::placeNew(const CashEntryModel& stored)
{
    if (state().loaded()) {
        RecordStore::placeNew(stored);
        return;
    }
    noteStored(stored, true);
    changedUnlisted();
}

void CashEntryNotifier::placeEdited(const CashEntryModel& stored)
{
    if (state().loaded()) {
        RecordStore::placeEdited(stored);
        return;
    }
    noteStored(stored, false);
    changedUnlisted();
}

QCoro::Task<CashEntryNotifier::LocalReading> CashEntryNotifier::localReading(QString business)
{
    AppContext& c = context();
    QCoro::Task<LocalReading> preparing = RecordStore::localReading(std::move(business));
    LocalReading reading = co_await preparing;
    // Filled in after the await, so an entry whose delete began while the reading was being
    // prepared is left out as well.
    reading.leftOut = ledger_rows::deletedHere(c.service<DeletedEntryIds>());
    co_return reading;
}

void CashEntryNotifier::removeRefused(const QString& id)
{
    AppContext& c = context();
    // The id has to come off first, or entry() and the next local reading would go on passing over
    // a row that is back.
    c.service<DeletedEntryIds>().remove(id);
    // The ledger entry of the same id may have gone with the delete, so the ledger loads again
    // too. The task is detached: nothing here waits for it.
    startDetached(transactionsProvider(c.scope()).load());
}

void CashEntryNotifier::putEntry(const CashEntryModel& entry)
{
    noteStored(entry, true);
    if (!state().loaded()) {
        changedUnlisted();
        return;
    }
    // The change is made on a copy, which publish() then takes as the new list.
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
    changedUnlisted();
}

namespace {

// What the action writes beside the entry; a part that cannot be written (the goods of a product
// no longer held) refuses the whole save, and its reason is kept for the store's outcome.
LocalUnitOfWork goodsOf(const WritesAlongside& alongside, const QString& business, const std::shared_ptr<QString>& refused)
{
    // An action without a callback has nothing to write beside the entry, which an empty unit
    // says.
    if (!alongside)
        return {};
    try {
        return alongside(business);
    } catch (const AlongsideRefused& e) {
        *refused = e.reason;
        // The exception goes on and ends the building of the row, while the reason stays behind in
        // the shared string for refusedWith() to read.
        throw;
    }
}

} // namespace

bool CashEntryNotifier::refusedWith(bool stored, const QString& refused)
{
    // Called once the base store has finished, so the particular reason is the outcome left
    // standing after a failed save. A stored entry, or a failure without such a reason, keeps the
    // outcome it has.
    if (!stored && !refused.isEmpty())
        setOutcome(StoreOutcome::notSaved(refused));
    return stored;
}

QCoro::Task<bool> CashEntryNotifier::addCashEntry(NewCashEntry in)
{
    AppContext& c = context();
    // The row keeps the day; the party's ledger entry keeps the time as well.
    const QDateTime now = Clock::instance().now();
    const QDateTime when = in.entryDate.value_or(now);
    // Shared between this coroutine and the callback: the reason is written while the row is built
    // and read after the save has ended.
    const auto refused = std::make_shared<QString>();
    // The row is built in a callback because the business is known only when the base store calls
    // it. The input is captured by value, so the callback does not depend on this coroutine's own
    // copy.
    MakeRow make = [&c, in, now, when, refused](QString business) -> QCoro::Task<NewRow> {
        CashEntryModel e;
        // A blank id counts as none and gets a new one. A given id is kept trimmed, and the ledger
        // entry and the bank's row are both tied to it.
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
        if (e.partyType == CashEntryModel::kBank && e.partyId && in.throughTill) {
            // Till cash into or out of the bank: the till's row names the bank in its note only,
            // the bank's row moves the other way; no party's ledger moves.
            CashEntryModel bank = e;
            bank.id = bankSideId(e.id);
            // The two rows mirror each other: 500 taken from the till to the bank is a cashOut row
            // of 500 without a party and a cashIn row of 500 that belongs to the bank.
            bank.direction = e.isCashIn() ? CashDirection::cashOut : CashDirection::cashIn;
            bank.description = noneWhenEmpty(withCategoryTag(
                PartyLinkHelper::buildNotesWithPartyTag(QStringLiteral("From Cash Book"), {QStringLiteral("cashbook"), e.id, QStringLiteral("Cash Book")}),
                category));
            // Cleared only now, after the bank's row has copied the type and id; cleared earlier,
            // neither row would name its bank in its columns.
            e.partyType.reset();
            e.partyId.reset();
            NewRow made{e.id, e.toRow(), goodsOf(in.alongside, business, refused)};
            made.alongside.insert(kTable, bank.id, bank.toRow());
            // Leaves before the ledger part below, so a till transfer makes two cash rows and no
            // ledger entry.
            co_return made;
        }
        NewRow made{e.id, e.toRow(), goodsOf(in.alongside, business, refused)};
        // The party's ledger moves with the cash, in the same transaction, unless the action
        // writes that ledger entry itself (a bank entry's party side).
        auto& ledger = transactionsProvider(c.scope());
        // The ledger entry shares the cash entry's id, so a second one must not be written: none
        // is added when the ledger already stores that id or when the caller's own writes contain
        // it.
        if (e.partyId && e.partyType && !ledger.storedEntry(e.id) && !made.alongside.writes(ledger.table().name, e.id)) {
            TransactionNotifier::NewEntry mirror;
            mirror.amount = e.amount;
            // A bank as the party fills neither of the two ids.
            if (*e.partyType == CashEntryModel::kCustomer)
                mirror.customerId = e.partyId;
            else if (*e.partyType == CashEntryModel::kSupplier)
                mirror.supplierId = e.partyId;
            mirror.notes = e.description;
            mirror.customId = e.id;
            mirror.subType = cash_mirror::ledgerSubTypeOf(*e.partyType, e.direction);
            mirror.date = when;
            mirror.attachmentUrl = e.attachmentUrl;
            // Tells the ledger not to mirror this entry back into the cash book, where its row is
            // already being made.
            mirror.skipCashMirror = true;
            made.alongside.append(ledger.entryWrites(mirror, business));
        }
        co_return made;
    };
    // The store may be gone by the time the save ends; the result is then returned without
    // touching it.
    const QPointer<CashEntryNotifier> self(this);
    QCoro::Task<bool> adding = addRecord(std::move(make));
    const bool stored = co_await adding;
    co_return self ? self->refusedWith(stored, *refused) : stored;
}

namespace {

// The columns an edit stores.
QVariantMap editedColumns(AppContext& c, const CashEntryNotifier::CashEdit& in, const std::optional<CashEntryModel>& listed)
{
    // Clearing beats a given value, and a given value beats the stored one, so an edit that says
    // nothing about the party keeps the party it had.
    const std::optional<QString> partyType =
        in.clearParty ? std::nullopt : trimmedOrNone(in.partyType ? in.partyType : listed ? listed->partyType : std::nullopt);
    const std::optional<QString> partyId =
        in.clearParty ? std::nullopt : trimmedOrNone(in.partyId ? in.partyId : listed ? listed->partyId : std::nullopt);
    // A description that is not given leaves the old note standing; one given empty wipes the text
    // before the tags are added.
    QString note = in.description ? *in.description : listed ? listed->description.value_or(QString()) : QString();
    if (!in.clearParty && partyId && partyType)
        note = withPartyTag(c, note, *partyType, *partyId);
    if (in.category)
        note = withCategoryTag(note, *in.category);

    // The ISO text is cut to its first ten characters, the day: 2024-03-05T14:30:00 is stored as
    // 2024-03-05.
    QVariantMap change{{"amount", in.amount.toDouble()},
                       {"entry_date", in.entryDate.toString(Qt::ISODate).left(10)},
                       {"description", textOrNull(noneWhenEmpty(note))},
                       {"category", textOrNull(in.category)}};
    if (in.direction)
        change.insert(QStringLiteral("direction"), toStoredText(*in.direction));
    // Null and absent differ here: a cleared party is written as null, while an unknown one stays
    // out of the change and its column is not touched. ledgerWrites() reads the same difference.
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
    const auto refused = std::make_shared<QString>();
    MakeEdit changes = [this, &c = context(), in, refused](QString business, std::optional<CashEntryModel> listed) -> QCoro::Task<Changed> {
        // The store holds no list: the entry as the file holds it.
        if (!listed)
            listed = entry(in.id);
        QVariantMap change = editedColumns(c, in, listed);
        // May throw when a part is refused. Nothing is stored by then, as the writes are only
        // being collected.
        LocalUnitOfWork alongside = goodsOf(in.alongside, business, refused);
        const QString bankSide = bankSideId(in.id);
        // A row under the derived id is what marks a till entry as a bank transfer; the till's own
        // row has no party that would show it.
        if (const std::optional<CashEntryModel> pair = entry(bankSide)) {
            // The bank's row follows its till entry; the till's row keeps no party of its own.
            QVariantMap paired{{"amount", change.value("amount")}, {"entry_date", change.value("entry_date")}};
            if (in.category)
                paired.insert(QStringLiteral("category"), *in.category);
            // The new direction when the edit gives one, else the stored one, so the bank's row
            // gets the right opposite even when the edit leaves the direction out.
            const CashDirection till = in.direction.value_or(listed ? listed->direction : CashDirection::cashIn);
            paired.insert(QStringLiteral("direction"), toStoredText(till == CashDirection::cashIn ? CashDirection::cashOut : CashDirection::cashIn));
            // A bank given in the edit goes to the bank's row. Without one the column stays out of
            // the change and the row keeps the bank it has.
            if (change.value("party_type").toString() == CashEntryModel::kBank && !change.value("party_id").toString().isEmpty())
                paired.insert(QStringLiteral("party_id"), change.value("party_id"));
            // These two overwrite the type and id that were read just above for the bank's row, so
            // they must come after it.
            change.insert(QStringLiteral("party_type"), QVariant());
            change.insert(QStringLiteral("party_id"), QVariant());
            alongside.append(editWritesOf(bankSide, paired));
        } else if (!in.skipTxMirror) {
            alongside.append(ledgerWrites(in, listed, change, business));
        }
        co_return Changed{change, std::move(alongside)};
    };
    const QPointer<CashEntryNotifier> self(this);
    QCoro::Task<bool> editing = editRecord(in.id, std::move(changes));
    const bool stored = co_await editing;
    co_return self ? self->refusedWith(stored, *refused) : stored;
}

LocalUnitOfWork CashEntryNotifier::editWrites(const CashEdit& in, const QString& business)
{
    Q_UNUSED(business);
    // Builds the writes without running them. Just the entry's own columns go in, which leaves the
    // other parts to the action that asked.
    return editWritesOf(in.id, editedColumns(context(), in, entry(in.id)));
}

LocalUnitOfWork CashEntryNotifier::ledgerWrites(const CashEdit& in, const std::optional<CashEntryModel>& listed, const QVariantMap& change,
                                                const QString& business)
{
    auto& ledger = transactionsProvider(context().scope());
    const auto mirrored = ledger.storedEntry(in.id);
    // Gives a column as it will stand after the edit: a key in the change wins, with null meaning
    // none, and a missing key falls back on the stored value.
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
        // The ledger entry is removed only when the party was cleared on purpose; a party that is
        // merely missing leaves it alone.
        if (in.clearParty && mirrored)
            return ledger.removeWrites(in.id);
        return {};
    }
    const CashDirection direction = in.direction.value_or(listed ? listed->direction : CashDirection::cashIn);
    const TransactionSubType subType = cash_mirror::ledgerSubTypeOf(*partyType, direction);
    const std::optional<QString> customer = *partyType == CashEntryModel::kCustomer ? partyId : std::nullopt;
    const std::optional<QString> supplier = *partyType == CashEntryModel::kSupplier ? partyId : std::nullopt;
    const QString note = column("description", std::nullopt).value_or(QString());
    // An entry with an empty note lends the ledger its category as words, such as "Expense".
    const QString words = note.isEmpty() ? in.category.value_or(QString()) : note;
    if (mirrored) {
        // A cash edit has no description or payment method of the ledger's kind, so the stored
        // ones are handed back to keep the edit from losing them.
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
    // Reached when the id has no ledger entry yet, for example when this edit is the one that
    // gives the cash entry a party.
    TransactionNotifier::NewEntry add;
    add.amount = in.amount;
    add.customerId = customer;
    add.supplierId = supplier;
    // The last resort when both the note and the category are empty.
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
    // Comes before the id is marked as deleted, so a refusal hides nothing.
    if (!permitted(StoreRight::remove))
        co_return false;
    AppContext& c = context();
    const QPointer<CashEntryNotifier> self(this);
    const auto alive = c.aliveToken();
    auto& repo = c.service<OfflineRepository>();
    // Named first: g++ 12 mishandles an await inside a condition.
    const std::optional<QVariantMap> ledgerRow = co_await repo.getById(TransactionNotifier::kTable, id);
    // The file is read besides the lists, which may not be loaded. The two rows together tell
    // whether the id stands in the cash book, the ledger or both.
    const std::optional<QVariantMap> cashRow = co_await repo.getById(kTable, id);
    // The store or the whole context may have gone during the reads, and what follows uses both.
    if (!self || alive.expired())
        co_return false;
    // An entry posted by a booked voucher is turned away with its own reason, before anything is
    // marked or collected.
    if (ledger_rows::isPostedByABookedVoucher(c.service<OfflineDatabase>().connection(), id)) {
        setOutcome(StoreOutcome::refused(ledger_rows::kPostedByVoucher));
        co_return false;
    }
    auto& ledger = transactionsProvider(c.scope());
    // Either source is enough: the ledger may list an entry, or the file may hold it while no list
    // is loaded.
    const bool hasLedgerEntry = ledger.entry(id).has_value() || ledgerRow.has_value();
    std::optional<CashEntryModel> stored = record(id);
    if (!stored && cashRow)
        stored = CashEntryModel::fromRow(*cashRow);
    if (!stored && !hasLedgerEntry) {
        setOutcome(StoreOutcome::notSaved(kNotFound));
        co_return false;
    }
    if (!stored) {
        // Only a ledger entry has this id: the ledger's own delete, with its own bin copy.
        QCoro::Task<bool> removing = ledger.deleteTransaction(id);
        const bool removed = co_await removing;
        // The ledger's reason is copied over, because the caller reads errorMessage() of this
        // store.
        if (!removed && self)
            setOutcome(StoreOutcome::notSaved(ledger.lastError().value_or(kNotSaved)));
        co_return removed;
    }
    auto& deleted = c.service<DeletedEntryIds>();
    // Marked before the delete starts, so a list read meanwhile does not show the entry again. The
    // mark has to be taken back if the delete fails.
    deleted.add(id);
    const CashEntryModel e = *stored;
    // The goods of its item lines, its ledger entry and the recycle bin's copy (which keeps what
    // the goods gave back, for a restore) are stored with the delete, or none is.
    // The bank's row of a till entry that carried cash into or out of a bank goes with it.
    const QPointer<CashEntryNotifier> bankSide = entry(bankSideId(id)) ? self : QPointer<CashEntryNotifier>();
    // bankSide doubles as a flag: it is null when the entry has no bank row, and also when the
    // store has gone by the time this runs.
    RemovedAlongside alongside = [&c, e, hasLedgerEntry, bankSide](QString business, std::optional<CashEntryModel>) -> LocalUnitOfWork {
        LocalUnitOfWork unit;
        QJsonArray given;
        // The hook may be unset, and then no goods move. It gets given to fill in, so it has to
        // run before the bin's copy is put together below.
        if (const EntryGoods& goods = EntryGoods::current(); goods.giveBack)
            unit.append(goods.giveBack(c, e.id, business, given));
        if (hasLedgerEntry)
            unit.append(transactionsProvider(c.scope()).removeWrites(e.id));
        if (bankSide)
            unit.append(bankSide->removeWrites(bankSideId(e.id)));
        QJsonObject data = e.toJson();
        if (!given.isEmpty())
            data.insert(EntryGoods::kGivenBack, given);
        // The side in words serves twice: as the title's fallback for an entry without a category
        // and, in capitals, beside the amount.
        const QString side = e.isCashIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out");
        const QString fallback = e.category && !e.category->isEmpty() ? *e.category : side;
        unit.append(recycleBinProvider(c.scope()).itemWrites({.entityType = QStringLiteral("cash_entry"),
                                                              .moduleCategory = QStringLiteral("cash_expense"),
                                                              .title = QStringLiteral("Cash Book: ") + recycleBinLabel(e.description, fallback),
                                                              .amountOrDetails = recycleBinAmount(e.amount) + QStringLiteral(" • ") + side.toUpper(),
                                                              .originalData = data},
                                                             business));
        return unit;
    };
    // Without a loaded list there is no row to disappear, so followers are told that the book
    // changed.
    AfterRemoved after = [self](QString, std::optional<CashEntryModel>) -> QCoro::Task<> {
        if (self)
            self->changedUnlisted();
        co_return;
    };
    QCoro::Task<bool> removing = removeRecord(id, std::move(alongside), std::move(after));
    const bool removed = co_await removing;
    // A delete that did not go through must not leave the entry hidden. The context is tested and
    // not the store, because the set of deleted ids belongs to the context and can outlive the
    // store.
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
    // For callers without a scope at hand; it needs a current application context.
    return cashEntryProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_cash_entry_notifier.cpp"
