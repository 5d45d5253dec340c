#pragma once
// The entry form's categories: five fixed ones for its direction, then the business's own of that
// direction, kept by the category lists and filled from the categories already in use.
#include "features/products/services/category_storage.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

namespace tv {

class EntryFormNotifier;
class ProviderScope;

class EntryCategories {
public:
    // Money in: "Sales", "Payment Received", "Loan", "Investment", "Other"; money out:
    // "Expense", "Purchase", "Salary", "Loan Repayment", "Other".
    static const QStringList& baseCategories(bool cashIn);
    // A category as the user reads it: the built-in ones in the language, the shop's own as typed.
    static QString shownName(const QString& name);
    static CategoryType typeOf(bool cashIn) { return cashIn ? CategoryType::partyIn : CategoryType::partyOut; }
    // Each answers once the stored list is read back into the form (while the form lives). The
    // load adds the categories the entries carry (both directions; read from the books on the
    // worker, categories_in_use), so one used on another counter is offered too.
    static QCoro::Task<> load(QPointer<EntryFormNotifier> form, ProviderScope& scope);
    // A new name is chosen; a blank one changes nothing.
    static QCoro::Task<> add(QPointer<EntryFormNotifier> form, QString name);
    // The chosen category follows its new name; a name another category has is refused
    // (nameTaken) and nothing changes.
    static QCoro::Task<CategoryRename> rename(QPointer<EntryFormNotifier> form, QString oldName, QString newName);
    // A deleted chosen category gives way to the first fixed one.
    static QCoro::Task<> remove(QPointer<EntryFormNotifier> form, QString name);
};

} // namespace tv
