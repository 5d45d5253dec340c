// The bill book's month and the home's sales of the same days count a bill at one amount, the one
// its detail shows; a bill that returns another's goods is no sale of the month, and the home takes
// it off. Each bill alone, then all of them, read both ways.
#include "features/dashboard/data/home_sales_rows.h"
#include "features/pos/services/bill_figures.h"
#include "support/local_bills.h"

#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <optional>

namespace tv {
namespace {

const QString kFigureShop = QStringLiteral("f0000000-0000-4000-8000-0000000000b1");

class BillFiguresTest : public test::AppTest {
protected:
    static void storeBill(const QString& id, QVariantMap row)
    {
        row.insert("invoice_number", id);
        if (!row.contains("business_id"))
            row.insert("business_id", kFigureShop);
        if (!row.contains("status"))
            row.insert("status", "paid");
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("invoices", id, row))) << id.toStdString();
    }
    // A line of the bill: quantity and unit price, its charged total where given.
    static void storeLine(const QString& billId, int at, double quantity, double unitPrice, double total = 0)
    {
        const QString id = billId + QStringLiteral("-l%1").arg(at);
        const QVariantMap row{{"invoice_id", billId}, {"product_name", "Rice"}, {"quantity", quantity}, {"unit_price", unitPrice},
                              {"total_price", total}, {"sort_order", at}};
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("invoice_items", id, row))) << id.toStdString();
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
};

TEST_F(BillFiguresTest, TheBookAndTheHomeCountTheMonthsBillsAlike)
{
    // 15 April 2026, local time; the zoned texts are read by their instant.
    const QDateTime now(QDate(2026, 4, 15), QTime(12, 0));
    const QString startOfMonthUtc = QDateTime(QDate(2026, 4, 1), QTime(0, 0), Qt::LocalTime).toUTC().toString(Qt::ISODateWithMs);
    const QString lastMomentOfMarchUtc =
        QDateTime(QDate(2026, 4, 1), QTime(0, 0), Qt::LocalTime).addMSecs(-1).toUTC().toString(Qt::ISODateWithMs);
    struct Line {
        double quantity;
        double unitPrice;
        double total = 0;
    };
    struct Case {
        const char* what;
        QVariantMap row;
        Money counts;
        QList<Line> lines{};
        // What the home's sales move by, where it differs from the month's.
        std::optional<Money> home{};
    };
    const QList<Case> cases{
        {"a sale of this month", {{"created_at", "2026-04-01T00:05:00.000"}, {"total_amount", 250.0}}, test::rs(250)},
        {"a sale of the 31st of last month", {{"created_at", "2026-03-31T23:55:00.000"}, {"total_amount", 250.0}}, test::rs(0)},
        {"a sale of this month last year", {{"created_at", "2025-04-10T09:00:00.000"}, {"total_amount", 250.0}}, test::rs(0)},
        {"the month's first moment, zoned", {{"created_at", startOfMonthUtc}, {"total_amount", 40.0}}, test::rs(40)},
        {"last month's last moment, zoned", {{"created_at", lastMomentOfMarchUtc}, {"total_amount", 40.0}}, test::rs(0)},
        {"a returned bill", {{"created_at", "2026-04-03T09:00:00.000"}, {"total_amount", 300.0}, {"status", "returned"}}, test::rs(0)},
        {"a bill that returns another's goods",
         {{"created_at", "2026-04-04T09:00:00.000"}, {"total_amount", 300.0}, {"returned_from_invoice_id", "b-first"}},
         test::rs(0),
         {},
         test::rs(-300)},
        {"a bill marked returned that returns another's goods",
         {{"created_at", "2026-04-04T10:00:00.000"}, {"total_amount", 20.0}, {"returned_from_invoice_id", "b-first"}, {"status", "returned"}},
         test::rs(0),
         {},
         test::rs(-20)},
        {"a status this build does not know reads as paid",
         {{"created_at", "2026-04-04T11:00:00.000"}, {"total_amount", 120.0}, {"status", "cancelled"}}, test::rs(120)},
        {"a partly paid bill counts its whole total",
         {{"created_at", "2026-04-04T12:00:00.000"}, {"total_amount", 500.0}, {"paid_amount", 200.0}, {"status", "partial"}},
         test::rs(500),
         {{5, 100, 500}}},
        {"an unpaid sale at its paisas", {{"created_at", "2026-04-05T09:00:00.000"}, {"total_amount", 99.99}, {"status", "unpaid"}}, Money::fromPaisas(9999)},
        {"another shop's sale", {{"created_at", "2026-04-06T09:00:00.000"}, {"total_amount", 70.0}, {"business_id", "other"}}, test::rs(0)},
        // The bill's detail works these out from the lines: the month counts what the detail shows.
        {"a bill stored without a total, less its discount",
         {{"created_at", "2026-04-07T09:00:00.000"}, {"total_amount", 0.0}, {"discount", 10.0}},
         test::rs(190),
         {{2, 100, 200}}},
        {"a bill stored bare, without its discount, paid after it",
         {{"created_at", "2026-04-08T09:00:00.000"}, {"total_amount", 500.0}, {"discount", 50.0}, {"paid_amount", 450.0}},
         test::rs(450),
         {{1, 300}, {2, 100}}},
        {"an edit with a returned line keeps its stored total",
         {{"created_at", "2026-04-09T09:00:00.000"}, {"total_amount", 300.0}, {"paid_amount", 300.0}},
         test::rs(300),
         {{4, 100, 400}, {-1, 100, -100}}},
        {"a bill whose lines came to nothing shows nothing below zero",
         {{"created_at", "2026-04-10T09:00:00.000"}, {"total_amount", 0.0}, {"discount", 80.0}},
         test::rs(0),
         {{1, 50}}},
        {"a return bill stored without a total, from the goods that came back",
         {{"created_at", "2026-04-11T09:00:00.000"}, {"total_amount", 0.0}, {"returned_from_invoice_id", "b-first"}},
         test::rs(0),
         {{1, 80}},
         test::rs(-80)},
    };
    // The home's sales of the month's days, bills only: no ledger entry is written here.
    const auto homeSales = [&] { return home_sales_rows::salesOfDays(db(), kFigureShop, QDate(2026, 4, 1), QDate(2026, 4, 30)); };
    Money all;
    Money home;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QString id = QStringLiteral("b-%1").arg(i);
        for (qsizetype l = 0; l < c.lines.size(); ++l)
            storeLine(id, int(l), c.lines[l].quantity, c.lines[l].unitPrice, c.lines[l].total);
        storeBill(id, c.row);
        const Money before = all;
        all = bill_figures::monthSales(db(), kFigureShop, now);
        EXPECT_EQ(all - before, c.counts);
        const Money homeBefore = home;
        home = homeSales();
        const Money homeMoves = c.home.value_or(c.counts);
        EXPECT_EQ(home - homeBefore, homeMoves) << "the home's sales of the same days";
        // A bill that counts counts what its record shows, minus on the home for a return.
        for (const InvoiceModel& bill : test::readLocalBills(db(), kFigureShop).bills) {
            if (bill.id == id && !homeMoves.isZero()) {
                EXPECT_EQ(homeMoves, bill.returnedFromInvoiceId ? -bill.effectiveNetTotal().abs() : bill.effectiveNetTotal());
            }
        }
    }
    ASSERT_TRUE(test::run(OfflineRepository::instance().deleteLocal("invoices", "b-0")));
    EXPECT_EQ(bill_figures::monthSales(db(), kFigureShop, now), all - test::rs(250)) << "a deleted bill no longer counts";
    EXPECT_EQ(homeSales(), home - test::rs(250)) << "nor on the home";
}

} // namespace
} // namespace tv
