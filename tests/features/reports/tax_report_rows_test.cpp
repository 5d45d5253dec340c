// The sales tax of a range read from the bills: every live bill whose creation lies within the
// range's own instants, whatever its state; totals, local calendar months earliest first, and the
// bills themselves in pages with their customer's name.
#include "features/reports/data/tax_report_rows.h"
#include "features/dashboard/dashboard_fixed_zone.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tv::tax_report_rows_test {
namespace {

using test::rs;

// The business that bill() and customer() write their rows for; asking for another business must
// find none of them.
const QString kShop = QStringLiteral("shop-tax");

// Builds a local time, so its instant depends on the zone in force. Call it inside a test body,
// where the fixture's zone is already set. Seconds are zero: an end given as 23:59 means
// 23:59:00.000.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

// The months as "key label tax pre-tax count" lines, so a failure prints them.
std::vector<std::string> lines(const QList<TaxMonthEntry>& months)
{
    // Amounts are written in paisas, so 150 rupees appear as 15000 and no rounding can hide a
    // difference.
    std::vector<std::string> out;
    for (const TaxMonthEntry& m : months)
        out.push_back((m.key + ' ' + m.label).toStdString() + ' ' + std::to_string(m.tax.paisas()) + ' ' + std::to_string(m.preTaxAmount.paisas()) + ' ' +
                      std::to_string(m.invoiceCount));
    return out;
}

// One line a bill: number, local time with milliseconds, then before tax, tax and total in paisas.
// The customer's name is quoted so that an empty name ("") differs from no name at all (none).
std::vector<std::string> lines(const QList<TaxInvoiceEntry>& bills)
{
    std::vector<std::string> out;
    for (const TaxInvoiceEntry& b : bills)
        out.push_back(b.invoiceNumber.toStdString() + ' ' + b.date.toLocalTime().toString(Qt::ISODateWithMs).toStdString() + ' ' +
                      std::to_string(b.preTaxAmount.paisas()) + ' ' + std::to_string(b.tax.paisas()) + ' ' + std::to_string(b.total.paisas()) + ' ' +
                      (b.customerName ? '"' + b.customerName->toStdString() + '"' : std::string("none")));
    return out;
}

// Writes rows straight into the offline database's tables and lets the tests read them back
// through tax_report_rows. The fixed zone makes month borders and zoned times come out the same on
// any machine.
class TaxReportRowsTest : public test::AppTest {
protected:
    // Five hours ahead of UTC, without summer time.
    test::DashboardFixedZone zone{"PKT-5"};

    // The same connection is used for writing the rows and for the reads under test.
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }

    // `total` includes the tax. `createdAt` is stored as the text given, with or without a zone,
    // because reading both forms is part of what is tested. The default customer is a null
    // QVariant, which stores NULL: a bill without customer.
    void bill(const char* id, double total, double tax, double discount, const char* createdAt, const char* status = "paid",
              const QVariant& customer = {}, const char* sync = "synced")
    {
        db().run("INSERT INTO invoices (id, business_id, invoice_number, customer_id, total_amount, tax_amount, discount, status, created_at, _sync_status) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {id, kShop, QStringLiteral("INV-") + id, customer, total, tax, discount, status, createdAt, sync});
    }
    void customer(const char* id, const char* name, const char* sync = "synced")
    {
        db().run("INSERT INTO customers (id, business_id, name, phone_number, _sync_status) VALUES (?, ?, ?, '03001112223', ?)", {id, kShop, name, sync});
    }
};

TEST_F(TaxReportRowsTest, TotalsAndMonthsOfEveryBillInTheRange)
{
    const ReportDateRange march{at(2025, 3, 1), at(2025, 3, 31, 23, 59)};
    // `bills` is a function so that its rows are written when the case runs, after the table was
    // emptied. `months` uses the format of lines().
    struct Case {
        const char* what;
        ReportDateRange range;
        std::function<void()> bills;
        Money tax, preTax, gross;
        int count;
        std::vector<std::string> months;
    };
    // Before tax is total - tax + discount: 1150 - 150 + 50 = 1050 in the second case. Gross is
    // the plain sum of the totals, so before tax plus tax exceeds gross by the discount.
    const Case cases[] = {
        {"no bill in the range", march, [&] { bill("feb", 100, 10, 0, "2025-02-28T23:59:59.999"); }, {}, {}, {}, 0, {}},
        {"before tax is the total less the tax, with the discount given back", march,
         [&] { bill("a", 1150, 150, 50, "2025-03-10T10:00:00.000"); }, rs(150), rs(1050), rs(1150), 1, {"2025-03 Mar 2025 15000 105000 1"}},
        {"every state counts, a return's negative figures lower the totals; a bill waiting for its delete does not", march,
         [&] {
             // Totals 1150 + 575 - 230 = 1495 and tax 150 + 75 - 30 = 195. The 5000 of "gone" is
             // left out because of its sync status, not its state.
             bill("paid", 1150, 150, 0, "2025-03-10T10:00:00.000");
             bill("credit", 575, 75, 0, "2025-03-11T10:00:00.000", "unpaid");
             bill("back", -230, -30, 0, "2025-03-12T10:00:00.000", "returned");
             bill("gone", 5000, 500, 0, "2025-03-12T10:00:00.000", "paid", {}, "pending_delete");
         },
         rs(195), rs(1300), rs(1495), 3, {"2025-03 Mar 2025 19500 130000 3"}},
        {"months earliest first, whatever order the bills came in", {at(2024, 12, 1), at(2025, 3, 31, 23, 59)},
         [&] {
             // The range crosses a new year, so ordering by month number alone would put December
             // last. January joins two bills: 300 + (115 - 15 + 10) = 410.
             bill("mar", 115, 15, 0, "2025-03-05T10:00:00.000");
             bill("dec", 230, 30, 0, "2024-12-05T10:00:00.000");
             bill("jan", 345, 45, 0, "2025-01-05T10:00:00.000");
             bill("jan-2", 115, 15, 10, "2025-01-25T10:00:00.000");
         },
         rs(105), rs(710), rs(805), 4, {"2024-12 Dec 2024 3000 20000 1", "2025-01 Jan 2025 6000 41000 2", "2025-03 Mar 2025 1500 10000 1"}},
        {"a bill's month is its local month: late evening in UTC is the next day here", {at(2025, 1, 1), at(2025, 2, 28, 23, 59)},
         [&] {
             // At five hours ahead, 20:00 UTC is 01:00 on 1 February, while 18:59:59 UTC is
             // 23:59:59 on 31 January. The two bills also cover both ways of writing UTC, "Z" and
             // "+00:00".
             bill("utc-feb", 115, 15, 0, "2025-01-31T20:00:00.000Z");
             bill("utc-jan", 115, 15, 0, "2025-01-31T18:59:59.000+00:00");
         },
         rs(30), rs(200), rs(230), 2, {"2025-01 Jan 2025 1500 10000 1", "2025-02 Feb 2025 1500 10000 1"}},
        {"the range's own instants: an end at 00:00 of the last day leaves that day's later bills out", {at(2025, 3, 1), at(2025, 3, 31)},
         [&] {
             // Both ends belong to the range: "first" and "at-end" lie exactly on them and give
             // 115 + 230 = 345. "zoned-after" is 00:00:00.001 local time on the 31st, one
             // millisecond too late, and "before" is one millisecond too early.
             bill("first", 115, 15, 0, "2025-03-01T00:00:00.000");
             bill("at-end", 230, 30, 0, "2025-03-31T00:00:00.000");
             bill("after-end", 345, 45, 0, "2025-03-31T09:00:00.000");
             bill("zoned-after", 460, 60, 0, "2025-03-30T19:00:00.001Z");
             bill("before", 575, 75, 0, "2025-02-28T23:59:59.999");
         },
         rs(45), rs(300), rs(345), 2, {"2025-03 Mar 2025 4500 30000 2"}},
        {"exact paisas", march,
         [&] {
             // Before tax is 10 - 1 + 2 = 11 and 20 - 2 = 18 paisas, 29 together. The fractions
             // are bound as doubles, yet the sums must come out exact.
             bill("p1", 0.10, 0.01, 0.02, "2025-03-02T10:00:00.000");
             bill("p2", 0.20, 0.02, 0, "2025-03-02T11:00:00.000");
         },
         Money::fromPaisas(3), Money::fromPaisas(29), Money::fromPaisas(30), 2, {"2025-03 Mar 2025 3 29 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty table, so its figures depend on its own bills alone.
        db().run("DELETE FROM invoices");
        c.bills();
        const TaxReport r = tax_report_rows::report(db(), kShop, c.range);
        EXPECT_EQ(r.totalTax, c.tax);
        EXPECT_EQ(r.preTaxSales, c.preTax);
        EXPECT_EQ(r.grossSales, c.gross);
        EXPECT_EQ(r.invoiceCount, c.count);
        EXPECT_EQ(lines(r.months), c.months);
        // A limit of -1 means no limit. The list has to hold as many bills as the report counted,
        // so the two reads must agree on which bills belong to the range.
        EXPECT_EQ(tax_report_rows::invoices(db(), kShop, c.range, 0, -1).size(), c.count);
    }
}

TEST_F(TaxReportRowsTest, TheBillsNewestFirstInPagesWithTheirCustomersName)
{
    // Three ways a name can be absent or odd: a customer waiting for its delete gives none, an
    // empty name stays an empty text, and bill 3 refers to a customer with no row. The bill itself
    // is listed in each of them.
    customer("c-ali", "Ali");
    customer("c-gone", "Khalid", "pending_delete");
    customer("c-blank", "");
    bill("1", 1150, 150, 50, "2025-03-01T09:00:00.000", "paid", QStringLiteral("c-ali"));
    bill("2", 575, 75, 0, "2025-03-02T09:00:00.000", "unpaid", QStringLiteral("c-gone"));
    bill("3", 230, 30, 0, "2025-03-03T09:00:00.000", "paid", QStringLiteral("c-nobody"));
    bill("4", 115, 15, 0, "2025-03-04T09:00:00.000");
    // Same instant as bill 4, and expected ahead of it. Such ties need a fixed order, or a bill
    // could show up on two pages or on neither.
    bill("5", -115, -15, 0, "2025-03-04T09:00:00.000", "returned", QStringLiteral("c-blank"));
    // Newest of all but past the end of March, so it would head the list if the range were
    // ignored.
    bill("6", 999, 99, 0, "2025-04-01T09:00:00.000");
    const ReportDateRange march{at(2025, 3, 1), at(2025, 3, 31, 23, 59)};
    const std::vector<std::string> all{
        "INV-5 2025-03-04T09:00:00.000 -10000 -1500 -11500 \"\"",
        "INV-4 2025-03-04T09:00:00.000 10000 1500 11500 none",
        "INV-3 2025-03-03T09:00:00.000 20000 3000 23000 none",
        "INV-2 2025-03-02T09:00:00.000 50000 7500 57500 none",
        "INV-1 2025-03-01T09:00:00.000 105000 15000 115000 \"Ali\"",
    };
    EXPECT_EQ(lines(tax_report_rows::invoices(db(), kShop, march, 0, -1)), all);
    // Pages of two cover the same bills once each, in the same order.
    std::vector<std::string> paged;
    // Offsets 0, 2 and 4 give pages of two, two and one bill.
    for (qint64 offset = 0; offset < 6; offset += 2)
        for (const std::string& line : lines(tax_report_rows::invoices(db(), kShop, march, offset, 2)))
            paged.push_back(line);
    EXPECT_EQ(paged, all);
    // An offset works without a limit too: skipping three leaves INV-2 and INV-1.
    EXPECT_EQ(lines(tax_report_rows::invoices(db(), kShop, march, 3, -1)), std::vector<std::string>(all.begin() + 3, all.end()));
    // An offset equal to the number of bills gives an empty page, which is how a reader going page
    // by page can notice the end.
    EXPECT_TRUE(tax_report_rows::invoices(db(), kShop, march, 5, 10).isEmpty());
    EXPECT_TRUE(tax_report_rows::invoices(db(), QStringLiteral("another-shop"), march, 0, -1).isEmpty());
}

} // namespace
} // namespace tv::tax_report_rows_test
