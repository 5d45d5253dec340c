// Every reason the expense stores give for a refused or failed write is a text of the
// dictionaries, so the screens show it in Urdu and Roman Urdu too (a full disk included).
#include "core/providers/record_store.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "l10n/translation_dictionaries.h"

#include <gtest/gtest.h>

namespace tv::expense_store_texts_test {
namespace {

bool holds(const QList<l10n::DictionaryEntry>& dictionary, const QString& key)
{
    return std::any_of(dictionary.cbegin(), dictionary.cend(), [&key](const l10n::DictionaryEntry& e) { return e.key == key && e.value != key; });
}

TEST(ExpenseStoreTextsTest, EveryReasonIsTranslated)
{
    using Store = RecordStore<ExpenseEntryModel>;
    const QString reasons[] = {
        ExpenseAccountNotifier::kNotSaved, ExpenseAccountNotifier::kNotFound, ExpenseAccountNotifier::kNameRequired,
        ExpenseEntryNotifier::kDeleteRefused, ExpenseEntryNotifier::kNotSaved, ExpenseEntryNotifier::kNotFound,
        ExpenseEntryNotifier::kNoAccount, ExpenseEntryNotifier::kAccountGone, ExpenseEntryNotifier::kAmountRequired,
        ExpenseEntryNotifier::kDateRequired, Store::kDiskFull, Store::kAddRefused, Store::kEditRefused,
        Store::kDeleteRefused,
        // The recycle bin's restore of an expense copy it cannot read.
        QStringLiteral("An entry without an amount cannot be put back."), QStringLiteral("This deleted record cannot be read, so it cannot be put back."),
    };
    for (const QString& reason : reasons) {
        EXPECT_TRUE(holds(l10n::urduDictionary(), reason)) << "Urdu: " << reason.toStdString();
        EXPECT_TRUE(holds(l10n::romanUrduDictionary(), reason)) << "Roman Urdu: " << reason.toStdString();
    }
}

} // namespace
} // namespace tv::expense_store_texts_test
