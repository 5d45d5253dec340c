#pragma once
// The books of a shop's year and a half that the home's benches share: 200,000 bills, 200,000
// ledger entries of 10,000 parties and 50,000 cash-book entries, spread evenly up to now, with
// returns, credit sales booked by their bills' vouchers, the cash a sale took and the ledger's
// copies in the cash book, so each of the home's rules for what counts as a sale meets its rows.
// A third of the dates are marked UTC, as rows from the backend are.
#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/models/transaction_model.h"
#include "features/pos/models/invoice_model.h"
#include "features/pos/services/sale_rows.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include <array>
#include <vector>

namespace tv::bench::home_rows {

constexpr int kBills = 200'000;
constexpr int kEntries = 200'000;
constexpr int kParties = 10'000;
// Parties from this index on are suppliers, the ones before it customers.
constexpr int kFirstSupplier = kParties * 4 / 5;
constexpr int kCash = 50'000;
constexpr int kDays = 540;

struct World {
    QList<InvoiceModel> bills;
    QList<TransactionModel> entries;
    QList<CashEntryModel> cash;
    // What the chart must show for the year, worked out as the rows were made: which of them
    // count is known by how each was made, not by the chart's rules.
    std::array<Money, 12> expected{};
    // Every record's date and signed amount, for the SQL baseline.
    struct Row {
        QString date; // local, ISO
        qint64 paisas;
    };
    std::vector<Row> rows;
};

// The year's month a local date falls into, or -1.
inline int monthOf(const QDateTime& when, int year)
{
    const QDate d = when.toLocalTime().date();
    return d.year() == year ? d.month() - 1 : -1;
}

inline World makeWorld(const QDateTime& now)
{
    World w;
    const int year = now.date().year();
    const QDateTime start = now.addDays(-kDays);
    const auto dateOf = [&](int i, int count) {
        const QDateTime local = start.addSecs(qint64(kDays) * 86400 * i / count);
        // A third came from the backend, marked UTC.
        return i % 3 == 0 ? local.toUTC() : local;
    };
    const auto counted = [&](const QDateTime& at, Money signedAmount) {
        w.rows.push_back({at.toLocalTime().toString(Qt::ISODate), signedAmount.paisas()});
        const int m = monthOf(at, year);
        if (m >= 0)
            w.expected[m] += signedAmount;
    };
    const auto notCounted = [&](const QDateTime& at, Money amount) { w.rows.push_back({at.toLocalTime().toString(Qt::ISODate), amount.paisas()}); };

    w.bills.reserve(kBills);
    for (int i = 0; i < kBills; ++i) {
        InvoiceModel b;
        b.id = QStringLiteral("bill-%1").arg(i);
        b.invoiceNumber = QStringLiteral("INV-K7Q2-%1").arg(i, 6, 10, QLatin1Char('0'));
        b.totalAmount = Money::fromPaisas(5000 + (qint64(i) * 7919) % 2'000'000);
        b.createdAt = dateOf(i, kBills);
        if (i % 50 == 7) { // a return document
            b.returnedFromInvoiceId = QStringLiteral("bill-%1").arg(i - 1);
            counted(b.createdAt, -b.totalAmount);
        } else if (i % 40 == 3) { // a bill returned whole
            b.status = InvoiceStatus::returned;
            notCounted(b.createdAt, b.totalAmount);
        } else {
            b.status = i % 10 == 1 ? InvoiceStatus::unpaid : InvoiceStatus::paid;
            counted(b.createdAt, b.totalAmount);
        }
        w.bills.append(b);
    }

    w.entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        TransactionModel t;
        t.id = QStringLiteral("t-%1").arg(i);
        const int party = i % kParties;
        const bool supplier = party >= kFirstSupplier;
        (supplier ? t.supplierId : t.customerId) = QStringLiteral("p-%1").arg(party);
        t.amount = Money::fromPaisas(10000 + (qint64(i) * 104729) % 5'000'000);
        t.transactionDate = dateOf(i, kEntries);
        switch (i % 10) {
        case 0:
        case 1: // a credit sale's booking by its bill
            t.subType = TransactionSubType::creditEntry;
            t.notes = QStringLiteral("Sale Invoice: %1 - Sales Invoice %2 (Credit)")
                          .arg(sale_rows::salesVoucherNumber(w.bills[i % kBills].invoiceNumber), w.bills[i % kBills].invoiceNumber);
            notCounted(t.transactionDate, t.amount);
            break;
        case 2:
        case 3:
        case 4: // goods given on credit, typed in the ledger
            t.subType = TransactionSubType::creditEntry;
            t.notes = QStringLiteral("Goods %1 bags").arg(i % 17);
            if (supplier)
                notCounted(t.transactionDate, t.amount);
            else
                counted(t.transactionDate, t.amount);
            break;
        case 5:
        case 6:
        case 7:
            t.subType = TransactionSubType::paymentReceived;
            t.notes = QStringLiteral("Cash received");
            notCounted(t.transactionDate, t.amount);
            break;
        default:
            t.subType = i % 2 ? TransactionSubType::debitEntry : TransactionSubType::paymentGiven;
            notCounted(t.transactionDate, t.amount);
            break;
        }
        t.type = typeOf(t.subType);
        w.entries.append(t);
    }

    w.cash.reserve(kCash);
    for (int i = 0; i < kCash; ++i) {
        CashEntryModel c;
        c.id = QStringLiteral("c-%1").arg(i);
        c.amount = Money::fromPaisas(2000 + (qint64(i) * 6151) % 900'000);
        c.entryDate = dateOf(i, kCash);
        switch (i % 5) {
        case 0:
        case 1: // the cash a bill's sale took
            c.direction = CashDirection::cashIn;
            c.category = QStringLiteral("Sales");
            c.description = QStringLiteral("Sales Invoice Cash Received: ") + sale_rows::salesVoucherNumber(w.bills[(i * 3) % kBills].invoiceNumber);
            notCounted(c.entryDate, c.amount);
            break;
        case 2: // the copy of a ledger entry
            c.id = w.entries[(i * 7) % kEntries].id;
            c.direction = CashDirection::cashIn;
            c.category = QStringLiteral("Sales");
            notCounted(c.entryDate, c.amount);
            break;
        case 3: // money the till took in of its own: the books' sales are bills and ledger entries
            c.direction = CashDirection::cashIn;
            c.category = QStringLiteral("Other");
            c.description = QStringLiteral("Tea and biscuits [Category:Sales]");
            notCounted(c.entryDate, c.amount);
            break;
        default:
            c.direction = CashDirection::cashOut;
            c.category = QStringLiteral("Expense");
            notCounted(c.entryDate, c.amount);
            break;
        }
        w.cash.append(c);
    }
    for (Money& m : w.expected)
        m = m.isNegative() ? Money() : m;
    return w;
}

} // namespace tv::bench::home_rows
