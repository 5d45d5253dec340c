// Slip QR texts built and read back with a salt of the test's own, and the other forms a cashier
// scans or types at the counter.
#include "features/printer/services/receipt_qr_helper.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

const QString kSalt = QStringLiteral("unit-test-slip-salt");
const QDateTime kBillTime(QDate(2025, 3, 3), QTime(9, 5, 7), Qt::LocalTime);
const QString kSlip = QStringLiteral("TVR1|shop-1|INV-1042|125050|20250303090507|CBBCD226");

ReceiptQrHelper helper()
{
    return ReceiptQrHelper(kSalt);
}

TEST(ReceiptQrTag, IsFnv1aOverTheLowByteOfEachUnit)
{
    EXPECT_EQ(ReceiptQrHelper::sign(""), "811C9DC5");
    EXPECT_EQ(ReceiptQrHelper::sign("a"), "E40C292C");
    EXPECT_EQ(ReceiptQrHelper::sign("foobar"), "BF9CF968");
    EXPECT_EQ(ReceiptQrHelper::sign(QString::fromUtf8("\u0641\u0661")), ReceiptQrHelper::sign("Aa"))
        << "U+0641 and U+0661 contribute only their low bytes 0x41 and 0x61";
}

TEST(ReceiptQrBuild, WritesTheSixFieldsOlderSlipsUse)
{
    struct Row {
        const char* name;
        QString bill;
        QString shop;
        double amount;
        QString expected;
    };
    const Row rows[] = {
        {"a plain bill", "INV-1042", "shop-1", 1250.5, kSlip},
        {"empty ids take their stand-ins; half a paisa rounds away from zero", "", "", 0.125,
         "TVR1|TV-SHOP|INV001|13|20250303090507|57F4D787"},
        {"separators and line breaks leave the fields before signing", "INV-10|42\r\n", " shop-1\n", 1250.5, kSlip},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(helper().buildUniqueQrPayload(row.bill, row.shop, kBillTime, row.amount), row.expected);
    }
    EXPECT_TRUE(helper().buildUniqueQrPayload("INV-1", "s", kBillTime, 0).contains("|0|"));
    EXPECT_TRUE(helper().buildUniqueQrPayload("INV-1", "s", kBillTime, -2.5).contains("|-250|"));
    EXPECT_TRUE(helper().buildUniqueQrPayload("INV-1", "s", kBillTime, 1.005).contains("|101|"))
        << "the amount rounds as it reads, as every amount does";
    EXPECT_TRUE(helper().buildUniqueQrPayload("INV-1", "s", kBillTime, 1e300).isEmpty()) << "no bill holds it: no slip";
    EXPECT_EQ(helper().buildUniqueQrPayload("INV-10|42", "shop-1", kBillTime, Money::fromPaisas(125050)), kSlip);
}

TEST(ReceiptQrBuild, TheSaltDecidesTheTag)
{
    const QString other = ReceiptQrHelper(QStringLiteral("another-build-salt1")).buildUniqueQrPayload("INV-1042", "shop-1", kBillTime, 1250.5);
    EXPECT_NE(other, kSlip);
    const auto read = helper().parseScannedToken(other);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->isSignatureValid) << "a slip of a build with another salt is not ours";
}

TEST(ReceiptQrParse, ASlipReadsBackWithItsFields)
{
    const auto r = helper().parseScannedToken(helper().buildUniqueQrPayload("INV-1042", "shop-1", kBillTime, 1250.5));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->invoiceNumber, "INV-1042");
    EXPECT_EQ(r->shopId, "shop-1");
    EXPECT_DOUBLE_EQ(r->amount.value_or(-1), 1250.5);
    EXPECT_EQ(r->issuedAt, kBillTime);
    EXPECT_TRUE(r->isStructured);
    EXPECT_TRUE(r->isSignatureValid);
    EXPECT_TRUE(r->isGenuineSlipOf("shop-1"));
    EXPECT_FALSE(r->isGenuineSlipOf("shop-2")) << "a genuine slip of another shop";
}

TEST(ReceiptQrParse, EachFormAndEachFault)
{
    struct Row {
        const char* name;
        QString raw;
        std::optional<QString> invoice; // none: no result
        bool structured = false;
        bool valid = true;
    };
    const Row rows[] = {
        {"the slip itself", kSlip, "INV-1042", true, true},
        {"a wedge scanner's trailing line feed", kSlip + "\n", "INV-1042", true, true},
        {"control characters inside and around", "\t" + QString(kSlip).insert(5, QChar(0x01)) + "\r\n", "INV-1042", true, true},
        {"a tag typed in lower case", QString(kSlip).replace("CBBCD226", "cbbcd226"), "INV-1042", true, true},
        {"spaces around the fields", QString(kSlip).replace("|INV-1042|", "| INV-1042 |"), "INV-1042", true, true},
        {"changed amount", QString(kSlip).replace("125050", "125060"), "INV-1042", true, false},
        {"changed bill number", QString(kSlip).replace("INV-1042", "INV-1043"), "INV-1043", true, false},
        {"changed shop", QString(kSlip).replace("shop-1", "shop-2"), "INV-1042", true, false},
        {"changed time", QString(kSlip).replace("090507", "090508"), "INV-1042", true, false},
        {"five fields, even with INV in it", "TVR1|shop-1|INV-1042|125050|CBBCD226", std::nullopt},
        {"seven fields", kSlip + "|extra", std::nullopt},
        {"an amount that is no integer", QString(kSlip).replace("125050", "12.50"), std::nullopt},
        {"an empty bill number", QString(kSlip).replace("INV-1042", " "), std::nullopt},
        {"the magic in another case is no slip", QString(kSlip).replace("TVR1", "tvr1"), std::nullopt},
        {"a verification link", "https://verify.example.pk/check?irn=X&posid=Y&bill=INV-7", "INV-7"},
        {"a link's bill decoded as a query", "https://v.example.pk/?bill=INV%2D7+", "INV-7"},
        {"a link with an empty bill falls through and fails", "https://v.example.pk/?irn=X&bill=", std::nullopt},
        {"a bare number with a hash", "#INV-1042", "INV-1042"},
        {"a bare number keeps its case", "  inv-1042  ", "inv-1042"},
        {"a hash and a space", "# INV_7", "INV_7"},
        {"digits alone", "12345", std::nullopt},
        {"INV alone", "INV", std::nullopt},
        {"a space inside", "INV 1042", std::nullopt},
        {"only control characters", "\r\n\t", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto r = helper().parseScannedToken(row.raw);
        ASSERT_EQ(r.has_value(), row.invoice.has_value());
        if (!r)
            continue;
        EXPECT_EQ(r->invoiceNumber, *row.invoice);
        EXPECT_EQ(r->isStructured, row.structured);
        EXPECT_EQ(r->isSignatureValid, row.valid);
        EXPECT_EQ(r->shopId.has_value(), row.structured);
        EXPECT_EQ(r->amount.has_value(), row.structured);
        if (!row.structured) {
            EXPECT_FALSE(r->isGenuineSlipOf("shop-1")) << "an unsigned form vouches for nothing";
        }
        if (!row.valid) {
            EXPECT_FALSE(r->isGenuineSlipOf("shop-1"));
        }
    }
}

TEST(ReceiptQrParse, TimeStamps)
{
    struct Row {
        const char* name;
        const char* field;
        std::optional<QDateTime> expected;
    };
    const Row rows[] = {
        {"in range", "20250303090507", kBillTime},
        {"month 13 and hour 25 carry over", "20251301250000", QDateTime(QDate(2026, 1, 2), QTime(1, 0), Qt::LocalTime)},
        {"day 32 of January", "20250132000000", QDateTime(QDate(2025, 2, 1), QTime(0, 0), Qt::LocalTime)},
        {"13 digits", "2025030309050", std::nullopt},
        {"letters", "2025O303090507", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReceiptQrHelper::parseTs(row.field), row.expected);
        const auto slip = helper().parseScannedToken(QStringLiteral("TVR1|shop-1|INV-9|100|%1|00000000").arg(row.field));
        ASSERT_TRUE(slip) << "an unreadable time still parses";
        EXPECT_EQ(slip->issuedAt, row.expected);
    }
    EXPECT_EQ(ReceiptQrHelper::formatTs(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5))), "09870102030405");
}

InvoiceModel billOf(const char* business, const char* number, const char* id)
{
    InvoiceModel bill;
    bill.id = QString::fromLatin1(id);
    bill.businessId = QString::fromLatin1(business);
    bill.invoiceNumber = QString::fromLatin1(number);
    return bill;
}

TEST(ReceiptQrMatch, FindsTheBillAScanNames)
{
    const QList<InvoiceModel> bills = {billOf("other-shop", "INV-1042 ", "theirs"), billOf("shop-1", "INV-1042", "ours"),
                                       billOf("shop-1", "INV-7", "seven"), billOf("shop-1", "12345", "plain")};
    const QString defaultShopSlip = helper().buildUniqueQrPayload("INV-1042", "", kBillTime, 10);
    struct Row {
        const char* name;
        QString scanned;
        const char* expectedId; // nullptr: no bill
    };
    const Row rows[] = {
        {"a slip prefers its own shop's bill over an earlier one", kSlip, "ours"},
        {"a tampered slip still finds its bill; the caller reports the tag", QString(kSlip).replace("125050", "1"), "ours"},
        {"the default shop code matches by number alone, first in order", defaultShopSlip, "theirs"},
        {"a typed number ignores case and blanks", "  inv-1042 ", "theirs"},
        {"a leading # is dropped", "#INV-7", "seven"},
        {"a link names its bill", "https://verify.example/q?irn=X&bill=inv-7", "seven"},
        {"text of no accepted form is still tried as a number", " #12345", "plain"},
        {"nothing matches", "INV-9999", nullptr},
        {"blank text matches nothing", "  # ", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto found = helper().findMatchingInvoice(row.scanned, bills);
        if (!row.expectedId) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->id, QString::fromLatin1(row.expectedId));
    }
    const QString foreignSlip = helper().buildUniqueQrPayload("INV-7", "shop-9", kBillTime, 10);
    const auto fallback = helper().findMatchingInvoice(foreignSlip, bills);
    ASSERT_TRUE(fallback) << "a slip of a shop without such a bill falls back to the number";
    EXPECT_EQ(fallback->id, "seven");
}

} // namespace
} // namespace tv
