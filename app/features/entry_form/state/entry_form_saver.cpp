#include "entry_form_saver.h"

#include "core/services/attachment_storage.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "core/utils/text_values.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "core/utils/error_hooks.h"
#include "features/entry_form/services/entry_save_plan.h"
#include "features/entry_form/state/entry_form_notifier.h"
#include "features/parties/state/party_list_notifiers.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/products/state/product_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

#include <QtCore/QPointer>

#include <stdexcept>
#include <variant>

namespace tv {

namespace {

EntryFormSaver::StageProbe& stageProbe()
{
    static EntryFormSaver::StageProbe probe;
    return probe;
}

void passStage(EntryFormSaver::Stage stage)
{
    if (stageProbe())
        stageProbe()(stage);
}

// A plan's second call is the party side of a bank entry: the ledger's writes, stored in the
// first call's one transaction with the goods of the item lines, so a crash leaves all or none.
LocalUnitOfWork ledgerSideOf(const EntrySavePlan::Call& call, const QString& business, ProviderScope& scope)
{
    auto& ledger = transactionsProvider(scope);
    if (const auto* c = std::get_if<TransactionNotifier::NewEntry>(&call))
        return ledger.entryWrites(*c, business);
    if (const auto* c = std::get_if<TransactionNotifier::EntryEdit>(&call))
        return ledger.editWrites(*c, business);
    throw std::logic_error("a bank entry's second step is a ledger entry");
}

QCoro::Task<bool> write(EntrySavePlan plan, WritesAlongside goods, ProviderScope& scope)
{
    if (plan.calls.isEmpty())
        co_return false;
    Q_ASSERT(plan.calls.size() <= 2);
    WritesAlongside alongside = goods;
    if (plan.calls.size() > 1)
        alongside = [goods, side = plan.calls.at(1), &scope](const QString& business) {
            LocalUnitOfWork unit = ledgerSideOf(side, business, scope);
            if (goods)
                unit.append(goods(business));
            return unit;
        };
    EntrySavePlan::Call call = plan.calls.first();
    std::visit([&alongside](auto& c) { c.alongside = alongside; }, call);
    if (const auto* c = std::get_if<TransactionNotifier::NewEntry>(&call))
        co_return co_await transactionsProvider(scope).addTransaction(*c);
    if (const auto* c = std::get_if<TransactionNotifier::EntryEdit>(&call))
        co_return co_await transactionsProvider(scope).updateTransaction(*c);
    if (const auto* c = std::get_if<CashEntryNotifier::NewCashEntry>(&call))
        co_return co_await cashEntryProvider(scope).addCashEntry(*c);
    const auto& edit = std::get<CashEntryNotifier::CashEdit>(call);
    co_return co_await cashEntryProvider(scope).updateCashEntry(edit);
}

// Why the store that took the plan's first call refused it. The other store may still hold the
// reason of an earlier failure, which says nothing about this save.
std::optional<QString> reasonOf(const EntrySavePlan::Call& first, ProviderScope& scope)
{
    const bool ledger = std::holds_alternative<TransactionNotifier::NewEntry>(first)
                        || std::holds_alternative<TransactionNotifier::EntryEdit>(first);
    return ledger ? transactionsProvider(scope).lastError() : cashEntryProvider(scope).errorMessage();
}

} // namespace

void EntryFormSaver::setStageProbe(StageProbe probe)
{
    stageProbe() = std::move(probe);
}

EntryPartyLists EntryFormSaver::currentLists(ProviderScope& scope)
{
    PartyNameMaps maps = partyNameMapsProvider(scope);
    return EntryPartyLists{std::move(maps.customers), std::move(maps.suppliers), std::move(maps.banks)};
}

QString EntryFormSaver::failureMessage(const std::optional<QString>& reason)
{
    if (!reason || reason->isEmpty())
        return QStringLiteral("Error saving. Try again.");
    // Said as it is: trying again does not help until room is made.
    if (*reason == TransactionNotifier::kDiskFull)
        return *reason;
    return QStringLiteral("Error saving: ") + reason->left(80);
}

QCoro::Task<EntrySaveOutcome> EntryFormSaver::save(EntryFormNotifier& form, ProviderScope& scope)
{
    if (form.state().isSaving)
        co_return EntrySaveOutcome{};
    // The pending operation first: "100 + 50" then SAVE stores 150.
    const Money amount = form.settleAmount();
    if (amount <= Money())
        co_return EntrySaveOutcome{.error = kNoAmount};
    if (form.state().isUploading)
        co_return EntrySaveOutcome{.error = kUploading};
    QPointer<EntryFormNotifier> guard(&form);
    form.setSaving(true);
    EntrySaveOutcome outcome;
    try {
        const EntryFormParams& params = form.params();
        const DeviceSessionService& device = DeviceSessionService::instance();
        if (params.isEditing() ? !device.canEdit() : !device.canAdd()) {
            outcome.error = params.isEditing() ? kNoEditRight : kNoAddRight;
        } else {
            std::optional<QString> stored;
            if (params.editTransaction)
                stored = params.editTransaction->description;
            else if (params.editCashEntry) {
                // The cash-book copy carries no item lines; its ledger twin in the file does.
                QCoro::Task<std::optional<TransactionModel>> reading = transactionsProvider(scope).readEntry(params.editCashEntry->id);
                if (const std::optional<TransactionModel> twin = co_await reading)
                    stored = twin->description;
            }
            const EntrySavePlan plan = EntrySavePlan::make(form.state(), params, currentLists(scope), amount, newUuid(), stored);
            outcome.customerId = plan.customer ? plan.customer->id : params.customerId;
            outcome.supplierId = plan.supplier ? plan.supplier->id : params.supplierId;
            if (!outcome.customerId && params.editTransaction)
                outcome.customerId = params.editTransaction->customerId;
            if (!outcome.supplierId && params.editTransaction)
                outcome.supplierId = params.editTransaction->supplierId;
            // Stock moves only for a device that may add and edit; the entry is saved either way.
            WritesAlongside goods;
            if (!plan.stockMoves.isEmpty()) {
                if (device.canAdd() && device.canEdit())
                    goods = productsProvider(scope).bookingsOf(plan.stockMoves, ProductNotifier::MissingProduct::fail, plan.givenBackOnly);
                else
                    notice(QStringLiteral("Error saving transaction: "), QStringLiteral("this device may not move stock"));
            }
            passStage(Stage::beforeWrite);
            bool written = false;
            if (!plan.missingId) {
                QCoro::Task<bool> writing = write(plan, goods, scope);
                written = co_await writing;
            }
            if (written) {
                outcome.saved = true;
                passStage(Stage::afterWrite);
                if (plan.attachmentToDelete)
                    co_await AttachmentStorage::deleteAttachment(*plan.attachmentToDelete);
            } else {
                outcome.error = failureMessage(plan.calls.isEmpty() ? std::nullopt : reasonOf(plan.calls.first(), scope));
            }
        }
    } catch (...) {
        // Before the write the form stays open with what the user typed; after it the entry is
        // stored, and saying otherwise would invite a second copy.
        const QString reason = error_hooks::currentExceptionText();
        notice(QStringLiteral("Error saving transaction: "), reason);
        if (!outcome.saved)
            outcome.error = kFailedPrefix + reason;
    }
    if (guard)
        guard->setSaving(false);
    co_return outcome;
}

void EntryFormSaver::refreshAfterSave(ProviderScope& scope, const EntrySaveOutcome&)
{
    // The ledger and the cash book took what the save wrote as it was stored, and the books'
    // reads follow those stores: neither is read again whole here.
    startDetached(customersProvider(scope).loadList());
    startDetached(suppliersProvider(scope).loadList());
    startDetached(bankAccountsProvider(scope).loadBanks());
}

} // namespace tv
