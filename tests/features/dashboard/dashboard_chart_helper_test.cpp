// The home's sales chart: its buckets and labels, which records count and which are left out as
// the copies of others, where a date falls (by its local date, at the edges of days, weeks,
// months and years), and the axis top.
#include "features/dashboard/services/dashboard_chart_helper.h"

#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/models/transaction_model.h"
#include "features/pos/models/invoice_model.h"
#include "features/dashboard/dashboard_fixed_zone.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv::dashboard_chart_test {
namespace {

using test::rs;

// Takes paisas, a hundred to the rupee, for the amounts rs() can't write in whole rupees:
// paisas(99920) is Rs 999.20.
Money paisas(qint64 p)
{
    return Money::fromPaisas(p);
}

// The parts are read in the process's local zone, so the moment they name depends on the zone the
// fixture sets. The default of 10:00 keeps a date well away from midnight, so a test that isn't
// about edges can't slip into the next bucket.
QDateTime local(int y, int m, int d, int h = 10, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::LocalTime);
}

InvoiceModel bill(Money amount, QDateTime at, InvoiceStatus status = InvoiceStatus::paid, std::optional<QString> returnedFrom = {},
                  QString number = {})
{
    InvoiceModel b;
    // With no number the id is made from the amount, rs(300) giving "bill-30000", while the
    // invoice number stays empty. Two unnumbered bills of one amount therefore share an id; give
    // them numbers where a test must tell them apart.
    b.id = number.isEmpty() ? QStringLiteral("bill-%1").arg(amount.paisas()) : number;
    b.invoiceNumber = number;
    b.totalAmount = amount;
    b.status = status;
    b.returnedFromInvoiceId = returnedFrom;
    b.createdAt = at;
    return b;
}

TransactionModel entry(QString id, TransactionSubType sub, Money amount, QDateTime at, std::optional<QString> notes = {},
                       std::optional<QString> description = {})
{
    TransactionModel t;
    t.id = std::move(id);
    t.subType = sub;
    // The type is derived from the sub-type, so a test can't build an entry whose two kinds
    // disagree.
    t.type = typeOf(sub);
    t.amount = amount;
    t.transactionDate = at;
    t.notes = std::move(notes);
    t.description = std::move(description);
    return t;
}

// Takes its entry by value and hands back the changed copy, so it can wrap entry() inside a list.
TransactionModel openingBalance(TransactionModel t)
{
    t.isOpeningBalance = true;
    return t;
}

TransactionModel supplierEntry(TransactionModel t)
{
    t.supplierId = QStringLiteral("s1");
    return t;
}

// The category has no default because the chart goes by it: a caller must name one, or pass {} to
// say the entry has none.
CashEntryModel cash(QString id, CashDirection dir, Money amount, QDateTime at, std::optional<QString> category,
                    std::optional<QString> description = {})
{
    CashEntryModel c;
    c.id = std::move(id);
    c.direction = dir;
    c.amount = amount;
    c.entryDate = at;
    c.category = std::move(category);
    c.description = std::move(description);
    return c;
}

// Members are built in the order they are declared, so the zone must stay above now: now is a
// local time and has to be made once the zone is set. In "PKT-5" the sign follows the POSIX form,
// where minus means ahead of UTC.
class DashboardChartTest : public ::testing::Test {
protected:
    // Every local date of these tests is read at UTC+5, as in Pakistan.
    test::DashboardFixedZone zone{"PKT-5"};
    // A Thursday afternoon in December.
    const QDateTime now = local(2026, 12, 17, 15, 0);

    // Asks for the chart with this fixture's defaults: no ledger, no cash book, the current month,
    // seen from now. No locale is passed, so the labels come out in the default English.
    DashboardChartSeries series(const QList<InvoiceModel>& bills, const QList<TransactionModel>& ledger = {},
                                const QList<CashEntryModel>& cashBook = {}, const QString& period = DashboardChartHelper::kThisMonth,
                                const QDateTime& at = {})
    {
        // A default-made QDateTime is invalid, which is how a caller that gives no moment is
        // recognised.
        return DashboardChartHelper::computeSalesOverviewSeries(bills, ledger, cashBook, period, at.isValid() ? at : now);
    }
};

// The labels name their days and months in the language the figures were asked in; the digits stay Latin.
TEST_F(DashboardChartTest, TheLabelsFollowTheLanguage)
{
    struct Case {
        AppLocale locale;
        QString period;
        QString first, last;
    };
    // Roman is English by language code with a country code of its own, and its months are
    // expected in English, "Dec", not in Urdu script.
    const AppLocale urdu{"ur", ""}, roman{"en", "ROMAN"};
    const Case cases[] = {
        {urdu, DashboardChartHelper::kThisMonth, u"1-5 دسمبر"_qs, u"26-31 دسمبر"_qs},
        {urdu, DashboardChartHelper::kLast7Days, u"11 دسمبر"_qs, u"17 دسمبر"_qs},
        {urdu, DashboardChartHelper::kThisYear, u"جنوری"_qs, u"دسمبر"_qs},
        {roman, DashboardChartHelper::kLast7Days, "11 Dec", "17 Dec"},
        {AppLocale{}, DashboardChartHelper::kThisYear, "Jan", "Dec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.locale.languageCode + c.locale.countryCode + ' ' + c.period).toStdString());
        // Calls the helper directly because series() has no way to pass a locale. The record lists
        // can stay empty, since labels come from the period and the moment alone.
        const QStringList labels = DashboardChartHelper::computeSalesOverviewSeries({}, {}, {}, c.period, now, c.locale).labels;
        // Stops the test here on an empty list, on which first() and last() must not be called.
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_EQ(labels.first(), c.first);
        EXPECT_EQ(labels.last(), c.last);
    }
}

TEST_F(DashboardChartTest, EmptyListsGiveEveryLabelAtZero)
{
    struct Case {
        const char* name;
        QString period;
        QDateTime at;
        QStringList labels;
    };
    const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A period the helper doesn't know falls back to the month. The month's last label ends on its
    // real last day, so 2027 gives 26-28 Feb and the leap year 2028 gives 26-29 Feb. Seven days
    // count today as the last: 3 January less six days starts at 28 December.
    const Case cases[] = {
        {"this month", "This Month", now, {"1-5 Dec", "6-10 Dec", "11-15 Dec", "16-20 Dec", "21-25 Dec", "26-31 Dec"}},
        {"any other text", "Next Week", now, {"1-5 Dec", "6-10 Dec", "11-15 Dec", "16-20 Dec", "21-25 Dec", "26-31 Dec"}},
        {"february", "This Month", local(2027, 2, 10), {"1-5 Feb", "6-10 Feb", "11-15 Feb", "16-20 Feb", "21-25 Feb", "26-28 Feb"}},
        {"leap february", "This Month", local(2028, 2, 29), {"1-5 Feb", "6-10 Feb", "11-15 Feb", "16-20 Feb", "21-25 Feb", "26-29 Feb"}},
        {"last 7 days", "Last 7 Days", now, {"11 Dec", "12 Dec", "13 Dec", "14 Dec", "15 Dec", "16 Dec", "17 Dec"}},
        {"last 7 days over a new year", "Last 7 Days", local(2027, 1, 3), {"28 Dec", "29 Dec", "30 Dec", "31 Dec", "1 Jan", "2 Jan", "3 Jan"}},
        {"this year", "This Year", now, months},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DashboardChartSeries s = series({}, {}, {}, c.period, c.at);
        EXPECT_EQ(s.labels, c.labels);
        EXPECT_EQ(s.amounts, QList<Money>(c.labels.size(), Money()));
        EXPECT_EQ(s.total, Money());
        // With nothing sold there is no largest bucket to scale from, so the axis takes a fixed
        // top of 100 instead of collapsing to zero height.
        EXPECT_EQ(s.maxY, 100);
        ASSERT_EQ(s.spots().size(), c.labels.size());
        // A spot's x is its bucket's index counted from 0, so six labels end at x = 5 and twelve
        // at x = 11.
        EXPECT_EQ(s.spots().last(), QPointF(c.labels.size() - 1, 0));
    }
}

TEST_F(DashboardChartTest, TheMonthAddsUpAsCountedByHand)
{
    // Returns are subtracted by size whatever their sign: 300 is stored positive and -2000
    // negative, and both lower their bucket. The link alone makes a return, as the -2000 bill has
    // the status paid.
    const QList<InvoiceModel> bills{
        bill(rs(1000), local(2026, 12, 2), InvoiceStatus::paid, {}, "INV-1"),
        // A return of part of it in the same bucket, stored with either sign.
        bill(rs(300), local(2026, 12, 3), InvoiceStatus::returned, QStringLiteral("INV-1")),
        bill(rs(500), local(2026, 12, 7), InvoiceStatus::unpaid, {}, "INV-2"),
        bill(rs(400), local(2026, 12, 12), InvoiceStatus::partial, {}, "INV-3"),
        // A return of an earlier sale, in a later bucket: that bucket shows 0, the sale stays.
        bill(rs(-2000), local(2026, 12, 13), InvoiceStatus::paid, QStringLiteral("INV-0")),
        // A returned bill that names no bill adds nothing.
        bill(rs(800), local(2026, 12, 17), InvoiceStatus::returned, {}, "INV-4"),
        // A blank link is no link.
        bill(rs(30), local(2026, 12, 18), InvoiceStatus::paid, QStringLiteral("  "), "INV-5"),
    };
    // Of these entries only "credit" adds to the chart. Words that point to a POS sale or a bill
    // mark an entry as a copy, in any letter case, and they are looked for in the description as
    // well as in the notes.
    const QList<TransactionModel> ledger{
        entry("credit", TransactionSubType::creditEntry, rs(250), local(2026, 12, 16), "Goods on credit"),
        entry("pos", TransactionSubType::creditEntry, rs(999), local(2026, 12, 16), "POS Sale to Ali"),
        entry("pos-credit", TransactionSubType::creditEntry, rs(999), local(2026, 12, 16), "pos credit sale"),
        entry("inv", TransactionSubType::creditEntry, rs(111), local(2026, 12, 16), "Goods of inv-1001"),
        entry("bill", TransactionSubType::creditEntry, rs(111), local(2026, 12, 16), "BILL #12"),
        entry("described", TransactionSubType::creditEntry, rs(111), local(2026, 12, 16), {}, "Pos Sale"),
        entry("got", TransactionSubType::paymentReceived, rs(5000), local(2026, 12, 16)),
        // A party's opening balance was owed before the books began.
        openingBalance(entry("opening", TransactionSubType::creditEntry, rs(4444), local(2026, 12, 16), "Opening Balance")),
        // Goods got from a supplier are bought, not sold.
        supplierEntry(entry("bought", TransactionSubType::creditEntry, rs(777), local(2026, 12, 16), "Rice")),
        entry("gave", TransactionSubType::paymentGiven, rs(70), local(2026, 12, 16)),
    };
    // Counted here are c1, c2, c3, c8, c9 and the entry with the empty id. The copy "got" is known
    // by its id alone, as its amount and date differ from the ledger's. In c4 the word refund
    // outweighs "Cash sale", and in c5 to c7 the description outweighs the category Sales.
    const QList<CashEntryModel> cashBook{
        cash("c1", CashDirection::cashIn, rs(150), local(2026, 12, 21), "Sales"),
        cash("c2", CashDirection::cashIn, rs(50), local(2026, 12, 22), "  sales "),
        cash("c3", CashDirection::cashIn, rs(5), local(2026, 12, 22), "SALE"),
        // The cash-book copy of a ledger entry, whatever the entry's kind, is that entry's.
        cash("got", CashDirection::cashIn, rs(700), local(2026, 12, 22), "Sales"),
        cash("c4", CashDirection::cashIn, rs(90), local(2026, 12, 22), "Other", "Cash sale, then a cash refund"),
        cash("c5", CashDirection::cashIn, rs(90), local(2026, 12, 22), "Sales", "Installment received"),
        cash("c6", CashDirection::cashIn, rs(90), local(2026, 12, 22), "Sales", "Payment received for INV-2"),
        cash("c7", CashDirection::cashIn, rs(90), local(2026, 12, 22), "Sales", "Moved from cash book"),
        cash("c8", CashDirection::cashIn, rs(25), local(2026, 12, 27), "Other", "Tea [Category:Sales]"),
        cash("c9", CashDirection::cashIn, rs(20), local(2026, 12, 28), {}, "Evening cash sale"),
        cash("c10", CashDirection::cashOut, rs(60), local(2026, 12, 22), "Sales"),
        cash("c11", CashDirection::cashIn, rs(40), local(2026, 12, 22), "Payment Received"),
        // An empty id is no ledger id.
        cash("", CashDirection::cashIn, rs(1), local(2026, 12, 29), "Sales"),
    };
    // Now is the 17th, yet entries dated up to the 29th are expected to count: the month is taken
    // whole, not up to today.
    const DashboardChartSeries s = series(bills, ledger, cashBook);
    const QList<Money> expected{rs(1000 - 300), rs(500), Money(), rs(250 + 30), rs(150 + 50 + 5), rs(25 + 20 + 1)};
    EXPECT_EQ(s.amounts, expected);
    // The total adds the buckets as shown, after the third was raised from 400 - 2000 = -1600 to
    // 0. That gives 1731, where a plain net of the records would give 131.
    EXPECT_EQ(s.total, rs(700 + 500 + 280 + 205 + 46));
    // The largest bucket is 700, and 700 x 1.25 = 875.
    EXPECT_EQ(s.maxY, 875);
    // Spots carry rupees, not paisas: the second bucket is 500, not 50000.
    EXPECT_EQ(s.spots()[1], QPointF(1, 500));
}

// The status comes through fromJson here because that is where stored text in varying letter case
// becomes the enum. The date lies inside the month, so a zero total can only come from the status.
TEST_F(DashboardChartTest, AReturnedStatusInAnyLetterCaseAddsNothing)
{
    for (const char* status : {"returned", "RETURNED", "Returned"}) {
        SCOPED_TRACE(status);
        const std::optional<InvoiceModel> b =
            InvoiceModel::fromJson({{"id", "b"}, {"total_amount", 100}, {"status", status}, {"created_at", "2026-12-02T10:00:00"}});
        ASSERT_TRUE(b);
        EXPECT_EQ(series({*b}).total, Money());
    }
}

TEST_F(DashboardChartTest, ADateFallsIntoTheBucketWhoseEdgesHoldIt)
{
    struct Case {
        const char* name;
        QString period;
        QDateTime at;
        int bucket; // -1: in none
    };
    // The cases come in pairs one millisecond apart on either side of an edge. To check a month
    // row by hand, take (day - 1) / 5 in whole numbers, at most 5: the 25th gives 4, the 26th
    // gives 5, and the 31st gives 6, held at 5.
    const Case cases[] = {
        {"today's last moment", "Last 7 Days", local(2026, 12, 17, 23, 59, 59, 999), 6},
        {"tomorrow's first", "Last 7 Days", local(2026, 12, 18, 0, 0), -1},
        {"today's first", "Last 7 Days", local(2026, 12, 17, 0, 0), 6},
        {"yesterday's last", "Last 7 Days", local(2026, 12, 16, 23, 59, 59, 999), 5},
        {"first day's first", "Last 7 Days", local(2026, 12, 11, 0, 0), 0},
        {"the day before the first", "Last 7 Days", local(2026, 12, 10, 23, 59, 59, 999), -1},
        {"5th's last", "This Month", local(2026, 12, 5, 23, 59, 59, 999), 0},
        {"6th's first", "This Month", local(2026, 12, 6, 0, 0), 1},
        {"25th's last", "This Month", local(2026, 12, 25, 23, 59, 59, 999), 4},
        {"26th's first", "This Month", local(2026, 12, 26, 0, 0), 5},
        {"later this month", "This Month", local(2026, 12, 31, 23, 59, 59, 999), 5},
        {"next month", "This Month", local(2027, 1, 1, 0, 0), -1},
        {"last month", "This Month", local(2026, 11, 30, 23, 59, 59, 999), -1},
        {"january's last", "This Year", local(2026, 1, 31, 23, 59, 59, 999), 0},
        {"february's first", "This Year", local(2026, 2, 1, 0, 0), 1},
        {"later this year", "This Year", local(2026, 12, 31, 23, 59, 59, 999), 11},
        {"next year", "This Year", local(2027, 1, 1, 0, 0), -1},
        {"last year", "This Year", local(2025, 12, 31, 23, 59, 59, 999), -1},
    };
    // The UTC form is what catches a bucket chosen by the stored date: midnight starting the 18th
    // here is 19:00 on the 17th in UTC, which would wrongly count as today.
    for (const Case& c : cases) {
        // The same moment with a local date and with a UTC one lands alike.
        for (const QDateTime& at : {c.at, c.at.toUTC()}) {
            SCOPED_TRACE(std::string(c.name) + (at.timeSpec() == Qt::UTC ? " (UTC)" : " (local)"));
            const DashboardChartSeries s = series({bill(rs(100), at)}, {}, {}, c.period);
            // Sized from the labels so that one check serves 6, 7 and 12 buckets. Comparing the
            // whole list also shows that the amount landed nowhere else.
            QList<Money> expected(s.labels.size(), Money());
            if (c.bucket >= 0)
                expected[c.bucket] = rs(100);
            EXPECT_EQ(s.amounts, expected);
            EXPECT_EQ(s.total, c.bucket >= 0 ? rs(100) : Money());
        }
    }
}

TEST_F(DashboardChartTest, AUtcDateLateInTheEveningCountsOnTheNextLocalDay)
{
    // 20:00 UTC on the 5th is 01:00 on the 6th here.
    const std::optional<InvoiceModel> stored =
        InvoiceModel::fromJson({{"id", "b"}, {"total_amount", 100}, {"created_at", "2026-12-05T20:00:00Z"}});
    ASSERT_TRUE(stored);
    // 19:30 UTC is 00:30 on the 6th here, and the cash entry below, at 19:00 UTC, falls exactly on
    // that day's first moment. Bills, ledger and cash book are thus each tried with a UTC date.
    const std::optional<TransactionModel> credit = TransactionModel::fromJson(
        {{"id", "t"}, {"amount", 40}, {"type", "credit"}, {"sub_type", "credit_entry"}, {"transaction_date", "2026-12-05T19:30:00+00:00"}});
    ASSERT_TRUE(credit);
    const QList<CashEntryModel> cashBook{
        cash("c", CashDirection::cashIn, rs(7), QDateTime(QDate(2026, 12, 5), QTime(19, 0), Qt::OffsetFromUTC, 0), "Sales")};
    // Shortly before midnight here, still the 5th.
    const InvoiceModel early = bill(rs(3), QDateTime(QDate(2026, 12, 5), QTime(18, 59, 59, 999), Qt::UTC));

    const DashboardChartSeries month = series({*stored, early}, {*credit}, cashBook);
    EXPECT_EQ(month.amounts[0], rs(3));
    // The bill of 100, the credit entry of 40 and the cash of 7 all move to the 6th, the first day
    // of the second bucket.
    EXPECT_EQ(month.amounts[1], rs(147));

    // The same shift in the seven-day view: 20:00 UTC on the 16th is 01:00 on the 17th, which is
    // today.
    const DashboardChartSeries week = series({bill(rs(100), QDateTime(QDate(2026, 12, 16), QTime(20, 0), Qt::UTC))}, {}, {},
                                             DashboardChartHelper::kLast7Days);
    EXPECT_EQ(week.amounts.last(), rs(100));
    EXPECT_EQ(week.labels.last(), "17 Dec");
}

TEST_F(DashboardChartTest, TheAxisTopIsAQuarterAboveTheLargestBucket)
{
    struct Case {
        Money largest;
        double top;
    };
    // The top is the largest bucket times 1.25, rounded up to a whole rupee: 0.50 gives 0.625 and
    // so 1. Rs 999.20 gives exactly 1249 and must not be pushed on to 1250. Zero takes the fixed
    // top of 100.
    const Case cases[] = {{paisas(99920), 1249}, {paisas(50), 1}, {rs(1000), 1250}, {paisas(1), 1}, {rs(4), 5}, {Money(), 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.largest));
        QList<InvoiceModel> bills{bill(c.largest, local(2026, 12, 2))};
        // A smaller bucket beside it changes nothing.
        if (c.largest.isPositive())
            bills << bill(paisas(1), local(2026, 12, 7));
        EXPECT_EQ(series(bills).maxY, c.top);
    }
}

TEST_F(DashboardChartTest, ASaleTodayFillsTheLastOfSevenDays)
{
    const DashboardChartSeries s = series({bill(rs(1000), local(2026, 12, 17, 9, 30))}, {}, {}, DashboardChartHelper::kLast7Days);
    EXPECT_EQ(s.amounts, (QList<Money>{Money(), Money(), Money(), Money(), Money(), Money(), rs(1000)}));
    EXPECT_EQ(s.labels.last(), "17 Dec");
    EXPECT_EQ(s.total, rs(1000));
    EXPECT_EQ(s.maxY, 1250);
}

// The rows a bill's sale writes beside the bill name the bill: they are the bill's, and count
// once, as the bill. The same words under a number no listed bill has are a sale of their own
// (a sales voucher typed in the voucher book).
TEST_F(DashboardChartTest, TheRowsABillsSaleWroteCountOnceAsTheBill)
{
    // One moment for all the records, so totals differ only by which rows count, not by where
    // their dates fall.
    const QDateTime at = local(2026, 12, 2);
    const InvoiceModel sold = bill(rs(150), at, InvoiceStatus::paid, {}, "A-17");
    const InvoiceModel owed = bill(rs(400), at, InvoiceStatus::unpaid, {}, "B-9");
    // Its id matches no ledger entry, so only the text can tie it to its bill: "SV-" followed by
    // the bill's number, A-17.
    const CashEntryModel cashTaken =
        cash("cash-sale", CashDirection::cashIn, rs(150), at, "Sales", QStringLiteral("Sales Invoice Cash Received: SV-A-17"));
    const TransactionModel owedEntry = entry("party", TransactionSubType::creditEntry, rs(400), at,
                                            QStringLiteral("Sale Invoice: SV-B-9 - Sales Invoice B-9 (Credit)"));
    // Here the bill is named by its bare number, without "SV-".
    const TransactionModel markedUnpaid =
        entry("unpaid", TransactionSubType::creditEntry, rs(150), at, QStringLiteral("Invoice A-17 marked unpaid"));
    const CashEntryModel restoredCash =
        cash("cash-sale-2", CashDirection::cashIn, rs(150), at, "Sales", QStringLiteral("Sales Invoice Cash Received: SV-A-17-R1"));
    // A restore mark is "-R" followed by digits. "-Rx" is not one, so the text names a bill
    // A-17-Rx, which isn't listed, and the row counts beside the bill: 150 + 150 = 300.
    const CashEntryModel notRestored =
        cash("cash-sale-3", CashDirection::cashIn, rs(150), at, "Sales", QStringLiteral("Sales Invoice Cash Received: SV-A-17-Rx"));
    // For a bill numbered INV-K7Q2-0042 the voucher carries "SV-" in place of "INV-", so both
    // forms must lead to the same bill. The mark R12 shows that it may have more than one digit.
    const CashEntryModel restoredInv =
        cash("cash-sale-4", CashDirection::cashIn, rs(90), at, "Sales", QStringLiteral("Sales Invoice Cash Received: SV-K7Q2-0042-R12"));
    struct Case {
        const char* name;
        QList<InvoiceModel> bills;
        QList<TransactionModel> ledger;
        QList<CashEntryModel> cashBook;
        Money total;
    };
    // The number must match whole: A-1 is only the beginning of A-17, so the cash is a sale of its
    // own and 10 + 150 = 160. With no bills listed, the ledger and cash rows count themselves, 400
    // + 150 = 550.
    const Case cases[] = {
        {"cash sale", {sold}, {}, {cashTaken}, rs(150)},
        {"credit sale", {owed}, {owedEntry}, {}, rs(400)},
        {"bill marked unpaid", {sold}, {markedUnpaid}, {}, rs(150)},
        {"all at once", {sold, owed}, {owedEntry, markedUnpaid}, {cashTaken}, rs(550)},
        {"no such bill listed", {}, {owedEntry}, {cashTaken}, rs(550)},
        {"another bill's number", {bill(rs(10), at, InvoiceStatus::paid, {}, "A-1")}, {}, {cashTaken}, rs(160)},
        // A bill put back from the recycle bin books its sale again under "SV-…-R1".
        {"restored bill", {sold}, {}, {restoredCash}, rs(150)},
        {"INV- bill restored", {bill(rs(90), at, InvoiceStatus::paid, {}, "INV-K7Q2-0042")}, {}, {restoredInv}, rs(90)},
        {"not a restore mark", {sold}, {}, {notRestored}, rs(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(series(c.bills, c.ledger, c.cashBook).total, c.total);
    }
}

} // namespace
} // namespace tv::dashboard_chart_test
