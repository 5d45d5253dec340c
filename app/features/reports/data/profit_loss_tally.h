#pragma once
// What each row of the books adds to an income statement: a paid bill its total and its number,
// a line its goods' cost, a row of the combined book (party ledger, cash book, expenses) revenue,
// purchases or an expense by category, and an expense entry no such row stands for an expense.
// The rows may come in any order; the categories still come out as the newest-first book meets
// them.
#include "core/utils/money.h"
#include "features/ledger/models/transaction_model.h"
#include "features/reports/data/bill_number_mentions.h"
#include "features/reports/models/profit_loss_statement.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tv {

class ProfitLossTally {
public:
    enum class Party { none, customer, supplier };
    // When a row is dated: an instant, or a wall-clock time (its fields read as if UTC), which is
    // turned into the local instant once per category rather than once per row.
    struct Moment {
        qint64 msecs = 0;
        bool wallClock = false;
    };
    struct BookRow {
        Party party = Party::none;
        TransactionType type = TransactionType::credit;
        TransactionSubType subType = TransactionSubType::creditEntry;
        Money amount{};
        // UTF-8; none when the row has no notes.
        std::optional<QByteArrayView> notes{};
        Moment at{};
        // An expense book's entry is booked under its own category, not under the words of its
        // description; none: the category the notes give.
        std::optional<QString> category{};
    };

    // A bill counted as sold: its total is revenue, and a row naming its number is not counted
    // again.
    void countBill(QByteArrayView number, Money total);
    // Room for this many counted bills.
    void reserveBills(qsizetype bills) { m_numbers.reserve(bills); }
    void addCost(Money cost) { m_cogs += cost; }
    // Whether a row of this party and kind can add anything: the others need not be read further.
    static bool mayCount(Party party, TransactionType type, TransactionSubType subType);
    // Every bill is counted before the first row comes.
    void addBookRow(const BookRow& row);
    // What the rows of named parties came to, read as sums by the same rules: goods on credit to
    // customers (sales) and from suppliers (purchases), rows naming a counted bill left out.
    void addPartySums(Money creditSales, Money creditPurchases)
    {
        m_revenue += creditSales;
        m_cogs += creditPurchases;
    }
    const BillNumberMentions& countedNumbers() const { return m_numbers; }
    void addExpenseEntry(Money amount, const std::optional<QString>& category, Moment at);

    ProfitLossStatement statement(const ReportDateRange& range) const;

    // The category of an expense row: its "[Expense: name]" tag, else its notes trimmed, else
    // "General Expense" for none.
    static QString categoryOfNotes(const std::optional<QString>& notes);

private:
    struct Category {
        QString name;
        Money amount{};
        // Whether a row of the book named it; else only expense entries did.
        bool fromBook = false;
        // The newest moment of each kind among the rows of the part that listed it first.
        std::optional<qint64> newestInstant, newestWall;
        qsizetype arrival = 0;
    };
    void addToCategory(const QString& name, Money amount, Moment at, bool fromBook);

    BillNumberMentions m_numbers;
    Money m_revenue{};
    Money m_cogs{};
    Money m_expenses{};
    std::vector<Category> m_categories;
    QHash<QString, qsizetype> m_categoryAt;
};

} // namespace tv
