/*
 * Adds one record of the chosen kind to its store and words the result for the picker. The caller
 * asks missingName() first, since save() does not check the name again. save() trims the typed
 * texts, awaits the matching store and then reads that store's error text, which is used only when
 * the add failed. Name, type and id are filled in before the answer is known, so they stand for a
 * stored record only when added is true.
 */
#include "party_quick_add.h"
#include "l10n/translate.h"

#include "core/utils/text_values.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

// "Customer", "Supplier" or "Bank".
QString kindWord(PickerTab kind)
{
    switch (kind) {
    case PickerTab::customers: return QStringLiteral("Customer");
    case PickerTab::suppliers: return QStringLiteral("Supplier");
    case PickerTab::banks: return QStringLiteral("Bank");
    }
    return {};
}

PartyItemType typeOf(PickerTab kind)
{
    switch (kind) {
    case PickerTab::customers: return PartyItemType::customer;
    case PickerTab::suppliers: return PartyItemType::supplier;
    case PickerTab::banks: return PartyItemType::bank;
    }
    return PartyItemType::customer;
}

} // namespace

std::optional<QString> PartyQuickAdd::missingName(const QuickAddInput& input)
{
    if (!input.name.trimmed().isEmpty())
        return std::nullopt;
    return translate(QStringLiteral("%1 name is required")).arg(translate(kindWord(input.kind)));
}

Money PartyQuickAdd::openingOf(const QString& text)
{
    // An amount that cannot be read does not stop the add; the record is saved with an opening
    // balance of 0.
    return Money::fromText(text.trimmed()).value_or(Money());
}

QString PartyQuickAdd::bankCodeOf(const QString& name)
{
    QString code = name;
    // Each space becomes its own underscore, so two spaces in a row give two.
    code.replace(u' ', u'_');
    return code.toUpper();
}

// The input is taken by value so that it lives in the coroutine across the awaits; scope is only a
// reference and must outlive the task.
QCoro::Task<QuickAddOutcome> PartyQuickAdd::save(ProviderScope& scope, QuickAddInput in)
{
    QuickAddOutcome out;
    out.name = in.name.trimmed();
    out.type = PartyPickerRows::typeText(typeOf(in.kind));
    out.id = newUuid();
    std::optional<QString> storeError;
    switch (in.kind) {
    case PickerTab::customers: {
        auto& store = customersProvider(scope);
        CustomerNotifier::NewCustomer c;
        c.name = out.name;
        c.phone = in.phone.trimmed();
        c.id = out.id;
        if (!in.cnic.trimmed().isEmpty())
            c.cnic = in.cnic.trimmed();
        c.openingBalance = openingOf(in.openingBalance);
        out.added = co_await store.addCustomer(c);
        storeError = store.lastError();
        break;
    }
    case PickerTab::suppliers: {
        auto& store = suppliersProvider(scope);
        SupplierNotifier::NewSupplier s;
        s.name = out.name;
        s.phone = in.phone.trimmed();
        s.id = out.id;
        s.openingBalance = openingOf(in.openingBalance);
        out.added = co_await store.addSupplier(s);
        storeError = store.lastError();
        break;
    }
    case PickerTab::banks: {
        auto& store = bankAccountsProvider(scope);
        BankNotifier::NewBank b;
        b.accountNumber = in.accountNumber.trimmed();
        b.accountTitle = in.accountTitle.trimmed();
        b.bankCode = bankCodeOf(out.name);
        b.bankName = out.name;
        b.id = out.id;
        out.added = co_await store.addBank(b);
        storeError = store.errorMessage();
        break;
    }
    }
    // Both texts go in with one arg() call, which replaces in a single pass, so a name holding
    // "%1" is kept as typed.
    if (out.added)
        out.message = translate(QStringLiteral("%1 \"%2\" added and selected!")).arg(translate(kindWord(in.kind)), out.name);
    else
        out.message = storeError && !storeError->isEmpty() ? translate(*storeError)
                                                           : translate(QStringLiteral("Failed to add %1")).arg(translate(kindWord(in.kind)).toLower());
    co_return out;
}

} // namespace tv
