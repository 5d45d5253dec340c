#include "profit_loss_tally.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <limits>

namespace tv {

namespace {

const QString kPlGeneralExpense = QStringLiteral("General Expense");
const QString kPlOtherExpense = QStringLiteral("Other");
const QString kPlExpenseTag = QStringLiteral("[Expense:");

// By the entry's own kind: a payment given is stored with the type "credit" too.
bool plIsCredit(TransactionType, TransactionSubType subType)
{
    return subType == TransactionSubType::creditEntry;
}

bool plIsIncome(TransactionType type, TransactionSubType subType)
{
    return type == TransactionType::income || subType == TransactionSubType::paymentReceived;
}

bool plIsExpense(TransactionType type, TransactionSubType subType)
{
    return type == TransactionType::expense || subType == TransactionSubType::paymentGiven;
}

qint64 plLocalInstantOfWall(qint64 wallMsecs)
{
    const QDateTime fields = QDateTime::fromMSecsSinceEpoch(wallMsecs, Qt::UTC);
    return QDateTime(fields.date(), fields.time(), Qt::LocalTime).toMSecsSinceEpoch();
}

} // namespace

void ProfitLossTally::countBill(QByteArrayView number, Money total)
{
    m_numbers.add(number);
    m_revenue += total;
}

bool ProfitLossTally::mayCount(Party party, TransactionType type, TransactionSubType subType)
{
    if (party != Party::none)
        return plIsCredit(type, subType);
    return plIsIncome(type, subType) || plIsExpense(type, subType);
}

void ProfitLossTally::addBookRow(const BookRow& row)
{
    if (!mayCount(row.party, row.type, row.subType))
        return;
    // A row about a bill already counted (its payment, its ledger posting) is that sale again.
    if (row.notes && m_numbers.mentionedIn(*row.notes))
        return;
    switch (row.party) {
    case Party::customer:
        // Goods given on credit are a sale. A customer's payment only settles a sale that its
        // credit entry or its bill counted already, so it is never revenue of its own.
        m_revenue += row.amount;
        return;
    case Party::supplier:
        // Goods taken on credit are a purchase.
        m_cogs += row.amount;
        return;
    case Party::none:
        if (plIsIncome(row.type, row.subType)) {
            m_revenue += row.amount;
            return;
        }
        m_expenses += row.amount;
        addToCategory(row.category ? *row.category : categoryOfNotes(row.notes ? std::optional(QString::fromUtf8(*row.notes)) : std::nullopt), row.amount,
                      row.at, true);
        return;
    }
}

void ProfitLossTally::addExpenseEntry(Money amount, const std::optional<QString>& category, Moment at)
{
    m_expenses += amount;
    addToCategory(category && !category->isEmpty() ? *category : kPlOtherExpense, amount, at, false);
}

QString ProfitLossTally::categoryOfNotes(const std::optional<QString>& notes)
{
    if (!notes || notes->isEmpty())
        return kPlGeneralExpense;
    // The first tag with a name: "[Expense:", then at least one character before its "]".
    for (qsizetype at = notes->indexOf(kPlExpenseTag); at >= 0; at = notes->indexOf(kPlExpenseTag, at + 1)) {
        const qsizetype from = at + kPlExpenseTag.size();
        const qsizetype close = notes->indexOf(u']', from);
        if (close < 0)
            break;
        if (close > from)
            return notes->mid(from, close - from).trimmed();
    }
    return notes->trimmed();
}

void ProfitLossTally::addToCategory(const QString& name, Money amount, Moment at, bool fromBook)
{
    auto it = m_categoryAt.constFind(name);
    if (it == m_categoryAt.constEnd()) {
        it = m_categoryAt.insert(name, qsizetype(m_categories.size()));
        m_categories.push_back({name, {}, fromBook, {}, {}, qsizetype(m_categories.size())});
    }
    Category& c = m_categories[size_t(*it)];
    c.amount += amount;
    if (fromBook && !c.fromBook) {
        // First met in the book after all: the book's rows order it.
        c.fromBook = true;
        c.newestInstant.reset();
        c.newestWall.reset();
    }
    if (fromBook != c.fromBook)
        return;
    std::optional<qint64>& newest = at.wallClock ? c.newestWall : c.newestInstant;
    newest = std::max(newest.value_or(at.msecs), at.msecs);
}

ProfitLossStatement ProfitLossTally::statement(const ReportDateRange& range) const
{
    ProfitLossStatement s;
    s.revenue = m_revenue;
    s.cogs = m_cogs;
    s.grossProfit = m_revenue - m_cogs;
    s.expenses = m_expenses;
    s.netProfit = s.grossProfit - m_expenses;
    s.range = range;

    struct Placed {
        bool fromBook;
        qint64 newest;
        qsizetype arrival;
        const Category* category;
    };
    std::vector<Placed> placed;
    placed.reserve(m_categories.size());
    for (const Category& c : m_categories) {
        qint64 newest = c.newestInstant.value_or(std::numeric_limits<qint64>::min());
        if (c.newestWall)
            newest = std::max(newest, plLocalInstantOfWall(*c.newestWall));
        placed.push_back({c.fromBook, newest, c.arrival, &c});
    }
    // The book's categories first, then the entries'; each as a newest-first list meets them.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.fromBook != b.fromBook)
            return a.fromBook;
        if (a.newest != b.newest)
            return a.newest > b.newest;
        return a.arrival < b.arrival;
    });
    for (const Placed& p : placed)
        s.expenseByCategory.append({p.category->name, p.category->amount});
    return s;
}

} // namespace tv
