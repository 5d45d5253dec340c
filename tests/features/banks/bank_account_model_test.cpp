// The bank account record's reading rules and the texts derived from it.
#include "features/banks/models/bank_account_model.h"
#include "features/banks/state/bank_notifier.h"
#include "support/money_printer.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Missing or null-like fields are forgiven, but a value of the wrong JSON kind rejects the whole
// row. An unreadable date is the exception: it reads as no date.
TEST(BankAccountModelTest, ReadsRowsStrictly)
{
    struct Case {
        const char* what;
        const char* json;
        bool ok;
        // The JSON holds rupees and the model compares in paisas, so 1250.5 is expected as 125050
        // and -250 as -25000.
        qint64 balancePaisas;
        bool hasCreatedAt;
        const char* failedKey;
    };
    const Case cases[] = {
        {"full row", R"({"id":"b1","business_id":"biz","bank_name":"HBL","bank_code":"HBL","account_number":"123","account_title":"Ali",
                         "logo_url":"https://x/l.png","cached_balance":1250.5,"created_at":"2026-03-01T10:00:00"})", true, 125050, true, ""},
        {"no balance reads 0, no date reads none", R"({"id":"b1","business_id":"biz","bank_name":"HBL"})", true, 0, false, ""},
        {"whole-number balance", R"({"id":"b1","business_id":"biz","bank_name":"HBL","cached_balance":-250})", true, -25000, false, ""},
        {"unreadable date reads none", R"({"id":"b1","bank_name":"HBL","created_at":"yesterday"})", true, 0, false, ""},
        {"name of the wrong kind", R"({"id":"b1","bank_name":42})", false, 0, false, "bank_name"},
        {"number of the wrong kind", R"({"id":"b1","account_number":1234})", false, 0, false, "account_number"},
        {"balance that is no number", R"({"id":"b1","cached_balance":"lots"})", false, 0, false, "cached_balance"},
        {"balance that is a list", R"({"id":"b1","cached_balance":[1]})", false, 0, false, "cached_balance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto b = BankAccountModel::fromJson(QJsonDocument::fromJson(c.json).object(), &error);
        ASSERT_EQ(b.has_value(), c.ok);
        if (!c.ok) {
            // The error names the offending key, which lets a caller say what was wrong with the
            // row.
            EXPECT_EQ(error, c.failedKey);
            // A rejected row has no model to look into, so the checks below would read an empty
            // optional.
            continue;
        }
        EXPECT_EQ(b->cachedBalance, Money::fromPaisas(c.balancePaisas));
        EXPECT_EQ(b->createdAt.has_value(), c.hasCreatedAt);
    }
    // No key is required, and the error argument may be left out. An absent id stays distinct from
    // an empty one, while idOrEmpty() flattens both to an empty text.
    const auto empty = BankAccountModel::fromJson(QJsonObject{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->id, std::nullopt);
    EXPECT_EQ(empty->bankName, "");
    EXPECT_EQ(empty->idOrEmpty(), "");
}

// Writes a model and reads it back, which must give the same record apart from the creation time.
TEST(BankAccountModelTest, WritesItsEightKeysWithoutTheCreationTime)
{
    BankAccountModel b;
    b.id = "b1";
    b.businessId = "biz";
    b.bankName = "Meezan Bank";
    b.cachedBalance = Money::fromRupees(1000);
    // A time is set on purpose, so its absence from the keys shows that toJson() leaves it out.
    // QJsonObject returns its keys sorted, hence the alphabetical list.
    b.createdAt = QDateTime::currentDateTime();
    const QJsonObject json = b.toJson();
    EXPECT_EQ(json.keys(), (QStringList{"account_number", "account_title", "bank_code", "bank_name", "business_id", "cached_balance", "id", "logo_url"}));
    // An unset logo is written as an explicit null. A missing key would read as undefined, and
    // isNull() would be false for it.
    EXPECT_TRUE(json.value("logo_url").isNull());
    EXPECT_EQ(json.value("cached_balance").toDouble(), 1000.0);
    const auto back = BankAccountModel::fromJson(json);
    ASSERT_TRUE(back);
    // The creation time did not travel, so it is cleared before the two are compared.
    b.createdAt.reset();
    EXPECT_EQ(*back, b);
}

TEST(BankAccountModelTest, DetailsAndCodes)
{
    struct Details {
        const char* title;
        const char* number;
        const char* shown;
    };
    // Both parts are joined by a bullet, one part stands alone without it, and a title of blanks
    // counts as missing.
    const Details details[] = {
        {"Ali Raza", "PK36MEZN0001", "Ali Raza \u2022 PK36MEZN0001"},
        {"Ali Raza", "", "Ali Raza"},
        {"", "0300 1234567", "0300 1234567"},
        {" ", "", "No details"},
    };
    for (const Details& d : details) {
        BankAccountModel b;
        b.accountTitle = QString::fromUtf8(d.title);
        b.accountNumber = QString::fromUtf8(d.number);
        EXPECT_EQ(b.detailsText(), QString::fromUtf8(d.shown)) << d.title << "|" << d.number;
    }

    struct Code {
        const char* name;
        std::optional<QString> old;
        const char* code;
    };
    // A code is the trimmed name's first four characters in capitals, so "  Meezan Bank " gives
    // MEEZ and "ubl" gives UBL. A blank name falls back to the old code, and to BNK when that is
    // absent or null.
    const Code codes[] = {
        {"ubl", std::nullopt, "UBL"},
        {"  Meezan Bank ", std::nullopt, "MEEZ"},
        {"", QStringLiteral("HBL"), "HBL"},
        {"   ", std::nullopt, "BNK"},
        {"", QString(), "BNK"},
    };
    for (const Code& c : codes)
        EXPECT_EQ(BankNotifier::codeFromName(c.name, c.old), c.code) << "'" << c.name << "'";
}

} // namespace
} // namespace tv
