#include "expense_category_picker.h"

#include "core/app_context.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/utils/context_alive.h"

#include <QtCore/QPointer>

namespace tv {

const QStringList& ExpenseCategoryPicker::baseCategories(bool cashIn)
{
    static const QStringList in{"Sales", "Payment Received", "Loan", "Investment", "Other"};
    static const QStringList out{"Expense", "Salary", "Rent", "Electricity", "Other"};
    return cashIn ? in : out;
}

QStringList ExpenseCategoryPicker::merged(QStringList stored, const QStringList& used, bool cashIn, const QString& chosen)
{
    const QStringList& base = baseCategories(cashIn);
    for (const QString& name : used)
        if (!name.isEmpty() && !base.contains(name) && !stored.contains(name))
            stored << name;
    if (!chosen.isEmpty() && !base.contains(chosen) && !stored.contains(chosen))
        stored << chosen;
    return stored;
}

ExpenseCategoryPicker::ExpenseCategoryPicker(bool cashIn, const QString& chosen, QObject* parent)
    : QObject(parent), m_cashIn(cashIn), m_category(chosen.isEmpty() ? baseCategories(cashIn).first() : chosen)
{
}

void ExpenseCategoryPicker::choose(const QString& name)
{
    if (name.isEmpty() || name == m_category)
        return;
    m_category = name;
    emit changed();
}

void ExpenseCategoryPicker::switchDirection(bool cashIn)
{
    m_cashIn = cashIn;
    m_category = baseCategories(cashIn).first();
    emit changed();
}

QStringList ExpenseCategoryPicker::stored() const
{
    return AppContext::current().preferences().value(kStoredKey).toStringList();
}

bool ExpenseCategoryPicker::store(const QStringList& list)
{
    return AppContext::current().preferences().setValue(kStoredKey, list);
}

QCoro::Task<> ExpenseCategoryPicker::load()
{
    QPointer<ExpenseCategoryPicker> self(this);
    const int read = ++m_reads;
    AppContext& context = AppContext::current();
    const ContextAlive alive = ContextAlive::of(context);
    const QString business = co_await BusinessService::instance().getActiveBusinessId();
    if (alive.gone() || !self)
        co_return;
    // The categories in the order the book shows its entries, newest first.
    QCoro::Task<QueryOutcome<QStringList>> reading = worker_read::onWorker<QStringList>(
        context, QStringLiteral("Expense categories"), QStringLiteral("The expense categories in use could not be read"),
        [business](SqliteConnection& c) {
            QStringList names;
            // Each distinct name once: the book is never read into memory.
            c.eachRow("SELECT category FROM expense_entries WHERE business_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'"
                      " AND coalesce(category, '') <> '' GROUP BY category ORDER BY max(expense_date) DESC, min(id)",
                      {business}, [&names](const SqliteCells& cells) { names << cells.text(0).value_or(QString()); });
            return names;
        });
    // Not read: the list is the stored one with the chosen category.
    const QStringList used = (co_await std::move(reading)).value.value_or(QStringList());
    // A later load (the direction changed meanwhile) has the last word.
    if (alive.gone() || !self || read != self->m_reads)
        co_return;
    const QStringList list = merged(self->stored(), used, self->m_cashIn, self->m_category);
    if (!self->store(list))
        co_return;
    self->m_custom = list;
    self->m_loaded = true;
    emit self->changed();
}

void ExpenseCategoryPicker::add(const QString& name)
{
    QStringList list = stored();
    if (name.isEmpty() || list.contains(name) || baseCategories(m_cashIn).contains(name))
        return;
    list << name;
    if (!store(list))
        return;
    m_custom = list;
    m_category = name;
    emit changed();
}

void ExpenseCategoryPicker::remove(const QString& name)
{
    QStringList list = stored();
    list.removeOne(name);
    if (!store(list))
        return;
    m_custom = list;
    if (m_category == name)
        m_category = baseCategories(m_cashIn).first();
    emit changed();
}

} // namespace tv

#include "moc_expense_category_picker.cpp"
