#pragma once
// Which of the invoice store's bills the bill book lists: the free search (bill number, customer
// name and phone, product names, the rounded total), the payment status and the cashier. Each
// bill's searchable text is built once per published list, at the first search, so a keystroke
// is one pass over one buffer however many bills the shop keeps.
#include "features/customers/models/customer_model.h"
#include "features/pos/models/invoice_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

enum class BillStatusFilter { all, paid, unpaid };

// The filters the bill book holds while it is shown; nothing of them is stored.
struct BillBookFilters {
    static inline const QString kAllCashiers = QStringLiteral("All Cashiers");
    // As typed, or as an unmatched scan left it.
    QString search;
    BillStatusFilter status = BillStatusFilter::all;
    // "All Cashiers", "Owner / Main Counter" or a cashier's name.
    QString cashier = kAllCashiers;
};

// Who looks: a cashier device lists only the bills of its own name (all bills while it has none).
struct BillBookViewer {
    bool cashierDevice = false;
    QString deviceName;
};

// Every bill's search text, each ended by NUL; starts[i] is where bill i's begins, and one more
// entry holds the end.
struct BillSearchText {
    QString text;
    QList<qsizetype> starts;
};

// Every bill's cashier as reports name it, and each of them once where it first comes.
struct BillCashiers {
    QStringList perBill;
    QStringList distinct;
};

class BillBookFilter {
public:
    // Up to this many bills their cashiers are worked out with the list; a bigger book has them
    // worked out off the GUI thread (cashiersOf, adoptCashiers), or at the first cashier filter.
    static constexpr qsizetype kCashiersWithTheList = 20000;
    // The text the search looks for: trimmed, lower case, one leading "#" dropped and trimmed
    // again ("#" alone looks for nothing and passes every bill).
    static QString searchQuery(const QString& raw);
    // The bill's text the query is looked for in: bill number, name, phone (the customer's when
    // the bill has none of its own), every line's product name (returned lines too) and the net
    // total rounded to whole units, each lower case, separated by NUL.
    static QString searchTextOf(const InvoiceModel& bill, const QHash<QString, CustomerModel>& customers);
    // The search text of a whole list; pure, so it may be built off the GUI thread.
    static BillSearchText searchTextOf(const QList<InvoiceModel>& bills, const QHash<QString, CustomerModel>& customers);
    static bool statusPasses(InvoiceStatus status, BillStatusFilter filter);
    // Pure, so it may run off the GUI thread.
    static BillCashiers cashiersOf(const QList<InvoiceModel>& bills);

    // The held list (the store's published one, shared, not copied row by row).
    void setBills(QList<InvoiceModel> bills);
    // The customers whose names and phones stand in for a bill's blank ones.
    void setCustomers(const QList<CustomerModel>& customers);
    const QList<InvoiceModel>& bills() const { return m_bills; }
    const QHash<QString, CustomerModel>& customers() const { return m_customers; }
    // Changes with every new list of bills or customers.
    quint64 generation() const { return m_generation; }
    // A search text built elsewhere for this generation; dropped when the bills or customers
    // changed meanwhile. Without one, the first search builds it.
    void adoptSearchText(BillSearchText built, quint64 generation);
    bool hasSearchText() const { return m_textBuilt; }
    // Cashiers worked out elsewhere for this generation; dropped when the list changed meanwhile.
    void adoptCashiers(BillCashiers built, quint64 generation);
    bool hasCashiers() const { return m_cashiersBuilt; }
    // The bill's cashier as reports name it.
    const QString& cashierOf(int i) const;

    // The places in the list of the bills that pass the search, status and cashier tests, in
    // list order.
    QList<int> passing(const BillBookFilters& filters, const BillBookViewer& viewer) const;

    // The cashier drop-down: "All Cashiers", "Owner / Main Counter", the roster's names trimmed
    // (blank ones skipped), then every bill's cashier in list order; each name once in any
    // letter case, spelt where it first comes.
    QStringList cashierItems(const QStringList& rosterNames) const;
    // The same without working the bills' cashiers out: only those already known.
    QStringList cashierItemsSoFar(const QStringList& rosterNames) const;
    // The same rule over the bills' cashiers read elsewhere, in their order.
    static QStringList cashierItems(const QStringList& rosterNames, const QStringList& billCashiers);
    // The filter the list follows: the held one while the drop-down offers it, else
    // "All Cashiers", so the list never narrows by a name the drop-down no longer shows.
    static QString shownCashier(const QString& held, const QStringList& items);

private:
    void ensureCashiers() const;

    QList<InvoiceModel> m_bills;
    mutable BillCashiers m_cashiers;
    mutable bool m_cashiersBuilt = false;
    QHash<QString, CustomerModel> m_customers;
    quint64 m_generation = 0;
    // Built at the first non-empty search after a change, unless adopted before.
    mutable BillSearchText m_search;
    mutable bool m_textBuilt = false;
};

} // namespace tv
