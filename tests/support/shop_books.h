/*
 * Sets up a small shop through the stores, then reads its figures back from the database tables
 * rather than from the stores' state. A test takes books() before and after an action and compares
 * the two. SetUp fills the ids and the business that the later reads depend on, so it must finish
 * first; expectEveryRowQueued() checks the other side, that the rows and the sync queue match.
 */
#pragma once
// A shop's books on a real local database, made through their own stores: a customer (Ali), a
// supplier (Metro Wholesale), a bank account (HBL) and two products (Chai 50, Sugar 20). Books
// reads every figure an action may move, so a test states what it moved and nothing else.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/banks/services/bank_ledger.h"
#include "features/banks/state/bank_notifier.h"
#include "features/cashbook/services/combined_cash_entries.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/services/party_ledger.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/ledger_listed.h"
#include "support/money_printer.h"
#include "support/test_app.h"
#include "support/products_listed.h"

#include <initializer_list>
#include <ostream>

namespace tv::test {

// The figures of every book an action reaches.
struct Books {
    // What the customer's and the supplier's ledger entries come to, as PartyLedger works them
    // out.
    Money customer;
    Money supplier;
    double chai = 0;
    double sugar = 0;
    // The cash book's own entries that are not a bank's.
    Money cash;
    // The balance of the one bank account, drawn from cash entries and ledger entries together.
    Money bank;
    // Compares every field, so a figure that moved unexpectedly fails the test too.
    bool operator==(const Books&) const = default;
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same namespace as
// Books.
inline void PrintTo(const Books& b, std::ostream* out)
{
    *out << "{customer ";
    tv::PrintTo(b.customer, out);
    *out << ", supplier ";
    tv::PrintTo(b.supplier, out);
    *out << ", chai " << b.chai << ", sugar " << b.sugar << ", cash ";
    tv::PrintTo(b.cash, out);
    *out << ", bank ";
    tv::PrintTo(b.bank, out);
    *out << "}";
}

class ShopBooksTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Offline before anything is added, so the shop's changes wait in the local queue.
        fakeConnectivity().set(false);
        // The stores must finish their first reading before anything is added. The product and
        // ledger checks come last in the chain, so they are reached only once the other three
        // lists have loaded; productsListed() also starts its own reading.
        ASSERT_TRUE(waitUntil([] {
            return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading() && !bankAccountsProvider().state().isLoading()
                   && test::productsListed() && test::ledgerListed();
        }));
        ASSERT_TRUE(run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223", .openingBalance = rs(300)})));
        ASSERT_TRUE(run(suppliersProvider().addSupplier({.name = "Metro Wholesale", .phone = "0423555111", .openingBalance = rs(700)})));
        ASSERT_TRUE(run(bankAccountsProvider().addBank({.accountNumber = "0012", .accountTitle = "Shop", .bankName = "HBL", .openingBalance = rs(5000)})));
        // Stock is part of the new product itself: Chai starts at 50 and Sugar at 20.
        for (const auto& [name, stock] : {std::pair{"Chai", 50}, std::pair{"Sugar", 20}}) {
            ProductModel p = ProductNotifier::draft();
            p.name = name;
            p.stockQuantity = stock;
            ASSERT_TRUE(run(productsProvider().addProduct(p)));
        }
        // Taking the first entry works because each list holds just the one added above.
        ali = *customersProvider().state().listOrEmpty().first().id;
        metro = *suppliersProvider().state().listOrEmpty().first().id;
        hbl = *bankAccountsProvider().state().listOrEmpty().first().id;
        // With only two products, whatever is not Chai must be Sugar.
        for (const ProductModel& p : productsProvider().state().list())
            (p.name == "Chai" ? chai : sugar) = p.id;
        // Read from Ali's row, so the queries below use the same business the stores wrote under.
        business = db().scalar("SELECT business_id FROM customers WHERE id = ?", {ali}).toString();
        ASSERT_FALSE(business.isEmpty());
    }

    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    qint64 count(const QByteArray& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toLongLong(); }

    // Rows marked for deletion count as gone. The coalesce keeps rows whose status is NULL, since
    // comparing NULL with != would drop them. The table name is joined into the SQL, so pass a
    // fixed name.
    QList<QVariantMap> live(const char* table)
    {
        return db().query(QByteArray("SELECT * FROM ") + table + " WHERE business_id = ? AND coalesce(_sync_status, '') != 'pending_delete'",
                          {business});
    }

    // Reads everything afresh at each call, so two results can be compared across an action. Every
    // live row has to parse, as the models are dereferenced directly.
    Books books()
    {
        QList<TransactionModel> ledger;
        for (const QVariantMap& row : live("transactions"))
            ledger.append(*TransactionModel::fromRow(row));
        QList<CashEntryModel> cash;
        for (const QVariantMap& row : live("cash_entries"))
            cash.append(*CashEntryModel::fromRow(row));
        QList<BankAccountModel> banks;
        for (const QVariantMap& row : live("bank_accounts"))
            banks.append(*BankAccountModel::fromRow(row));

        // The parties are given only their ids and contact details, so the amounts have to come
        // from the ledger entries.
        PartyLedger parties;
        parties.setParties(PartyKind::customer, {LedgerParty{.id = ali, .businessId = business, .name = "Ali", .phone = "03001112223"}});
        parties.setParties(PartyKind::supplier, {LedgerParty{.id = metro, .businessId = business, .name = "Metro Wholesale", .phone = "0423555111"}});
        parties.setEntries(ledger);

        Books b;
        b.customer = parties.balanceOf(PartyKind::customer, ali);
        b.supplier = parties.balanceOf(PartyKind::supplier, metro);
        // Stock is the stored column, not a sum of the stock movements.
        b.chai = db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {chai}).toDouble();
        b.sugar = db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {sugar}).toDouble();
        // Entries of a bank are left out here because b.bank accounts for them. Signed amounts let
        // money in and money out offset each other.
        for (const CashEntryModel& e : cash)
            if (e.partyType != CashEntryModel::kBank)
                b.cash += e.signedAmount();
        b.bank = BankLedger::balances(banks, combined_cash_entries::build(cash, ledger, {})).value(hbl);
        return b;
    }

    // Every row of these tables is waiting for the backend with its queued change, and every
    // queued change has its row.
    void expectEveryRowQueued(std::initializer_list<const char*> tables = {"transactions", "cash_entries", "stock_movements"})
    {
        for (const char* table : tables) {
            SCOPED_TRACE(table);
            const QByteArray t(table);
            // A NULL status is treated as synced, so a row saved without any sync mark fails as
            // well.
            EXPECT_EQ(count("SELECT count(*) FROM " + t + " WHERE coalesce(_sync_status, 'synced') = 'synced'"), 0) << "rows the backend never gets";
            EXPECT_EQ(count("SELECT count(*) FROM " + t + " r WHERE NOT EXISTS (SELECT 1 FROM _sync_queue q WHERE q.table_name = '" + t
                            + "' AND q.record_id = r.id)"),
                      0)
                << "rows without their queued change";
            // One record may have several queued changes; DISTINCT counts it once.
            EXPECT_EQ(count("SELECT count(DISTINCT q.record_id) FROM _sync_queue q WHERE q.table_name = '" + t + "' AND NOT EXISTS (SELECT 1 FROM "
                            + t + " r WHERE r.id = q.record_id)"),
                      0)
                << "queued changes without their row";
        }
    }

    // Ids of the rows made in SetUp; business is the one live() filters by.
    QString ali, metro, hbl, chai, sugar, business;
};

} // namespace tv::test
