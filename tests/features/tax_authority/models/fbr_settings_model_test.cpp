// The tax-authority profile's reading and writing rules: each field read on its own, the
// criteria as text or object, the stable id, a stored form without the token, and what a link
// lacks before it can report.
#include "features/tax_authority/models/fbr_settings_model.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

// A bad value costs only its own field. The rows marked "the rest still reads" pair one unusable
// value with a good one, so a reader that gave up on the whole object at the first wrong type
// would fail here.
TEST(FbrSettingsModelTest, EachFieldReadsOnItsOwn)
{
    // Three criteria are true and two are false, so a reader that sets all five flags alike fails
    // the object row, which checks each of them.
    const QJsonObject criteriaTrue{{"mall_location", true}, {"retail_area_1000", false}, {"chain_store", true},
                                   {"card_terminal", false}, {"electricity_bill", true}};
    // The same criteria as compact JSON text. A stored profile may carry them as a nested object
    // or as a string, and both must give the same flags.
    const QString criteriaText = QString::fromUtf8(QJsonDocument(criteriaTrue).toJson(QJsonDocument::Compact));
    struct Row {
        const char* what;
        QJsonObject json;
        // Each row brings its own lambda, and std::function gives these different types one common
        // field. It returns true when the rule holds.
        std::function<bool(const FbrSettingsModel&)> holds;
    };
    // Flags follow two rules. At the top level true and the number 1 both count, while 2 and the
    // text "1" read as false. Inside the criteria only a real JSON true counts, so mall_location 1
    // stays false. The tax rate takes numbers alone: 17 gives 17.0, but the text "17" leaves the
    // default 18. Comparing with == is sound here because small whole numbers are exact in a
    // double.
    const Row rows[] = {
        {"a flag stored as 1 is true", {{"is_enabled", 1}}, [](const auto& s) { return s.isEnabled; }},
        {"a flag stored as true is true", {{"sandbox_tested", true}}, [](const auto& s) { return s.sandboxTested; }},
        {"a flag stored as 2 is false", {{"is_production_authorized", 2}}, [](const auto& s) { return !s.isProductionAuthorized; }},
        {"a flag stored as text is false", {{"is_tier1_retailer", "1"}}, [](const auto& s) { return !s.isTier1Retailer; }},
        {"a criterion stored as 1 is false", {{"eligibility_criteria", R"({"mall_location":1,"chain_store":true})"}},
         [](const auto& s) { return !s.mallLocation && s.chainStore; }},
        {"criteria as an object read as their text", {{"eligibility_criteria", criteriaTrue}},
         [](const auto& s) { return s.mallLocation && s.chainStore && s.electricityBillExceeded && !s.retailArea1000SqFt && !s.cardTerminalAvailable; }},
        {"criteria as text", {{"eligibility_criteria", criteriaText}},
         [](const auto& s) { return s.mallLocation && s.chainStore && s.electricityBillExceeded && !s.cardTerminalAvailable; }},
        {"undecodable criteria are all false, the rest still reads", {{"eligibility_criteria", "{mall"}, {"ntn", "7249182-4"}},
         [](const auto& s) { return !s.mallLocation && !s.chainStore && s.ntn == "7249182-4"; }},
        {"a missing tax rate is 18", {{"ntn", "1"}}, [](const auto& s) { return s.taxRate == 18.0; }},
        {"a whole tax rate is the same double", {{"tax_rate", 17}}, [](const auto& s) { return s.taxRate == 17.0; }},
        {"a text tax rate keeps 18, the rest still reads", {{"tax_rate", "17"}, {"pos_id", "123456"}, {"is_enabled", 1}},
         [](const auto& s) { return s.taxRate == 18.0 && s.posId == "123456" && s.isEnabled; }},
        {"a number NTN keeps its default, the rest still reads", {{"ntn", 7249182}, {"environment", "production"}},
         [](const auto& s) { return s.ntn.isEmpty() && s.isProduction(); }},
        {"a null category is Retailer", {{"business_category", QJsonValue::Null}}, [](const auto& s) { return s.businessCategory == "Retailer"; }},
        {"a missing integrator is the default label", {},
         [](const auto& s) { return s.selectedIntegrator == "Talvoro Direct REZ Intermediary" && s.defaultInvoiceMode == "normal"; }},
        {"a missing id is fbr_ and the business", {{"business_id", "shop-1"}}, [](const auto& s) { return s.id == "fbr_shop-1"; }},
        {"a bad test stamp is none", {{"sandbox_tested_at", "yesterday"}}, [](const auto& s) { return !s.sandboxTestedAt; }},
        {"a test stamp that is no text is none, the rest still reads", {{"sandbox_tested_at", 12345}, {"strn", "32-77"}},
         [](const auto& s) { return !s.sandboxTestedAt && s.strn == "32-77"; }},
        {"a test stamp reads", {{"sandbox_tested_at", "2026-03-01T10:15:00.000"}},
         [](const auto& s) { return s.sandboxTestedAt && *s.sandboxTestedAt == QDateTime(QDate(2026, 3, 1), QTime(10, 15)); }},
        {"a bad update stamp is the time of reading", {{"updated_at", "soon"}}, [](const auto& s) { return s.updatedAt.isValid(); }},
        {"an older row's plain token is read", {{"auth_token", "legacy-token"}}, [](const auto& s) { return s.authToken == "legacy-token"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the trace
        // above names the row that broke.
        EXPECT_TRUE(row.holds(FbrSettingsModel::fromJson(row.json)));
    }
}

// The two questions are not opposites: "staging" and the empty text answer false to both. Code
// that takes "not sandbox" to mean production would go wrong on such a value.
TEST(FbrSettingsModelTest, TheEnvironmentComparesWithoutCase)
{
    struct Case {
        const char* environment;
        bool sandbox, production;
    };
    const Case cases[] = {{"sandbox", true, false}, {"SANDBOX", true, false}, {"Production", false, true},
                          {"production", false, true}, {"staging", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const FbrSettingsModel s = FbrSettingsModel::fromJson({{"environment", c.environment}});
        EXPECT_EQ(s.isSandbox(), c.sandbox);
        EXPECT_EQ(s.isProduction(), c.production);
    }
}

// The backend row and every counter's local row of a business meet under this id, so it may not
// change between runs or machines.
TEST(FbrSettingsModelTest, ANewProfileHasTheStableIdOfItsBusiness)
{
    const QString shop = QStringLiteral("f0000000-0000-4000-8000-0000000000f1");
    const FbrSettingsModel d = FbrSettingsModel::defaultForBusiness(shop);
    // The literal pins the derivation itself. Comparing two calls, as the next line does, would
    // also pass with a hash seeded anew for each process. A changed derivation would give an
    // existing business a second id, and its rows would no longer meet. The fallback in fromJson
    // is different: it puts the business id unchanged behind "fbr_", as in fbr_shop-1.
    EXPECT_EQ(d.id, "fbr_1104339110392342674");
    EXPECT_EQ(FbrSettingsModel::defaultForBusiness(shop).id, d.id);
    // One more character in the business id must already lead to another profile id.
    EXPECT_NE(FbrSettingsModel::defaultForBusiness(shop + "2").id, d.id);
    EXPECT_EQ(d.businessId, shop);
    EXPECT_FALSE(d.isEnabled);
    EXPECT_EQ(d.defaultInvoiceMode, "normal");
    EXPECT_EQ(d.businessCategory, "Retailer");
    EXPECT_EQ(d.environment, "sandbox");
    EXPECT_EQ(d.taxRate, 18.0);
    EXPECT_TRUE(d.updatedAt.isValid());
}

TEST(FbrSettingsModelTest, TheStoredFormHoldsEveryKeyButTheToken)
{
    FbrSettingsModel s = FbrSettingsModel::defaultForBusiness("shop-1");
    s.isEnabled = true;
    s.ntn = "7249182-4";
    s.posId = "123456";
    // Set so that its absence from the stored form can be proved; an empty token would make the
    // search below meaningless.
    s.authToken = "secret-token-1";
    s.mallLocation = true;
    s.cardTerminalAvailable = true;
    s.sandboxTestedAt = QDateTime(QDate(2026, 3, 1), QTime(10, 15));
    s.taxRate = 17.5;
    const QJsonObject json = s.toJson();
    // QJsonObject returns its keys sorted, hence the alphabetical list. The comparison is exact,
    // so a key added to or dropped from toJson has to be changed here too.
    EXPECT_EQ(json.keys(), (QStringList{"business_category", "business_id", "default_invoice_mode", "eligibility_criteria", "environment",
                                        "id", "is_enabled", "is_production_authorized", "is_tier1_retailer", "ntn", "pos_id",
                                        "sandbox_tested", "sandbox_tested_at", "selected_integrator", "strn", "tax_rate", "updated_at"}));
    // Searching the whole serialised text finds the token under any key, even inside the criteria
    // string, where the key list would not show it.
    EXPECT_FALSE(QJsonDocument(json).toJson().contains("secret-token-1"));
    // The criteria are stored as a string with a fixed key order that is not alphabetical.
    // Serialising a QJsonObject would put card_terminal first and fail this comparison.
    EXPECT_EQ(json.value("eligibility_criteria").toString(),
              R"({"mall_location":true,"retail_area_1000":false,"chain_store":false,"card_terminal":true,"electricity_bill":false})");
    EXPECT_EQ(json.value("is_enabled"), QJsonValue(true));
    EXPECT_EQ(json.value("sandbox_tested_at").toString(), "2026-03-01T10:15:00.000");
    // A profile never tested still writes the key, with null as its value. For an absent key
    // value() gives undefined, and isNull() would be false.
    EXPECT_TRUE(FbrSettingsModel::defaultForBusiness("shop-1").toJson().value("sandbox_tested_at").isNull());

    const FbrSettingsModel back = FbrSettingsModel::fromJson(json);
    // Comparing the two stored forms covers every stored field at once, including the milliseconds
    // of updated_at. The token is no part of that form, so it needs its own check.
    EXPECT_EQ(back.toJson(), json);
    EXPECT_TRUE(back.authToken.isEmpty());
}

TEST(FbrSettingsModelTest, WhatTheLinkLacksAndWhoReports)
{
    using Gaps = QList<FbrSetupGap>;
    // Builds an enabled profile, so the three arguments alone decide the gaps of a row. The switch
    // is turned off separately, in one case.
    const auto profile = [](const char* ntn, const char* posId, const char* token) {
        FbrSettingsModel p = FbrSettingsModel::defaultForBusiness(QStringLiteral("shop"));
        p.isEnabled = true;
        p.ntn = QString::fromLatin1(ntn);
        p.posId = QString::fromLatin1(posId);
        p.authToken = QString::fromLatin1(token);
        return p;
    };
    // This counter holds no token, but the shared profile says a sandbox test has passed. That
    // closes the token gap and completes the link, yet reportsFromHere stays false because sending
    // from this counter needs the token itself.
    FbrSettingsModel tested = profile("7249182-4", "100482", "");
    tested.sandboxTested = true;
    FbrSettingsModel authorised = profile("7249182-4", "100482", "");
    authorised.isProductionAuthorized = true;
    // Nothing is missing here, and still the link is not complete: isLinkComplete also needs the
    // profile to be enabled. An empty gap list alone is therefore no permission to report.
    FbrSettingsModel off = profile("7249182-4", "100482", "bearer");
    off.isEnabled = false;
    struct Case {
        const char* what;
        FbrSettingsModel profile;
        // The order counts as well: NTN, POS id, token. An NTN passes with seven digits, with or
        // without a dash and a further digit, while 724-918 has only six and is a gap. A POS id
        // may have blanks around it but must be a positive whole number, so 0, -5 and 10048x are
        // gaps. A token made of blanks counts as missing.
        Gaps gaps;
        bool complete, fromHere;
    } cases[] = {
        {"nothing", profile("", "", ""), {FbrSetupGap::ntn, FbrSetupGap::posId, FbrSetupGap::token}, false, false},
        {"NTN only", profile("7249182-4", "", ""), {FbrSetupGap::posId, FbrSetupGap::token}, false, false},
        {"NTN and POS id", profile("7249182-4", "100482", ""), {FbrSetupGap::token}, false, false},
        {"all three", profile("7249182-4", "100482", "bearer"), {}, true, true},
        {"seven digits without a dash", profile("7249182", "100482", "bearer"), {}, true, true},
        {"six digits", profile("724-918", "100482", "bearer"), {FbrSetupGap::ntn}, false, false},
        {"a POS id in blanks", profile("7249182-4", " 100482 ", "bearer"), {}, true, true},
        {"a POS id with a letter", profile("7249182-4", "10048x", "bearer"), {FbrSetupGap::posId}, false, false},
        {"a POS id of 0", profile("7249182-4", "0", "bearer"), {FbrSetupGap::posId}, false, false},
        {"a negative POS id", profile("7249182-4", "-5", "bearer"), {FbrSetupGap::posId}, false, false},
        {"a token of blanks", profile("7249182-4", "100482", "  "), {FbrSetupGap::token}, false, false},
        {"a test passed on another counter", tested, {}, true, false},
        {"production authorised on another counter", authorised, {}, true, false},
        {"switched off", off, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.profile.setupGaps(), c.gaps);
        EXPECT_EQ(c.profile.isLinkComplete(), c.complete);
        EXPECT_EQ(c.profile.reportsFromHere(), c.fromHere);
    }
}

} // namespace
} // namespace tv
