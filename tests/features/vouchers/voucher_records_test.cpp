// The voucher records' row form: defaults for what a row lacks, the strict reading of amounts,
// dates and flags, and the stock direction of item lines.
#include "features/vouchers/models/voucher_model.h"
#include "support/fake_clock.h"
#include "support/money_printer.h"

#include <QtCore/QJsonArray>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks how voucher headers, item lines, entries and audit rows turn into JSON rows with toMap()
// and back with fromMap(), without a database. A key that is missing takes a default, while a
// value of the wrong kind can make fromMap() return nothing and name the key through its error
// pointer. The clock is fixed because a missing or empty voucher date is read as the current time.
// The last tests cover the direction in which item lines move stock and how a stock adjustment's
// total follows from it.
class VoucherRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setInstance(&clock); }
    void TearDown() override { Clock::setInstance(nullptr); }
    test::FakeClock clock{QDateTime(QDate(2025, 12, 10), QTime(9, 30))};
};

// Picks values that a careless round trip would lose: type, status and payment method differ from
// the defaults a bare row gets, the voucher date has milliseconds, and the amounts do not fall on
// whole rupees.
VoucherModel fullVoucher()
{
    VoucherModel v;
    v.id = "v1";
    v.businessId = "biz";
    v.voucherNumber = "SV-202512-K7Q2-0001";
    v.voucherType = VoucherType::salesReturn;
    v.voucherDate = QDateTime(QDate(2025, 12, 1), QTime(14, 5, 9, 120));
    v.status = "draft";
    v.partyType = "customer";
    v.partyId = "c1";
    v.partyName = "Ali";
    v.accountId = "hbl";
    v.paymentMethod = "bank_transfer";
    v.narration = "Returned";
    v.subtotal = Money::fromPaisas(120050);
    v.discount = Money::fromPaisas(50);
    v.taxAmount = Money::fromPaisas(1);
    // The amounts agree with each other: 120050 - 50 + 1 = 120001 paisas, and 33333 paid plus
    // 86668 remaining gives the same total.
    v.totalAmount = Money::fromPaisas(120001);
    v.paidAmount = Money::fromPaisas(33333);
    v.remainingBalance = Money::fromPaisas(86668);
    v.cancelledAt = QDateTime(QDate(2025, 12, 2), QTime(8, 0));
    v.isReversed = true;
    v.isPos = true;
    v.createdAt = QDateTime(QDate(2025, 12, 1), QTime(14, 6));
    // The one stamp given in UTC; the other dates are local. The row must keep that difference, so
    // this one is written with a trailing Z and the voucher date without.
    v.updatedAt = QDateTime(QDate(2025, 12, 2), QTime(3, 0), Qt::UTC);
    return v;
}

TEST_F(VoucherRecordsTest, AHeaderSurvivesItsRowExactly)
{
    const VoucherModel v = fullVoucher();
    const QJsonObject row = v.toMap();
    // Equal counts together with the loop below mean that the row holds exactly the declared
    // columns, with none missing and none extra.
    EXPECT_EQ(QStringList(row.keys()).size(), VoucherModel::columns().size());
    for (const QString& column : VoucherModel::columns())
        EXPECT_TRUE(row.contains(column)) << column.toStdString();
    EXPECT_EQ(row.value("voucher_type").toString(), "salesReturn");
    EXPECT_EQ(row.value("voucher_date").toString(), "2025-12-01T14:05:09.120");
    EXPECT_EQ(row.value("is_reversed").toInt(), 1);
    // Rows carry rupees as a number while Money counts paisas, so 120001 paisas are written as
    // 1200.01.
    EXPECT_EQ(row.value("total_amount").toDouble(), 1200.01);
    EXPECT_EQ(row.value("updated_at").toString(), "2025-12-02T03:00:00.000Z") << "a change stamp any device reads alike";

    const std::optional<VoucherModel> back = VoucherModel::fromMap(row);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
}

TEST_F(VoucherRecordsTest, AHeaderRowThatLacksFieldsReadsWithTheirDefaults)
{
    // The whole number 250 is read as rupees, just as a fractional amount would be.
    const std::optional<VoucherModel> v = VoucherModel::fromMap(QJsonObject{{"id", "v1"}, {"total_amount", 250}});
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isApproved());
    EXPECT_FALSE(v->updatedAt) << "a row of an older app has no change stamp";
    EXPECT_EQ(v->paymentMethod, "cash");
    EXPECT_EQ(v->voucherType, VoucherType::receipt);
    EXPECT_EQ(v->voucherDate, clock.now().toLocalTime()) << "a missing date is the time of reading";
    EXPECT_FALSE(v->cancelledAt);
    EXPECT_FALSE(v->partyId);
    EXPECT_EQ(v->totalAmount, test::rs(250));

    const QJsonObject never = VoucherModel{}.toMap();
    // A key that is absent from a QJsonObject reads as undefined, not null, so this also proves
    // that the column is written with an explicit null.
    EXPECT_TRUE(never.value("cancelled_at").isNull());
    EXPECT_EQ(never.value("is_reversed").toInt(), 0);
}

TEST_F(VoucherRecordsTest, ValuesReadByTheirKind)
{
    // Each row sets only the keys under test and leaves the rest to their defaults. The check is a
    // std::function because one of the lambdas captures the fixture to reach its clock.
    struct Case {
        const char* what;
        QJsonObject row;
        std::function<void(const VoucherModel&)> check;
    };
    // A flag counts as set for the number 1 or for true, but not for the text "1". A voucher date
    // that is empty falls back to the time of reading, whereas an unreadable cancellation date
    // stays unset, so bad text cannot make a voucher look cancelled. In the last case 100.005
    // rupees is half a paisa above 10000 and is expected to round up to 10001.
    const Case cases[] = {
        {"snake-case type is not a stored name", {{"voucher_type", "sales_return"}},
         [](const VoucherModel& v) { EXPECT_EQ(v.voucherType, VoucherType::receipt); }},
        {"reversed as 1", {{"is_reversed", 1}}, [](const VoucherModel& v) { EXPECT_TRUE(v.isReversed); }},
        {"reversed as true", {{"is_reversed", true}}, [](const VoucherModel& v) { EXPECT_TRUE(v.isReversed); }},
        {"reversed as 0", {{"is_reversed", 0}}, [](const VoucherModel& v) { EXPECT_FALSE(v.isReversed); }},
        {"reversed as text", {{"is_reversed", "1"}}, [](const VoucherModel& v) { EXPECT_FALSE(v.isReversed); }},
        {"reversed null", {{"is_reversed", QJsonValue::Null}}, [](const VoucherModel& v) { EXPECT_FALSE(v.isReversed); }},
        {"date without time", {{"voucher_date", "2025-03-01"}},
         [](const VoucherModel& v) { EXPECT_EQ(v.voucherDate, QDateTime(QDate(2025, 3, 1), QTime(0, 0))); }},
        {"empty date", {{"voucher_date", ""}}, [this](const VoucherModel& v) { EXPECT_EQ(v.voucherDate, clock.now().toLocalTime()); }},
        {"unreadable cancellation stays none", {{"cancelled_at", "yesterday"}}, [](const VoucherModel& v) { EXPECT_FALSE(v.cancelledAt); }},
        {"number under a text key", {{"voucher_number", 42}, {"party_id", 7}}, [](const VoucherModel& v) {
             // Numbers are accepted under text keys and turned into their digits; the reverse,
             // text under an amount key, is refused.
             EXPECT_EQ(v.voucherNumber, "42");
             EXPECT_EQ(v.partyId, QString("7"));
         }},
        {"capital status counts", {{"status", "APPROVED"}}, [](const VoucherModel& v) {
             // The status test ignores case, but the stored spelling is not normalised.
             EXPECT_TRUE(v.isApproved());
             EXPECT_EQ(v.status, "APPROVED") << "kept as written";
         }},
        {"unknown status is none of the three", {{"status", "posted"}}, [](const VoucherModel& v) {
             EXPECT_FALSE(v.isApproved() || v.isDraft() || v.isCancelled());
         }},
        {"amount rounds to the paisa", {{"total_amount", 100.005}}, [](const VoucherModel& v) { EXPECT_EQ(v.totalAmount, Money::fromPaisas(10001)); }},
    };
    for (const Case& c : cases) {
        // Adds the case's description to a failure message, since all cases share the same
        // assertions.
        SCOPED_TRACE(c.what);
        const std::optional<VoucherModel> v = VoucherModel::fromMap(c.row);
        // Ends the whole test, so the cases after an unreadable row are not run.
        ASSERT_TRUE(v);
        c.check(*v);
    }
}

// The texts used here would all parse as numbers, which shows that the JSON kind decides and not
// the content. Each failure reports the key that could not be read.
TEST_F(VoucherRecordsTest, AnAmountStoredAsTextFailsTheRead)
{
    QString error;
    EXPECT_FALSE(VoucherModel::fromMap(QJsonObject{{"total_amount", "500"}}, {}, {}, {}, &error));
    EXPECT_EQ(error, "total_amount");
    EXPECT_FALSE(VoucherItemModel::fromMap(QJsonObject{{"quantity", "2"}}, &error));
    EXPECT_EQ(error, "quantity");
    EXPECT_FALSE(VoucherEntryModel::fromMap(QJsonObject{{"debit", "10"}}, &error));
    EXPECT_EQ(error, "debit");
    // An array has no text form to fall back on, so even a text key refuses it. The error pointer
    // is left out here.
    EXPECT_FALSE(VoucherModel::fromMap(QJsonObject{{"narration", QJsonArray{1}}}));
}

TEST_F(VoucherRecordsTest, LinesAndAuditRowsReadWithTheirDefaults)
{
    const std::optional<VoucherItemModel> item = VoucherItemModel::fromMap(QJsonObject{{"product_name", "Chai"}});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->quantity, 1.0);
    EXPECT_EQ(item->unit, "pcs");
    // The fixed sizes in this test pin the number of columns in each row form, so adding or
    // removing a column means changing them as well.
    EXPECT_EQ(item->toMap().size(), 14);

    const std::optional<VoucherEntryModel> entry = VoucherEntryModel::fromMap(QJsonObject{{"account_id", "cash_in_hand"}, {"credit", 12.5}});
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->accountType, VoucherAccountType::asset);
    // 12.5 rupees become 1250 paisas.
    EXPECT_EQ(entry->credit, Money::fromPaisas(1250));
    EXPECT_EQ(entry->toMap().size(), 10);
    // fromMap() returns an optional, so a read that failed would compare unequal to the filled
    // entry and be caught here too.
    EXPECT_EQ(VoucherEntryModel::fromMap(entry->toMap()), entry);

    const std::optional<VoucherAuditModel> audit = VoucherAuditModel::fromMap(QJsonObject{{"id", "a1"}});
    ASSERT_TRUE(audit);
    EXPECT_EQ(audit->action, "created");
    EXPECT_EQ(audit->toMap().size(), 8);
}

// The total is given as a positive amount; the direction comes from the voucher type and the
// adjustment, not from the amount's sign.
VoucherItemModel line(qint64 rupees, std::optional<QString> adjustment)
{
    VoucherItemModel l;
    l.productName = "Chai";
    l.totalAmount = Money::fromRupees(rupees);
    l.adjustmentType = std::move(adjustment);
    return l;
}

TEST_F(VoucherRecordsTest, ItemLinesMoveStockByTypeAndAdjustment)
{
    // For a stock adjustment only the exact text "excess" adds stock. Any other text here,
    // "Excess" with a capital included, and no text at all take stock away. The adjustment has no
    // say for other types, so a journal marked "excess" still moves nothing.
    const struct {
        VoucherType type;
        std::optional<QString> adjustment;
        int sign;
    } cases[] = {
        {VoucherType::purchase, {}, 1},
        {VoucherType::salesReturn, {}, 1},
        {VoucherType::sales, {}, -1},
        {VoucherType::purchaseReturn, {}, -1},
        {VoucherType::stockAdjustment, QString("excess"), 1},
        {VoucherType::stockAdjustment, QString("shortage"), -1},
        {VoucherType::stockAdjustment, QString("damaged"), -1},
        {VoucherType::stockAdjustment, QString("Excess"), -1},
        {VoucherType::stockAdjustment, std::nullopt, -1},
        {VoucherType::receipt, {}, 0},
        {VoucherType::journal, QString("excess"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(line(10, c.adjustment).stockSign(c.type), c.sign)
            << voucher_type::name(c.type).toStdString() << " " << c.adjustment.value_or("none").toStdString();
}

TEST_F(VoucherRecordsTest, AStockAdjustmentBooksItsLinesSignedSum)
{
    VoucherModel v;
    v.voucherType = VoucherType::stockAdjustment;
    v.totalAmount = test::rs(1800);
    // The header says +1800, but the single shortage line has the sign -1, so the booked total is
    // -1800.
    v.items = {line(1800, QString("shortage"))};
    EXPECT_EQ(v.bookedTotal(), test::rs(-1800)) << "a shortage lowers inventory whatever sign the total was written with";
    // Lines are signed one by one and then added: +500 for the excess and -200 for the damage give
    // 300. The header's total is still 1800 and plays no part.
    v.items = {line(500, QString("excess")), line(200, QString("damaged"))};
    EXPECT_EQ(v.bookedTotal(), test::rs(300));
    v.items.clear();
    v.totalAmount = test::rs(-250);
    EXPECT_EQ(v.bookedTotal(), test::rs(-250)) << "without lines the total stands";
    // A sales line has the stock sign -1, yet the booked total stays +1000, so the signed sum
    // applies to stock adjustments and not to a sale.
    v.voucherType = VoucherType::sales;
    v.totalAmount = test::rs(1000);
    v.items = {line(1000, {})};
    EXPECT_EQ(v.bookedTotal(), test::rs(1000));
}

} // namespace
} // namespace tv
