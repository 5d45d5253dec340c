#include "cash_entry_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/ledger/party_link_helper.h"
#include "core/services/device_session_service.h"
#include "core/utils/clock.h"
#include "core/utils/text_values.h"
#include "features/cashbook/services/cash_mirror.h"
#include "core/offline/background_push.h"
#include "features/ledger/data/ledger_rows.h"
#include "features/ledger/state/party_ledger_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/models/recycle_bin_label.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"

#include <QtCore/QUuid>

#include <QtCore/QPointer>

#include <algorithm>

namespace tv {

namespace {

const QString kEntryDate = QStringLiteral("entry_date");
const QString kCashWhat = QStringLiteral("cash entry");

// The party's name as the lists know it; a generic word for one not loaded.
QString partyName(AppContext& context, const QString& type, const QString& id)
{
    const auto& ledger = partyLedgerProvider(context.scope()).ledger();
    if (type == CashEntryModel::kCustomer || type == CashEntryModel::kSupplier) {
        const bool customer = type == CashEntryModel::kCustomer;
        const auto p = ledger.party(customer ? PartyKind::customer : PartyKind::supplier, id);
        return p ? p->name : customer ? QStringLiteral("Customer") : QStringLiteral("Supplier");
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

} // namespace

CashEntryNotifier::CashEntryNotifier(QObject* parent) : StateNotifier(CashEntryState{}, parent), m_context(AppContext::current())
{
    startDetached(loadEntries());
}

QCoro::Task<> CashEntryNotifier::loadEntries()
{
    QPointer self(this);
    AppContext& context = m_context;
    const auto alive = context.aliveToken();
    const auto publish = [&](QList<CashEntryModel> list) {
        std::stable_sort(list.begin(), list.end(), [](const CashEntryModel& a, const CashEntryModel& b) { return a.entryDate > b.entryDate; });
        setState({.entries = std::move(list), .isLoading = false});
    };
    try {
        const QString business = co_await context.service<BusinessService>().getActiveBusinessId();
        if (!self || alive.expired())
            co_return;
        const auto& deleted = context.service<DeletedEntryIds>();
        try {
            const auto local = co_await ledger_rows::local(context, kTable, business, kEntryDate);
            if (!self || alive.expired())
                co_return;
            publish(ledger_rows::records<CashEntryModel>(local, deleted, kCashWhat));
        } catch (...) {
            // The local step is skipped; the backend may still answer.
        }
        if (context.service<ConnectivityService>().isOnline() && context.service<BackendClient>().isConfigured()) {
            try {
                const auto remote = co_await ledger_rows::remote(context, kTable, business, kEntryDate,
                                                                 QStringLiteral("CashEntry remote sync error (using local data): "));
                if (!self || alive.expired())
                    co_return;
                if (remote) {
                    publish(ledger_rows::records<CashEntryModel>(*remote, deleted, kCashWhat));
                    co_await context.service<OfflineRepository>().bulkUpsertFromRemote(kTable, *remote, business);
                    // The local table now holds the backend's rows beside the changes not pushed yet.
                    const auto merged = co_await ledger_rows::local(context, kTable, business, kEntryDate);
                    if (!self || alive.expired())
                        co_return;
                    const auto list = ledger_rows::records<CashEntryModel>(merged, deleted, kCashWhat);
                    if (!list.isEmpty() || state().entries.isEmpty())
                        publish(list);
                }
            } catch (...) {
                notice(QStringLiteral("CashEntry remote sync error (using local data): "), error_hooks::currentExceptionText());
            }
        }
    } catch (...) {
        notice(QStringLiteral("CashEntry load error: "), error_hooks::currentExceptionText());
    }
    if (self && state().isLoading)
        setState({.entries = state().entries, .isLoading = false});
}

std::optional<CashEntryModel> CashEntryNotifier::entry(const QString& id) const
{
    for (const CashEntryModel& e : state().entries)
        if (e.id == id)
            return e;
    return std::nullopt;
}

void CashEntryNotifier::putEntry(const CashEntryModel& entry)
{
    QList<CashEntryModel> list = state().entries;
    const auto it = std::find_if(list.begin(), list.end(), [&](const CashEntryModel& e) { return e.id == entry.id; });
    if (it != list.end())
        *it = entry;
    else
        list.prepend(entry);
    setState({.entries = std::move(list), .isLoading = false});
}

void CashEntryNotifier::dropEntry(const QString& id)
{
    QList<CashEntryModel> list = state().entries;
    list.removeIf([&](const CashEntryModel& e) { return e.id == id; });
    setState({.entries = std::move(list), .isLoading = false});
}

QCoro::Task<bool> CashEntryNotifier::addCashEntry(NewCashEntry in)
{
    AppContext& context = m_context;
    if (!context.service<DeviceSessionService>().canAdd()) {
        m_errorMessage = kAddRefused;
        co_return false;
    }
    m_errorMessage.reset();
    QPointer self(this);
    const auto alive = context.aliveToken();
    CashEntryModel e;
    try {
        auto& businesses = context.service<BusinessService>();
        const QString business = co_await businesses.getActiveBusinessId();
        if (!self || alive.expired())
            co_return false;
        const bool online = context.service<ConnectivityService>().isOnline();
        if (online) {
            co_await businesses.ensureBusinessExists(business);
            if (!self || alive.expired())
                co_return false;
        }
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
            note = withPartyTag(context, note, *e.partyType, *e.partyId);
        note = withCategoryTag(note, category);
        e.description = noneWhenEmpty(note);
        e.attachmentUrl = in.attachmentUrl;
        const QDateTime now = Clock::instance().now();
        e.entryDate = in.entryDate.value_or(now);
        e.createdAt = now;
        if (!co_await context.service<OfflineRepository>().insertLocal(kTable, e.id, e.toRow())) {
            notice(QStringLiteral("Local SQLite insert cash entry notice: "), e.id);
            if (self)
                m_errorMessage = kNotSaved;
            co_return false;
        }
        if (!self || alive.expired())
            co_return true;
        putEntry(e);
        if (online)
            pushInBackground(context, kTable, e.id, QStringLiteral("Direct cash_entries insert"));
    } catch (...) {
        notice(QStringLiteral("Error adding cash entry: "), error_hooks::currentExceptionText());
        if (self)
            m_errorMessage = error_hooks::currentExceptionText();
        co_return false;
    }
    // The party's ledger moves with the cash.
    try {
        auto& ledger = transactionsProvider(context.scope());
        if (e.partyId && e.partyType && !ledger.entry(e.id)) {
            TransactionNotifier::NewEntry mirror;
            mirror.amount = e.amount;
            if (*e.partyType == CashEntryModel::kCustomer)
                mirror.customerId = e.partyId;
            else if (*e.partyType == CashEntryModel::kSupplier)
                mirror.supplierId = e.partyId;
            mirror.notes = e.description;
            mirror.customId = e.id;
            mirror.subType = cash_mirror::ledgerSubTypeOf(*e.partyType, e.direction);
            mirror.date = e.entryDate;
            mirror.attachmentUrl = e.attachmentUrl;
            mirror.skipCashMirror = true;
            co_await ledger.addTransaction(mirror);
        }
    } catch (...) {
        notice(QStringLiteral("Cash entry ledger mirror notice: "), error_hooks::currentExceptionText());
    }
    co_return true;
}

QCoro::Task<bool> CashEntryNotifier::updateCashEntry(CashEdit in)
{
    AppContext& context = m_context;
    if (!context.service<DeviceSessionService>().canEdit()) {
        m_errorMessage = kEditRefused;
        co_return false;
    }
    m_errorMessage.reset();
    QPointer self(this);
    const auto alive = context.aliveToken();
    std::optional<QString> partyType, partyId;
    CashDirection direction = CashDirection::cashIn;
    QString note;
    try {
        const auto listed = entry(in.id);
        partyType = in.clearParty ? std::nullopt : trimmedOrNone(in.partyType ? in.partyType : listed ? listed->partyType : std::nullopt);
        partyId = in.clearParty ? std::nullopt : trimmedOrNone(in.partyId ? in.partyId : listed ? listed->partyId : std::nullopt);
        direction = in.direction.value_or(listed ? listed->direction : CashDirection::cashIn);
        note = in.description ? *in.description : listed ? listed->description.value_or(QString()) : QString();
        if (!in.clearParty && partyId && partyType)
            note = withPartyTag(context, note, *partyType, *partyId);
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
        if (in.clearAttachment)
            change.insert(QStringLiteral("attachment_url"), QVariant());
        else if (in.attachmentUrl)
            change.insert(QStringLiteral("attachment_url"), *in.attachmentUrl);
        if (!co_await context.service<OfflineRepository>().updateLocal(kTable, in.id, change)) {
            notice(QStringLiteral("Local SQLite update cash entry notice: "), in.id);
            if (self)
                m_errorMessage = kNotSaved;
            co_return false;
        }
        if (!self || alive.expired())
            co_return true;
        if (listed) {
            CashEntryModel updated = listed->copyWith({.direction = direction,
                                                       .amount = in.amount,
                                                       .entryDate = QDateTime(in.entryDate.date(), QTime(0, 0)),
                                                       .description = note,
                                                       .partyType = partyType,
                                                       .partyId = partyId,
                                                       .attachmentUrl = in.attachmentUrl,
                                                       .clearParty = in.clearParty,
                                                       .clearAttachment = in.clearAttachment});
            updated.category = in.category;
            updated.description = noneWhenEmpty(note);
            putEntry(updated);
        }
        if (context.service<ConnectivityService>().isOnline())
            pushInBackground(context, kTable, in.id, QStringLiteral("Direct cash_entries update"));
    } catch (...) {
        notice(QStringLiteral("Update cash entry error: "), error_hooks::currentExceptionText());
        if (self)
            m_errorMessage = error_hooks::currentExceptionText();
        co_return false;
    }
    if (in.skipTxMirror)
        co_return true;
    // The party's ledger entry of the same id follows the edit.
    try {
        auto& ledger = transactionsProvider(context.scope());
        const auto mirrored = ledger.entry(in.id);
        if (partyId && partyType) {
            const TransactionSubType subType = cash_mirror::ledgerSubTypeOf(*partyType, direction);
            const std::optional<QString> customer = *partyType == CashEntryModel::kCustomer ? partyId : std::nullopt;
            const std::optional<QString> supplier = *partyType == CashEntryModel::kSupplier ? partyId : std::nullopt;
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
                // Named first: g++ 12 mishandles a temporary inside the co_await expression.
                QCoro::Task<bool> updated = ledger.updateTransaction(edit);
                co_await updated;
            } else {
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
                co_await ledger.addTransaction(add);
            }
        } else if (in.clearParty && mirrored) {
            ledger.dropEntry(in.id);
            co_await deleteRow(context, TransactionNotifier::kTable, in.id, QStringLiteral("Direct transactions delete"));
        }
    } catch (...) {
        notice(QStringLiteral("Cash entry ledger mirror notice: "), error_hooks::currentExceptionText());
    }
    co_return true;
}

QCoro::Task<bool> CashEntryNotifier::deleteEntry(QString id)
{
    AppContext& context = m_context;
    if (!context.service<DeviceSessionService>().canDelete()) {
        m_errorMessage = kDeleteRefused;
        co_return false;
    }
    QPointer self(this);
    const auto alive = context.aliveToken();
    try {
        auto& repo = context.service<OfflineRepository>();
        const auto listed = entry(id);
        auto& ledger = transactionsProvider(context.scope());
        // Named first: g++ 12 mishandles an await inside a condition.
        const std::optional<QVariantMap> ledgerRow = co_await repo.getById(TransactionNotifier::kTable, id);
        const std::optional<QVariantMap> cashRow = co_await repo.getById(kTable, id);
        const bool hasLedgerEntry = ledger.entry(id).has_value() || ledgerRow.has_value();
        const bool stored = listed.has_value() || cashRow.has_value();
        if (!self || alive.expired())
            co_return false;
        if (!stored && !hasLedgerEntry) {
            m_errorMessage = kNotFound;
            co_return false;
        }
        if (listed) {
            const QString side = listed->isCashIn() ? QStringLiteral("Cash In") : QStringLiteral("Cash Out");
            const QString fallback = listed->category && !listed->category->isEmpty() ? *listed->category : side;
            startDetached(recycleBinProvider(context.scope()).addItem(
                {.entityType = QStringLiteral("cash_entry"),
                 .moduleCategory = QStringLiteral("cash_expense"),
                 .title = QStringLiteral("Cash Book: ") + recycleBinLabel(listed->description, fallback),
                 .amountOrDetails = recycleBinAmount(listed->amount) + QStringLiteral(" • ") + side.toUpper(),
                 .originalData = listed->toJson()}));
        }
        auto& deleted = context.service<DeletedEntryIds>();
        deleted.add(id);
        dropEntry(id);
        if (ledger.entry(id))
            ledger.dropEntry(id);
        // The server's no brings the rows back, and the lists show them again.
        const QPointer<CashEntryNotifier> store(this);
        const auto restore = [store, &context, id] {
            context.service<DeletedEntryIds>().remove(id);
            if (!store)
                return;
            store->m_errorMessage = kDeleteNotTaken;
            startDetached(store->loadEntries());
            startDetached(transactionsProvider(context.scope()).loadTransactions());
        };
        if (stored) {
            const bool marked = co_await deleteRow(context, kTable, id, QStringLiteral("Direct cash_entries delete"), restore);
            if (!marked)
                notice(QStringLiteral("Local SQLite delete cash entry notice: "), id);
        }
        if (hasLedgerEntry)
            co_await deleteRow(context, TransactionNotifier::kTable, id, QStringLiteral("Direct transactions delete"), restore);
        co_return true;
    } catch (...) {
        notice(QStringLiteral("Error deleting cash entry: "), error_hooks::currentExceptionText());
    }
    co_return false;
}

CashEntryNotifier& cashEntryProvider(ProviderScope& scope)
{
    return scope.get<CashEntryNotifier>([] {
        auto* store = new CashEntryNotifier;
        // The store takes part in the reset while it lives; its load checks itself after each step.
        AppResetService::instance().registerStore(
            {.name = QStringLiteral("cash_entries"), .resetState = [store] { store->resetState(); }, .load = [store] { return store->loadEntries(); },
             .tables = {QStringLiteral("cash_entries")}}, store);
        return store;
    }, KeepAlive::yes);
}

CashEntryNotifier& cashEntryProvider()
{
    return cashEntryProvider(AppContext::current().scope());
}

} // namespace tv
