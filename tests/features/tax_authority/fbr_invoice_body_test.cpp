// What the authority is sent for a bill and how its answers read, without a network.
#include "features/tax_authority/services/fbr_invoice_body.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrlQuery>

#include <gtest/gtest.h>

namespace tv {
namespace {

namespace fbr_body = fbr_invoice_body;

// The tax rate fits bodySale: 18 % of a net 1000 is the 180 tax in its total of 1180.
FbrSettingsModel bodyProfile()
{
    FbrSettingsModel s = FbrSettingsModel::defaultForBusiness(QStringLiteral("biz-1"));
    s.ntn = QStringLiteral("7249182-4");
    s.posId = QStringLiteral("100482");
    s.taxRate = 18;
    return s;
}

// Two lines whose sums can be checked by hand: 3 x 200 + 5 x 80 = 1000 before tax, and 3 + 5 = 8
// pieces. Line prices exclude tax, the total includes it. Neither item has a product id.
FbrInvoiceRequest bodySale()
{
    FbrInvoiceRequest r;
    r.invoiceId = QStringLiteral("5b1c2f7e-0000-4000-8000-000000000001");
    r.invoiceNumber = QStringLiteral("INV-K7Q2-0042");
    r.totalAmount = Money::fromRupees(1180);
    r.taxAmount = Money::fromRupees(180);
    // The 45 ms make the body pad the fraction to .045 rather than write .45.
    r.createdAt = QDateTime(QDate(2026, 5, 1), QTime(14, 30, 5, 45));
    r.items = {TransactionItem{std::nullopt, QStringLiteral("Sugar"), 3, Money::fromRupees(200)},
               TransactionItem{std::nullopt, QStringLiteral("Chai"), 5, Money::fromRupees(80)}};
    r.paymentMethod = QStringLiteral("Cash");
    return r;
}

TEST(FbrInvoiceBody, PaymentModeCodesFollowTheAuthoritysTable)
{
    // A partial payment and an empty method both fall back to 1, the code of cash, so neither
    // leaves the field without a code.
    const std::pair<const char*, int> cases[] = {
        {"Cash", 1},          {"Debit Card", 2}, {"Credit", 2},        {"Bank Transfer", 3}, {"Cheque", 3},
        {"Online Payment", 4}, {"JazzCash", 4},  {"EasyPaisa", 4},     {"Mobile Wallet", 4}, {"Partial Payment", 1},
        {"", 1},
    };
    for (const auto& [method, code] : cases)
        EXPECT_EQ(fbr_body::paymentModeCode(QString::fromLatin1(method)), code) << method;
}

TEST(FbrInvoiceBody, PosIdMustBeAWholeNumber)
{
    // Blanks around the number are dropped, but a fraction, a negative, zero or letters give no
    // number at all. The last entry has twenty digits and passes the largest qint64,
    // 9223372036854775807; it has to come back empty, not wrapped or clamped.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"100482", 100482}, {" 812 ", 812}, {"", std::nullopt},      {"   ", std::nullopt}, {"POS-1", std::nullopt},
        {"12.5", std::nullopt}, {"-4", std::nullopt}, {"0", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(fbr_body::posIdNumber(QString::fromLatin1(text)), number) << '"' << text << '"';
}

TEST(FbrInvoiceBody, BodyKeepsTheAuthoritysKeysOrderAndSums)
{
    // The raw text is kept beside the parsed object, because parsing loses both the order of the
    // keys and the difference between 8 and 8.0.
    const QByteArray text = fbr_body::requestBody(bodySale(), bodyProfile(), 100482);
    const QJsonObject o = QJsonDocument::fromJson(text).object();
    ASSERT_FALSE(o.isEmpty()) << text.toStdString();

    // Keys in the authority's order, as written (a QJsonObject would sort them).
    const char* order[] = {"InvoiceNumber", "POSID",       "USIN",        "DateTime",    "TotalSaleValue", "TotalTaxCharged",
                           "TotalQuantity", "TotalBillAmount", "PaymentMode", "InvoiceType", "Items"};
    qsizetype at = -1;
    for (const char* key : order) {
        // The quotes and colon make the search match a whole key. A missing key gives -1, which is
        // not greater even than the starting -1, so it fails here just as a key out of order does.
        const qsizetype found = text.indexOf(QByteArray("\"") + key + "\":");
        EXPECT_GT(found, at) << key;
        at = found;
    }
    EXPECT_EQ(o.value("USIN").toString(), QStringLiteral("USIN-5b1c2f7e-0000-4000-8000-000000000001")) << "the bill's own id";
    EXPECT_EQ(o.value("POSID").toInteger(), 100482);
    EXPECT_EQ(o.value("TotalQuantity").toDouble(), 8.0) << "the sum of the quantities, not the count of lines";
    EXPECT_EQ(o.value("TotalSaleValue").toDouble(), 1000.0);
    EXPECT_EQ(o.value("TotalBillAmount").toDouble(), 1180.0);
    EXPECT_EQ(o.value("PaymentMode").toInt(), 1);
    EXPECT_EQ(o.value("DateTime").toString(), QStringLiteral("2026-05-01T14:30:05.045"));
    // Decimals always carry a fraction; whole numbers stay whole.
    EXPECT_TRUE(text.contains("\"TotalQuantity\":8.0,")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"TotalBillAmount\":1180.0,"));
    EXPECT_TRUE(text.contains("\"POSID\":100482,"));
    EXPECT_TRUE(text.contains("\"InvoiceType\":1,"));

    const QJsonArray items = o.value("Items").toArray();
    ASSERT_EQ(items.size(), 2);
    const QJsonObject sugar = items[0].toObject();
    EXPECT_EQ(sugar.value("ItemName").toString(), QStringLiteral("Sugar"));
    // 3 x 200 = 600, 18 % of it is 108, and together they make 708: tax is added on top of the
    // line, not taken out of it.
    EXPECT_EQ(sugar.value("SaleValue").toDouble(), 600.0);
    EXPECT_EQ(sugar.value("TaxCharged").toDouble(), 108.0);
    EXPECT_EQ(sugar.value("TotalAmount").toDouble(), 708.0);
    EXPECT_EQ(sugar.value("PCTCode").toString(), QStringLiteral("99000000"));
    EXPECT_TRUE(text.contains("\"TaxRate\":18.0,"));
    // itemCode gets the name alone, so the code depends on no database id that could differ
    // between counters.
    EXPECT_EQ(sugar.value("ItemCode").toString(), fbr_body::itemCode(QStringLiteral("Sugar"))) << "the same on every PC";
    EXPECT_TRUE(sugar.value("ItemCode").toString().startsWith(QStringLiteral("ITM-")));
    EXPECT_FALSE(text.contains("Bearer")) << "the token never rides in the body";
}

TEST(FbrInvoiceBody, VerificationLinkEncodesEveryValue)
{
    // Values that would break a link made by plain joining: the & would begin a parameter x and
    // the # a fragment. The blanks around the POS id have to be trimmed, while the one inside the
    // NTN has to survive.
    const QString link = fbr_body::verificationLink(QUrl(QStringLiteral("https://verify.example/check")), QStringLiteral("100482&x=1#2"),
                                                QStringLiteral(" 100482 "), QStringLiteral("7249182-4 +"), Money::fromRupees(1180),
                                                QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    EXPECT_TRUE(link.startsWith(QStringLiteral("https://verify.example/check?irn="))) << link.toStdString();
    EXPECT_FALSE(link.contains(u'#')) << "a # would cut the link short";
    EXPECT_FALSE(link.contains(u' '));
    // The query is split while still encoded; decoded first, the & inside the irn would look like
    // a separator and x=1 would become a parameter of its own.
    const QUrlQuery q(QUrl(link).query(QUrl::FullyEncoded));
    EXPECT_EQ(q.queryItemValue("irn", QUrl::FullyDecoded), QStringLiteral("100482&x=1#2"));
    EXPECT_EQ(q.queryItemValue("posid", QUrl::FullyDecoded), QStringLiteral("100482"));
    EXPECT_EQ(q.queryItemValue("ntn", QUrl::FullyDecoded), QStringLiteral("7249182-4 +"));
    EXPECT_EQ(q.queryItemValue("amount", QUrl::FullyDecoded), QStringLiteral("1180.00"));
    EXPECT_EQ(q.queryItemValue("date", QUrl::FullyDecoded), QStringLiteral("20260501"));
    EXPECT_FALSE(q.hasQueryItem("x"));
}

TEST(FbrInvoiceBody, OnlyAProperAcceptanceAccepts)
{
    using Kind = fbr_body::Answer::Kind;
    // An acceptance takes a 200 or 201, the code 100 (as text or number in Code, or in Response)
    // and a usable invoice number. A readable answer short of that is a rejection with the wording
    // it offers, while a 503 or a body that is no JSON object is unreadable and so not taken for
    // the authority's verdict. The 401 is a rejection only at this level: the submission queue
    // keeps such a bill waiting.
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        Kind kind;
        QString wording; // the number when accepted, else the message
    };
    const Case cases[] = {
        {"accepted", 200, R"({"InvoiceNumber":"100482FBR1","Code":"100","Response":"Fiscal Invoice Number generated successfully."})",
         Kind::accepted, "100482FBR1"},
        {"accepted as created", 201, R"({"InvoiceNumber":"100482FBR2","Code":100})", Kind::accepted, "100482FBR2"},
        {"code in Response", 200, R"({"InvoiceNumber":"100482FBR3","Response":"100"})", Kind::accepted, "100482FBR3"},
        {"number not available", 200, R"({"InvoiceNumber":"Not Available","Code":"100","Response":"Invalid POSID"})", Kind::rejected,
         "Invalid POSID"},
        {"no number", 200, R"({"Code":"100","Message":"No invoice made"})", Kind::rejected, "No invoice made"},
        {"unauthorised", 401, R"({"Message":"Authorization has been denied for this request."})", Kind::rejected,
         "Authorization has been denied for this request."},
        {"other code, no words", 200, R"({"Code":"0401","InvoiceNumber":"X"})", Kind::rejected, "FBR Live Authorization: Code 0401"},
        {"empty body", 200, "", Kind::unreadable, {}},
        {"html page", 200, "<html>gateway</html>", Kind::unreadable, {}},
        {"array", 200, "[]", Kind::unreadable, {}},
        {"server failed", 503, R"({"Message":"Service Unavailable"})", Kind::unreadable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fbr_body::Answer a = fbr_body::readAnswer(c.status, c.body);
        EXPECT_EQ(a.kind, c.kind);
        // An unreadable answer has no wording to compare.
        if (c.kind == Kind::accepted) {
            EXPECT_EQ(a.invoiceNumber, c.wording);
        } else if (c.kind == Kind::rejected) {
            EXPECT_EQ(a.message, c.wording);
        }
    }
}

} // namespace
} // namespace tv
