// The bills of a shift and the refunds they show: which bills belong to a shift (its id, or its
// window for a bill that names none), what each hands back, and the one read that finds them.
#include "features/pos/services/shift_bills.h"

#include "core/offline/offline_database.h"
#include "support/money_printer.h"
#include "support/shift_bill_rows.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Builds shifts and bills in memory and in the offline database, and checks both halves of one
// job: the query that picks a shift's bills and the refund figure worked out from the list it
// returns. The tests share one business id and one closed window, 09:00 to 17:00 on a single day,
// so a bill's time has meaning relative to those two constants. The read tests insert rows, read
// them back through billsShift and compare ids in order, and the first of them also passes the
// result on to the refund calculation.
const QString kShiftBillsShop = QStringLiteral("d0000000-0000-4000-8000-0000000000f1");
const QDateTime kShiftOpenedAt(QDate(2026, 3, 2), QTime(9, 0));
const QDateTime kShiftClosedAt(QDate(2026, 3, 2), QTime(17, 0));

// An open shift is left without closedAt and with the model's default status, so the code under
// test has to take the end of its window from the time it is given. recordedReturns is in whole
// rupees and acts as the floor for the refund figure.
PosShiftModel billsShift(bool closed, qint64 recordedReturns = 0)
{
    PosShiftModel s;
    s.id = "shift-a";
    s.businessId = kShiftBillsShop;
    s.openedAt = kShiftOpenedAt;
    s.returnsTotal = test::rs(recordedReturns);
    if (closed) {
        s.status = PosShiftModel::kClosed;
        s.closedAt = kShiftClosedAt;
    }
    return s;
}

// A missing shiftId and a blank one are separate inputs here, and the cases expect them to be
// treated alike. isReturn marks the bill through returnedFromInvoiceId, independent of the sign of
// total. The id is the same for each bill, so the case that sums 100 and 200 to 300 also shows
// that bills are not merged by id.
InvoiceModel shiftBill(std::optional<QString> shiftId, QDateTime at, qint64 total, bool isReturn = false, QList<InvoiceItemModel> lines = {})
{
    InvoiceModel b;
    b.id = "b";
    b.shiftId = std::move(shiftId);
    b.createdAt = at;
    b.totalAmount = test::rs(total);
    if (isReturn)
        b.returnedFromInvoiceId = "sold-before";
    b.items = std::move(lines);
    return b;
}

// The total is passed apart from quantity and unit, so a line can have a total of 0 and force the
// fallback to quantity times unit price: -2 x 150 must hand back 300.
InvoiceItemModel shiftLine(double quantity, qint64 unit, qint64 total)
{
    InvoiceItemModel l;
    l.quantity = quantity;
    l.unitPrice = test::rs(unit);
    l.totalPrice = test::rs(total);
    return l;
}

TEST(ShiftEffectiveReturns, CountTheRefundsTheShiftsBillsShow)
{
    const QDateTime midday(QDate(2026, 3, 2), QTime(12, 0));
    // Marked by status alone, with no returnedFromInvoiceId, to cover the second way a bill can
    // show that it is a return.
    InvoiceModel returnedByStatus = shiftBill(std::nullopt, midday, 500);
    returnedByStatus.status = InvoiceStatus::returned;
    struct Case {
        const char* name;
        bool closed;
        qint64 recorded;
        QList<InvoiceModel> bills;
        QDateTime now;
        qint64 returns;
    };
    // An hour past closing, so a closed shift whose window ran to now instead of closedAt would
    // use the wrong end.
    const QDateTime late = kShiftClosedAt.addSecs(3600);
    // A return bill counts by its size, so -500 and 500 both give 500. The window includes both
    // ends: 09:00:00 counts and 08:59:59 does not. The result is the larger of the booked returns
    // and what the bills show: 800 booked against 500 shown stays 800, while 200 booked against
    // 500 shown becomes 500.
    const Case cases[] = {
        {"a return bill of the shift", true, 0, {shiftBill("shift-a", midday, -500, true)}, late, 500},
        {"a return without a shift id inside the window", true, 0, {returnedByStatus}, late, 500},
        {"a return without a shift id before the opening", true, 0, {shiftBill(std::nullopt, kShiftOpenedAt.addSecs(-1), 500, true)}, late, 0},
        {"a return of another counter's shift", true, 0, {shiftBill("shift-b", midday, 500, true)}, late, 0},
        {"a blank shift id is none", true, 0, {shiftBill(QString("  "), midday, 500, true)}, late, 500},
        {"both ends of the window count", true, 0, {shiftBill(std::nullopt, kShiftOpenedAt, 100, true), shiftBill(std::nullopt, kShiftClosedAt, 200, true)}, late, 300},
        {"a returned line's total", true, 0, {shiftBill("shift-a", midday, 900, false, {shiftLine(3, 300, 900), shiftLine(-1, 300, -300)})}, late, 300},
        {"a returned line without a total", true, 0, {shiftBill("shift-a", midday, 900, false, {shiftLine(-2, 150, 0)})}, late, 300},
        {"a sold line hands nothing back", true, 0, {shiftBill("shift-a", midday, 900, false, {shiftLine(3, 300, 900)})}, late, 0},
        {"never below the returns booked", true, 800, {shiftBill("shift-a", midday, 500, true)}, late, 800},
        {"above the returns booked", true, 200, {shiftBill("shift-a", midday, 500, true)}, late, 500},
        // An open shift's window runs a minute past now.
        {"open: a bill just after now", false, 0, {shiftBill(std::nullopt, midday.addSecs(30), 500, true)}, midday, 500},
        {"open: a bill two minutes after now", false, 0, {shiftBill(std::nullopt, midday.addSecs(120), 500, true)}, midday, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(computeShiftEffectiveReturns(billsShift(c.closed, c.recorded), c.bills, c.now), test::rs(c.returns));
    }
}

class ShiftBillsReadTest : public test::AppTest {};

TEST_F(ShiftBillsReadTest, OneReadFindsTheShiftsLiveBillsNewestFirst)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const QDateTime midday(QDate(2026, 3, 2), QTime(12, 0));
    using Row = test::ShiftBillRow;
    // The rows are put in out of time order, so the order of the result must come from the read.
    // By time the four expected bills stand at 13:00, 12:00, 11:59 and noon three days earlier.
    const Row rows[] = {
        {.id = "named", .number = "INV-1", .totalRupees = 100, .shiftId = "shift-a", .createdAt = midday},
        // Saved with the shift's id but stamped by a clock that was a day off: still the shift's.
        {.id = "named-off-clock", .number = "INV-2", .totalRupees = 100, .shiftId = "shift-a", .createdAt = midday.addDays(-3)},
        // Stored with blanks around the id: still the shift's, as the bills in memory count it.
        {.id = "named-padded", .number = "INV-8", .totalRupees = 100, .shiftId = " shift-a ", .createdAt = midday.addSecs(-60)},
        {.id = "unnamed-inside", .number = "INV-3", .totalRupees = 100, .createdAt = midday.addSecs(3600),
         .lines = {{"Chai", 1, 100, 100}, {"Chai", -1, 100, -100}}},
        {.id = "unnamed-outside", .number = "INV-4", .totalRupees = 100, .createdAt = kShiftClosedAt.addSecs(60)},
        {.id = "other-shift", .number = "INV-5", .totalRupees = 100, .shiftId = "shift-b", .createdAt = midday},
        {.id = "deleted", .number = "INV-6", .totalRupees = 100, .shiftId = "shift-a", .createdAt = midday, .syncStatus = "pending_delete"},
    };
    for (const Row& r : rows)
        test::putShiftBill(c, kShiftBillsShop, r);
    // It lies inside the window and names no shift, so the business id is the one thing that keeps
    // it out.
    test::putShiftBill(c, "another-business", {.id = "elsewhere", .number = "INV-7", .totalRupees = 100, .createdAt = midday});

    // Now is a day after closing. The unnamed bill of 17:01 would slip in if the window of a
    // closed shift ended at now.
    const QList<InvoiceModel> found = shift_bills::read(c, billsShift(true), kShiftClosedAt.addDays(1));
    QStringList ids;
    for (const InvoiceModel& b : found)
        ids << b.id;
    EXPECT_EQ(ids, QStringList({"unnamed-inside", "named", "named-padded", "named-off-clock"}));
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[0].items.value_or(QList<InvoiceItemModel>()).size(), 2) << "with its lines";
    // The refund comes from the single line of -1 x 100 in the unnamed bill, so the lines must
    // have been loaded with the bills for this to reach 100.
    EXPECT_EQ(computeShiftEffectiveReturns(billsShift(true), found, kShiftClosedAt), test::rs(100));
}

// A shift's bills are found through the two indexes, never by visiting every bill of the
// business: a shop of 200,000 bills prints its Z report without reading them all.
TEST_F(ShiftBillsReadTest, TheReadSearchesTheShiftAndWindowIndexesOnly)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        QStringList plan;
        // EXPLAIN QUERY PLAN returns SQLite's chosen steps without running the select, and the
        // detail column holds their text. The SQL and binds come from the same unit as the read,
        // so a change to the query there shows up in this plan.
        for (const QVariantMap& r : c.query("EXPLAIN QUERY PLAN " + shift_bills::readSql(), shift_bills::readBinds(billsShift(closed), kShiftClosedAt)))
            plan << r.value("detail").toString();
        const QString text = plan.join(" | ");
        // SQLite writes <expr> for an index on an expression. It uses such an index when the query
        // repeats the indexed expression, so the two have to be changed together.
        EXPECT_TRUE(text.contains("USING INDEX idx_invoices_shift (business_id=? AND <expr>=?)")) << text.toStdString();
        EXPECT_TRUE(text.contains("USING INDEX idx_invoices_created (business_id=? AND created_at>? AND created_at<?)")) << text.toStdString();
        // Finding both indexes in the joined text does not rule out a further step that walks a
        // whole table, so the steps are also looked at one by one.
        for (const QString& step : plan)
            EXPECT_FALSE(step.startsWith("SCAN i")) << text.toStdString();
    }
}

// Each bill once, even where a bill would answer both selects' terms.
TEST_F(ShiftBillsReadTest, ABillIsReadOnceAndABlankShiftIdNamesNone)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    const QDateTime midday(QDate(2026, 3, 2), QTime(12, 0));
    test::putShiftBill(c, kShiftBillsShop, {.id = "unnamed", .number = "INV-1", .totalRupees = 100, .createdAt = midday});
    test::putShiftBill(c, kShiftBillsShop, {.id = "blank", .number = "INV-2", .totalRupees = 100, .shiftId = "  ", .createdAt = midday});
    // A day before the window, with a shift id that names none. It must stay out even for the
    // shift whose own id is blank, which it would not if two blank ids were taken as equal.
    test::putShiftBill(c, kShiftBillsShop, {.id = "blank-outside", .number = "INV-3", .totalRupees = 100, .shiftId = "", .createdAt = midday.addDays(-1)});
    test::putShiftBill(c, kShiftBillsShop, {.id = "named", .number = "INV-4", .totalRupees = 100, .shiftId = "shift-a", .createdAt = midday});
    // A shift with a blank id can claim no bill by name, which leaves the time window as the one
    // way in.
    PosShiftModel blankId = billsShift(true);
    blankId.id = "  ";
    struct Case {
        const char* name;
        PosShiftModel shift;
        QStringList ids;
    };
    // The bills in the window share the same noon stamp, so these lists also pin the order of a
    // tie: INV-4, INV-2, INV-1, the reverse of how they were inserted.
    const Case cases[] = {{"the shift's own and the unnamed in its window", billsShift(true), {"named", "blank", "unnamed"}},
                          {"a shift without an id: the unnamed in its window only", blankId, {"blank", "unnamed"}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QStringList ids;
        for (const InvoiceModel& b : shift_bills::read(c, k.shift, kShiftClosedAt))
            ids << b.id;
        EXPECT_EQ(ids, k.ids);
    }
}

} // namespace
} // namespace tv
