/*
 * Keeps the form's list of own categories in step with the stored one for the active business and
 * the form's direction. Loading merges names found in use into the store; adding, renaming and
 * removing write first, then read the list back and put it on the form. The form can vanish at any
 * co_await, so its pointer is tested again before it is next touched, while a change already
 * stored stands. The direction is read before the first wait for the same reason.
 */
#include "entry_categories.h"

#include "core/ledger/party_link_helper.h"
#include "core/services/business_service.h"
#include "core/offline/worker_read.h"
#include "core/utils/context_alive.h"
#include "core/providers/provider_scope.h"
#include "features/entry_form/state/entry_form_notifier.h"
#include "features/ledger/data/categories_in_use.h"
#include "l10n/translate.h"

namespace tv {

namespace {

QCoro::Task<QString> activeBusiness()
{
    co_return co_await BusinessService::instance().getActiveBusinessId();
}

bool sameName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

const QStringList& EntryCategories::baseCategories(bool cashIn)
{
    // Order matters: remove falls back to the first name, so "Sales" and "Expense" stay in front
    // and neither list may be empty.
    static const QStringList in{"Sales", "Payment Received", "Loan", "Investment", "Other"};
    static const QStringList out{"Expense", "Purchase", "Salary", "Loan Repayment", "Other"};
    return cashIn ? in : out;
}

QString EntryCategories::shownName(const QString& name)
{
    // The match is exact, unlike sameName: a shop's own "sales" is shown as typed. Both directions
    // are searched because the name arrives without one.
    const bool builtIn = baseCategories(true).contains(name) || baseCategories(false).contains(name);
    return builtIn ? translate(name) : name;
}

QCoro::Task<> EntryCategories::load(QPointer<EntryFormNotifier> form, ProviderScope& scope)
{
    if (!form)
        co_return;
    const bool cashIn = form->state().isCashIn();
    const QString chosen = form->state().category;
    const CategoryType type = typeOf(cashIn);
    // The form may close, and its context end, while the reads wait.
    const ContextAlive alive = ContextAlive::of(scope.context());
    const QString business = co_await activeBusiness();
    // Two separate lifetimes: the worker read below needs the scope's context, and the result
    // needs the form.
    if (alive.gone() || !form)
        co_return;
    QCoro::Task<QueryOutcome<QStringList>> reading = worker_read::onWorker<QStringList>(
        scope.context(), QStringLiteral("Entry categories"), QStringLiteral("The categories in use could not be read"),
        [business](SqliteConnection& c) { return categories_in_use::read(c, business); });
    // Not read: the form still lists the fixed and the stored categories.
    const QStringList found = (co_await std::move(reading)).value.value_or(QStringList());
    if (alive.gone() || !form)
        co_return;
    CategoryStorage& storage = CategoryStorage::instance();
    QStringList list = co_await storage.getCategories(business, type);
    if (alive.gone() || !form)
        co_return;
    // The form's own category joins the found names, so it is offered even when the read failed.
    QStringList wanted = found;
    if (!chosen.isEmpty())
        wanted << chosen;
    for (const QString& name : wanted) {
        // The list grows inside the loop, so of "Rent" and "rent" only the first is stored.
        if (sameName(baseCategories(cashIn), name) || sameName(list, name))
            continue;
        list << name;
        co_await storage.addCategory(business, type, name);
        // Only the end of the context stops the loop; with the form closed, the remaining names
        // are still stored.
        if (alive.gone())
            co_return;
    }
    if (form)
        form->setCustomCategories(list);
}

QCoro::Task<> EntryCategories::add(QPointer<EntryFormNotifier> form, QString name)
{
    name = name.trimmed();
    if (!form || name.isEmpty())
        co_return;
    const CategoryType type = typeOf(form->state().isCashIn());
    const QString business = co_await activeBusiness();
    co_await CategoryStorage::instance().addCategory(business, type, name);
    const QStringList list = co_await CategoryStorage::instance().getCategories(business, type);
    if (!form)
        co_return;
    // The list goes in before the choice, so the new name is not chosen while the form still holds
    // the old list.
    form->setCustomCategories(list);
    form->setCategory(name);
}

QCoro::Task<CategoryRename> EntryCategories::rename(QPointer<EntryFormNotifier> form, QString oldName, QString newName)
{
    oldName = oldName.trimmed();
    newName = newName.trimmed();
    if (!form || oldName.isEmpty() || newName.isEmpty())
        co_return CategoryRename::unchanged;
    const CategoryType type = typeOf(form->state().isCashIn());
    const QString business = co_await activeBusiness();
    const CategoryRename done = co_await CategoryStorage::instance().renameCategory(business, type, oldName, newName);
    const QStringList list = co_await CategoryStorage::instance().getCategories(business, type);
    if (!form)
        co_return done;
    form->setCustomCategories(list);
    // Compared after the waits, so a category picked in the meantime is kept. Any result other
    // than renamed leaves the choice alone.
    if (done == CategoryRename::renamed && form->state().category == oldName)
        form->setCategory(newName);
    co_return done;
}

QCoro::Task<> EntryCategories::remove(QPointer<EntryFormNotifier> form, QString name)
{
    if (!form)
        co_return;
    const bool cashIn = form->state().isCashIn();
    const QString business = co_await activeBusiness();
    co_await CategoryStorage::instance().deleteCategory(business, typeOf(cashIn), name);
    const QStringList list = co_await CategoryStorage::instance().getCategories(business, typeOf(cashIn));
    if (!form)
        co_return;
    form->setCustomCategories(list);
    // The fallback follows the direction read at the start: "Sales" for money in, "Expense" for
    // money out.
    if (form->state().category == name)
        form->setCategory(baseCategories(cashIn).first());
}

} // namespace tv
