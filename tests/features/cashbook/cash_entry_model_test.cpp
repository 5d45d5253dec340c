// The cash-book record: required keys, dates with or without a time, and the row it writes.
#include "features/cashbook/models/cash_entry_model.h"
#include "support/money_printer.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

namespace tv {
namespace {

// Feeds JSON text to CashEntryModel::fromJson and checks the key it reports on failure, then takes
// one good record through toJson and copyWith. cashJson turns the text into the object the model
// reads; text that does not parse gives an empty object instead of an error.
QJsonObject cashJson(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(CashEntryModelTest, RequiredKeysAndDates)
{
    struct Row {
        const char* json;
        const char* failedKey; // empty: reads
    };
    // Each failing row spoils one key of the first, good row. An amount written as the string "12"
    // is refused like a missing one, and an unknown direction or unreadable date fails under its
    // own key.
    const Row rows[] = {
        {R"({"id":"c1","business_id":"b","direction":"cash_in","amount":12})", ""},
        {R"({"business_id":"b","direction":"cash_in","amount":12})", "id"},
        {R"({"id":"c1","business_id":"b","direction":"cash_in"})", "amount"},
        {R"({"id":"c1","business_id":"b","direction":"cash_in","amount":"12"})", "amount"},
        {R"({"id":"c1","business_id":"b","direction":"sideways","amount":12})", "direction"},
        {R"({"id":"c1","business_id":"b","direction":"cash_out","amount":12,"entry_date":"someday"})", "entry_date"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        QString error;
        const auto e = CashEntryModel::fromJson(cashJson(row.json), &error);
        EXPECT_EQ(e.has_value(), QString(row.failedKey).isEmpty());
        // On success the error stays empty, which compares equal to the empty failedKey.
        EXPECT_EQ(error, row.failedKey);
    }

    const auto day = CashEntryModel::fromJson(cashJson(R"({"id":"c1","business_id":"b","direction":"cash_out","amount":1234.99,)"
                                                    R"("entry_date":"2026-03-04","party_id":"p"})"));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->entryDate, QDateTime(QDate(2026, 3, 4), QTime(0, 0))) << "midnight local time";
    // Money out counts as negative, and 1234.99 is held exactly as 123499 paisas.
    EXPECT_EQ(day->signedAmount(), -Money::fromPaisas(123499));
    const QJsonObject row = day->toJson();
    // The record was read from 6 keys but writes 11: fields without a value, such as the category,
    // are written as null and not left out.
    EXPECT_EQ(row.keys().size(), 11);
    EXPECT_EQ(row.value("entry_date").toString(), "2026-03-04") << "written back as the same date";
    EXPECT_TRUE(row.value("category").isNull());

    // clearParty removes the party "p". The creation time is not among the changes, so it is
    // carried over.
    const CashEntryModel moved = day->copyWith({.direction = CashDirection::cashIn, .amount = Money::fromRupees(5),
                                                .entryDate = day->entryDate, .clearParty = true});
    EXPECT_EQ(moved.partyId, std::nullopt);
    EXPECT_EQ(moved.createdAt, day->createdAt);
}

} // namespace
} // namespace tv
