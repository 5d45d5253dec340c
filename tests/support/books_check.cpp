#include "books_check.h"
#include "local_bills.h"

#include "money_printer.h"

#include "core/app_context.h"
#include "core/offline/local_row_read.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/clock.h"
#include "features/banks/models/bank_account_model.h"
#include "features/banks/services/bank_ledger.h"
#include "features/bill_book/services/bill_receipt_input.h"
#include "features/cashbook/models/cash_entry_model.h"
#include "features/cashbook/data/till_rows.h"
#include "features/cashbook/services/combined_cash_entries.h"
#include "features/customers/models/customer_model.h"
#include "features/dashboard/data/home_sales_rows.h"
#include "features/expenses/models/expense_entry_model.h"
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/combined_entry_list.h"
#include "features/ledger/services/ledger_totals.h"
#include "features/ledger/services/party_ledger.h"
#include "features/pos/models/invoice_model.h"
#include "features/pos/services/sale_rows.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/products/models/product_model.h"
#include "features/products/models/stock_movement.h"
#include "features/suppliers/models/supplier_model.h"
#include "features/vouchers/data/voucher_books.h"
#include "features/vouchers/models/voucher_model.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QJsonObject>

#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <sstream>

namespace tv::test {

namespace {

QString text(Money amount)
{
    std::ostringstream out;
    PrintTo(amount, &out);
    return QString::fromStdString(out.str());
}

// "what: the one side shows A, the other B (off by A - B)", or nothing when they agree.
void compare(QStringList& out, const QString& what, const QString& shownAs, Money shown, const QString& bookedAs, Money booked)
{
    if (shown != booked)
        out << QStringLiteral("%1: %2 %3, %4 %5 (off by %6)").arg(what, shownAs, text(shown), bookedAs, text(booked), text(shown - booked));
}

// The rows of one table the stores list (rows waiting for their delete left out), each read into
// its record; a row that reads as none is a line of its own.
template <typename Record>
QList<Record> recordsOf(SqliteConnection& c, const QString& table, const QString& business, QStringList& out,
                        const std::function<std::optional<Record>(const QVariantMap&, QString*)>& read, const QString& orderBy = {})
{
    QList<Record> records;
    eachLocalRow(c, {table, business, orderBy, false}, [&](QVariantMap&& row) {
        QString error;
        if (std::optional<Record> r = read(row, &error))
            records.append(std::move(*r));
        else
            out << QStringLiteral("%1 row %2 does not read: %3").arg(table, row.value(QStringLiteral("id")).toString(), error);
    });
    return records;
}

template <typename Record>
std::function<std::optional<Record>(const QVariantMap&, QString*)> fromJsonOf()
{
    return [](const QVariantMap& row, QString* error) { return Record::fromJson(QJsonObject::fromVariantMap(row), error); };
}

// Every stored row of the business the books are made of, read once.
struct StoredBooks {
    QList<TransactionModel> ledger;
    QList<CashEntryModel> cash;
    QList<ExpenseEntryModel> expenses;
    QList<CustomerModel> customers;
    QList<LedgerParty> customerParties;
    QList<LedgerParty> supplierParties;
    QList<BankAccountModel> banks;
    QList<ProductModel> products;
    QList<StockMovement> movements;
    QList<InvoiceModel> bills;
    QList<VoucherModel> vouchers;
    // Debit less credit of every account over the booked vouchers, by account id.
    QHash<QString, Money> accounts;
};

StoredBooks read(SqliteConnection& c, const QString& business, const QDateTime& now, QStringList& out)
{
    StoredBooks s;
    s.ledger = recordsOf<TransactionModel>(c, QStringLiteral("transactions"), business, out, &TransactionModel::fromRow,
                                           QStringLiteral("transaction_date"));
    s.cash = recordsOf<CashEntryModel>(c, QStringLiteral("cash_entries"), business, out, &CashEntryModel::fromRow, QStringLiteral("entry_date"));
    s.expenses = recordsOf<ExpenseEntryModel>(c, QStringLiteral("expense_entries"), business, out, fromJsonOf<ExpenseEntryModel>());
    s.customers = recordsOf<CustomerModel>(c, QStringLiteral("customers"), business, out, fromJsonOf<CustomerModel>());
    for (const CustomerModel& customer : s.customers)
        s.customerParties.append(customer.toLedgerParty());
    for (const SupplierModel& supplier : recordsOf<SupplierModel>(c, QStringLiteral("suppliers"), business, out, fromJsonOf<SupplierModel>()))
        s.supplierParties.append(supplier.toLedgerParty());
    s.banks = recordsOf<BankAccountModel>(c, QStringLiteral("bank_accounts"), business, out, &BankAccountModel::fromRow);
    s.products = recordsOf<ProductModel>(c, QStringLiteral("products"), business, out, fromJsonOf<ProductModel>());
    s.movements = recordsOf<StockMovement>(c, QStringLiteral("stock_movements"), business, out, fromJsonOf<StockMovement>());
    // The two books that throw on a row they cannot read say so as one line each.
    try {
        const invoice_bills::BillRead bills = readLocalBills(c, business);
        s.bills = bills.bills;
        if (bills.skipped > 0)
            out << QStringLiteral("%1 bills do not read: %2").arg(bills.skipped).arg(bills.firstError);
    } catch (const std::exception& e) {
        out << QStringLiteral("the bill book does not read: %1").arg(QString::fromUtf8(e.what()));
    }
    try {
        s.vouchers = voucher_books::vouchers(c, business, {});
        // Every line, whatever its date: a voucher dated ahead is booked too.
        for (const TrialBalanceRow& row : voucher_books::trialBalance(c, business, now.addYears(1000)))
            s.accounts[row.accountId] += row.netBalance();
    } catch (const std::exception& e) {
        out << QStringLiteral("the voucher book does not read: %1").arg(QString::fromUtf8(e.what()));
    }
    return s;
}

QString voucherName(const VoucherModel& v)
{
    return QStringLiteral("voucher %1 (%2)").arg(v.voucherNumber, voucher_type::name(v.voucherType));
}

void checkVouchersBalance(SqliteConnection& c, const QString& business, const StoredBooks& s, QStringList& out)
{
    // The header's own totals are columns the record does not carry.
    QHash<QString, std::pair<QVariant, QVariant>> headerTotals;
    for (const QVariantMap& row : c.query("SELECT id, total_debit, total_credit FROM vouchers WHERE business_id = ?", {business}))
        headerTotals.insert(row.value(QStringLiteral("id")).toString(), {row.value(QStringLiteral("total_debit")), row.value(QStringLiteral("total_credit"))});
    for (const VoucherModel& v : s.vouchers) {
        if (!v.isApproved() || v.isReversed)
            continue;
        Money debit, credit;
        for (const VoucherEntryModel& e : v.entries) {
            debit += e.debit;
            credit += e.credit;
        }
        const QString name = voucherName(v);
        compare(out, name, QStringLiteral("debits"), debit, QStringLiteral("credits"), credit);
        const auto [totalDebit, totalCredit] = headerTotals.value(v.id);
        if (!totalDebit.isNull())
            compare(out, name, QStringLiteral("total_debit"), *Money::fromDouble(totalDebit.toDouble()), QStringLiteral("its lines' debits"), debit);
        if (!totalCredit.isNull())
            compare(out, name, QStringLiteral("total_credit"), *Money::fromDouble(totalCredit.toDouble()), QStringLiteral("its lines' credits"),
                    credit);
    }
}

// The party ledger the screens read: the combined entry list over the stored books.
struct ShownLedger {
    CombinedEntryList combined;
    PartyLedger parties;
    QList<CashEntryModel> cash;

    explicit ShownLedger(const StoredBooks& s)
    {
        combined.rebuild({.ledger = &s.ledger, .cash = &s.cash, .expenses = &s.expenses, .customers = &s.customerParties,
                          .suppliers = &s.supplierParties, .isPendingDelete = {}});
        parties.setParties(PartyKind::customer, s.customerParties);
        parties.setParties(PartyKind::supplier, s.supplierParties);
        parties.setEntries(combined.entries());
        const auto nameOf = [this](PartyKind kind, const QString& id) -> std::optional<QString> {
            if (const auto party = parties.party(kind, id))
                return party->name;
            return std::nullopt;
        };
        cash = combined_cash_entries::build(s.cash, s.ledger, nameOf);
    }
};

bool ofABank(const CashEntryModel& entry, const QList<BankAccountModel>& banks)
{
    return BankNames(banks).accountOf(entry).has_value();
}

// No screen sums the till apart from the cash view: its entries that are no bank's are cash.
Money cashInHandShown(const StoredBooks& s, const ShownLedger& shown)
{
    Money inHand;
    for (const CashEntryModel& e : shown.cash)
        if (!ofABank(e, s.banks))
            inHand += e.signedAmount();
    return inHand;
}

void checkCashAndBanks(const StoredBooks& s, const ShownLedger& shown, QStringList& out)
{
    const Money inHand = cashInHandShown(s, shown);
    compare(out, QStringLiteral("cash in hand"), QStringLiteral("the cash book shows"), inHand, QStringLiteral("the Cash account in the vouchers"),
            s.accounts.value(VoucherModel::kCashInHand) + s.accounts.value(VoucherModel::kCashDefault));

    const QHash<QString, Money> balances = BankLedger::balances(s.banks, shown.cash);
    for (const BankAccountModel& b : s.banks) {
        const QString id = b.idOrEmpty();
        compare(out, QStringLiteral("bank %1").arg(b.bankName), QStringLiteral("the bank's ledger shows"), balances.value(id),
                QStringLiteral("its account in the vouchers with its opening %1").arg(text(b.cachedBalance)),
                b.cachedBalance + s.accounts.value(id));
    }
}

// The part of a party's balance its opening makes: it is kept in the ledger alone.
Money openingOf(const PartyLedger& parties, PartyKind kind, const QString& id, const QDateTime& now)
{
    Money opening;
    for (const LedgerRow& row : parties.runningBalanceOf(kind, id, now))
        if (row.transaction.isOpeningBalance)
            opening += row.counted;
    return opening;
}

void checkParties(const StoredBooks& s, const ShownLedger& shown, const QDateTime& now, QStringList& out)
{
    NetLedgerBalance customers, suppliers;
    const auto add = [](NetLedgerBalance& net, Money owedToBusiness) {
        (owedToBusiness.isPositive() ? net.toGet : net.toGive) += owedToBusiness.abs();
    };
    for (const PartyKind kind : {PartyKind::customer, PartyKind::supplier}) {
        const bool customer = kind == PartyKind::customer;
        for (const LedgerParty& p : customer ? s.customerParties : s.supplierParties) {
            // A customer's account is debited with what they owe, a supplier's credited with what
            // the shop owes them.
            const Money account = customer ? s.accounts.value(p.id) : -s.accounts.value(p.id);
            const Money opening = openingOf(shown.parties, kind, p.id, now);
            const Money booked = opening + account;
            compare(out, QStringLiteral("%1 %2").arg(customer ? QStringLiteral("customer") : QStringLiteral("supplier"), p.name),
                    customer ? QStringLiteral("the ledger shows receivable") : QStringLiteral("the ledger shows payable"),
                    shown.parties.balanceOf(kind, p.id), QStringLiteral("the vouchers with its opening %1").arg(text(opening)), booked);
            if (!(customer && p.archived))
                add(customer ? customers : suppliers, customer ? booked : -booked);
        }
    }
    const DashboardStats home = ledger_totals::dashboard(shown.combined.entries(), shown.cash, shown.parties.netBalance(PartyKind::customer),
                                                         shown.parties.netBalance(PartyKind::supplier), now);
    compare(out, QStringLiteral("home Total Receivable"), QStringLiteral("shows"), home.totalToGet,
            QStringLiteral("the parties' accounts in the vouchers add up to"), customers.toGet + suppliers.toGet);
    compare(out, QStringLiteral("home Total Payable"), QStringLiteral("shows"), home.totalToGive,
            QStringLiteral("the parties' accounts in the vouchers add up to"), customers.toGive + suppliers.toGive);
}

void checkStock(const StoredBooks& s, QStringList& out)
{
    // The opening stock is a movement of its own.
    QHash<QString, double> moved;
    for (const StockMovement& m : s.movements)
        moved[m.productId] += m.signedQuantity();
    for (const ProductModel& p : s.products) {
        const double movements = moved.value(p.id);
        if (std::abs(p.stockQuantity - movements) > 1e-9)
            out << QStringLiteral("product %1: stock %2, its movements add up to %3 (off by %4)")
                       .arg(p.name)
                       .arg(p.stockQuantity)
                       .arg(movements)
                       .arg(p.stockQuantity - movements);
    }
}

void checkBills(const StoredBooks& s, QStringList& out)
{
    // What the vouchers of each bill book as sold: its sales less its returns.
    QHash<QString, Money> bookedSales;
    for (const VoucherModel& v : s.vouchers) {
        if (!v.isApproved() || v.isReversed || !v.invoiceId)
            continue;
        if (v.voucherType == VoucherType::sales)
            bookedSales[*v.invoiceId] += v.totalAmount;
        else if (v.voucherType == VoucherType::salesReturn)
            bookedSales[*v.invoiceId] -= v.totalAmount;
    }
    for (const InvoiceModel& bill : s.bills) {
        const QString name = QStringLiteral("bill %1").arg(bill.invoiceNumber);
        if (bookedSales.contains(bill.id))
            compare(out, name, QStringLiteral("its vouchers book sales of"), bookedSales.value(bill.id), QStringLiteral("its total"), bill.totalAmount);
        const Money subtotal = bill.computedSubtotal();
        if (bill.totalItemsCount() > 0) {
            Money lines;
            for (const InvoiceItemModel& line : *bill.items)
                if (line.isSold())
                    lines += line.totalPrice;
            compare(out, name, QStringLiteral("its sold lines' total_price add up to"), lines, QStringLiteral("its subtotal"), subtotal);
        }
        // The sold lines hold what stayed after returns, so the returned lines beside them count
        // in no total of the bill's own.
        compare(out, name,
                QStringLiteral("subtotal %1 - discount %2 + tax %3 + charges %4 =")
                    .arg(text(subtotal), text(bill.discount), text(bill.taxAmount), text(bill.otherCharges)),
                subtotal - bill.discount + bill.taxAmount + bill.otherCharges, QStringLiteral("its total"), bill.totalAmount);

        const ReceiptDocumentData receipt = receiptOfStoredBill(bill, CustomerModel{}, name, ReceiptShop{}, s.customers);
        const Money paid = receipt.paidAmount.value_or(Money{});
        const Money due = receipt.balanceDue.value_or(Money{});
        compare(out, name, QStringLiteral("paid %1 + due %2 =").arg(text(paid), text(due)), paid + due, QStringLiteral("its total"),
                bill.totalAmount);
        Money printedLines;
        for (const ReceiptLineItem& line : receipt.items)
            printedLines += line.amount();
        compare(out, name + QStringLiteral(" receipt"), QStringLiteral("its printed lines add up to"), printedLines,
                QStringLiteral("its printed subtotal"), receipt.subtotal);
        compare(out, name + QStringLiteral(" receipt"),
                QStringLiteral("printed subtotal - discount + tax + charges - returns ="),
                receipt.subtotal - receipt.discount + receipt.tax + receipt.otherCharges - receipt.returnedAmount,
                QStringLiteral("its printed total"), receipt.netTotal);
    }
}

// A live bill's sale is in the books by its sales voucher, named from the bill (in whatever state:
// a cancel is the books' own word on it), or, for a bill sold before vouchers were named from
// their bill, one whose narration names its number. A sale of no amount has nothing to post: a
// bill of total zero that no voucher names (a return on it refunded nothing); raised by an
// exchange later, the exchange's sales voucher books it (and checkBills holds it to its total).
void checkSalesBooked(SqliteConnection& c, const QString& business, const StoredBooks& s, QStringList& out)
{
    static const QString kSold = QStringLiteral("Sales Invoice ");
    QSet<QString> ids, namedBills, billsOfVouchers, billsSold;
    for (const QVariantMap& row : c.query("SELECT id, narration, invoice_id, voucher_type FROM vouchers WHERE business_id = ?", {business})) {
        ids.insert(row.value(QStringLiteral("id")).toString());
        billsOfVouchers.insert(row.value(QStringLiteral("invoice_id")).toString());
        if (row.value(QStringLiteral("voucher_type")).toString() == QLatin1String("sales"))
            billsSold.insert(row.value(QStringLiteral("invoice_id")).toString());
        if (const QString narration = row.value(QStringLiteral("narration")).toString(); narration.startsWith(kSold))
            namedBills.insert(narration.mid(kSold.size()).section(QStringLiteral(" ("), 0, -2));
    }
    for (const InvoiceModel& bill : s.bills) {
        if ((bill.totalAmount.isZero() && !billsOfVouchers.contains(bill.id)) || ids.contains(sale_rows::salesVoucherIdOf(bill.id))
            || billsSold.contains(bill.id) || namedBills.contains(bill.invoiceNumber))
            continue;
        out << QStringLiteral("bill %1: its sale is not in the books (no sales voucher)").arg(bill.invoiceNumber);
    }
}

// Today's credit sales typed into customers' ledgers by hand: no voucher behind them, no opening.
Money handCreditSalesOf(SqliteConnection& c, const QString& business, const QDate& today)
{
    Money sum;
    for (const QVariantMap& row : c.query("SELECT * FROM transactions WHERE business_id = ? AND customer_id IS NOT NULL AND customer_id <> '' "
                                          "AND sub_type = 'credit_entry' AND voucher_id IS NULL AND coalesce(is_opening_balance, 0) = 0 "
                                          "AND coalesce(_sync_status, '') <> 'pending_delete'",
                                          {business}))
        if (const std::optional<TransactionModel> t = TransactionModel::fromRow(row); t && t->transactionDate.toLocalTime().date() == today)
            sum += t->amount;
    return sum;
}

// What the bills add to the sales, from their records: each at the amount its detail shows, a
// return bill of its own minus, a bill marked wholly returned nothing.
Money billSalesOf(const QList<InvoiceModel>& bills)
{
    Money sum;
    for (const InvoiceModel& bill : bills) {
        if (bill.returnedFromInvoiceId && !bill.returnedFromInvoiceId->trimmed().isEmpty())
            sum -= bill.effectiveNetTotal().abs();
        else if (bill.status != InvoiceStatus::returned)
            sum += bill.effectiveNetTotal();
    }
    return sum;
}

void checkToday(SqliteConnection& c, const QString& business, const StoredBooks& s, const ShownLedger& shown, const QDateTime& now, QStringList& out)
{
    const QDate today = now.toLocalTime().date();
    QList<InvoiceModel> todaysBills;
    for (const InvoiceModel& bill : s.bills)
        if (bill.createdAt.toLocalTime().date() == today)
            todaysBills.append(bill);
    // The home counts money given back to a customer off what came in: a payment given to them
    // in their ledger, or cash paid out to them in the cash book alone; credit handed over in cash
    // is no money given back.
    QSet<QString> ledgerIds, paidToCustomers;
    for (const TransactionModel& t : s.ledger) {
        ledgerIds.insert(t.id);
        if (t.customerId && !t.customerId->isEmpty() && !(t.supplierId && !t.supplierId->isEmpty()) && t.subType == TransactionSubType::paymentGiven)
            paidToCustomers.insert(t.id);
    }
    Money cameInToday;
    for (const CashEntryModel& e : shown.cash) {
        if (e.entryDate.toLocalTime().date() != today)
            continue;
        if (e.isCashIn())
            cameInToday += e.amount;
        else if (paidToCustomers.contains(e.id) || (e.partyType == CashEntryModel::kCustomer && !ledgerIds.contains(e.id)))
            cameInToday -= e.amount;
    }
    const DashboardStats home = ledger_totals::dashboard(shown.combined.entries(), shown.cash, shown.parties.netBalance(PartyKind::customer),
                                                         shown.parties.netBalance(PartyKind::supplier), now);
    // The bills' rule of a sale, over today's bills, and the ledger's own credit sales.
    compare(out, QStringLiteral("home Today Sales"), QStringLiteral("shows"), home_sales_rows::daySales(c, business, today),
            QStringLiteral("the bill book's and the ledger's sales of today"), billSalesOf(todaysBills) + handCreditSalesOf(c, business, today));
    compare(out, QStringLiteral("home Today Collection"), QStringLiteral("shows"), home.todayReceived,
            QStringLiteral("the cash book's money in today less what went back to customers"), cameInToday);
}

} // namespace

QStringList booksDisagreements(SqliteConnection& db, const QString& businessId, const QDateTime& now)
{
    QStringList out;
    const StoredBooks books = read(db, businessId, now, out);
    const ShownLedger shown(books);
    checkVouchersBalance(db, businessId, books, out);
    checkCashAndBanks(books, shown, out);
    // The cash book's screens read the till by SQL: the same cash as its rule over the records.
    compare(out, QStringLiteral("cash in hand"), QStringLiteral("the till's rows count"),
            till_rows::figures(db, businessId, now.toLocalTime().date()).cashInHand, QStringLiteral("the cash book's rule over the records"),
            cashInHandShown(books, shown));
    checkParties(books, shown, now, out);
    checkStock(books, out);
    checkBills(books, out);
    checkSalesBooked(db, businessId, books, out);
    checkToday(db, businessId, books, shown, now, out);
    return out;
}

QStringList booksDisagreements(AppContext& context, const QString& businessId)
{
    return booksDisagreements(context.service<OfflineDatabase>().connection(), businessId, Clock::instance().now());
}

QStringList booksFigures(AppContext& context, const QString& businessId)
{
    QStringList out;
    const StoredBooks s = read(context.service<OfflineDatabase>().connection(), businessId, Clock::instance().now(), out);
    const ShownLedger shown(s);
    for (const PartyKind kind : {PartyKind::customer, PartyKind::supplier})
        for (const LedgerParty& p : kind == PartyKind::customer ? s.customerParties : s.supplierParties)
            out << QStringLiteral("%1 %2 (%3): %4")
                       .arg(kind == PartyKind::customer ? QStringLiteral("customer") : QStringLiteral("supplier"), p.name, p.id,
                            text(shown.parties.balanceOf(kind, p.id)));
    const QHash<QString, Money> balances = BankLedger::balances(s.banks, shown.cash);
    for (const BankAccountModel& b : s.banks)
        out << QStringLiteral("bank %1 (%2): %3").arg(b.bankName, b.idOrEmpty(), text(balances.value(b.idOrEmpty())));
    out << QStringLiteral("cash in hand: %1").arg(text(cashInHandShown(s, shown)));
    for (const ProductModel& p : s.products)
        out << QStringLiteral("product %1 (%2): stock %3").arg(p.name, p.id).arg(p.stockQuantity);
    out.sort();
    return out;
}

} // namespace tv::test
