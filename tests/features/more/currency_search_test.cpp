// The currency sheet's search over the built-in list: code, name, label or symbol, in any
// letter case, in list order.
#include "features/more/models/currency_search.h"
#include "l10n/currency_info.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

QStringList codesFor(const QString& query)
{
    QStringList codes;
    for (int i : CurrencySearch::matches(query))
        codes << CurrencyInfo::all().at(i).code();
    return codes;
}

TEST(CurrencySearchTest, QueriesKeepTheEntriesThatHoldThemInListOrder)
{
    struct Row {
        const char* query;
        QStringList codes;
    };
    const Row rows[] = {
        {"rupee", {"PKR", "INR", "LKR", "NPR", "MUR", "SCR"}},
        {"usd", {"USD"}},
        {"  EuR ", {"EUR"}},
        {"kr", {"PKR", "KRW", "LKR", "SEK", "NOK", "DKK", "ISK", "UAH"}},
        {"xyz", {}},
        {"د.إ", {"AED"}}, // through its label only
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.query);
        EXPECT_EQ(codesFor(QString::fromUtf8(row.query)), row.codes);
    }
}

TEST(CurrencySearchTest, ABlankQueryKeepsAllAndTheDollarSignItsThirtyFour)
{
    EXPECT_EQ(CurrencySearch::matches("").size(), 151);
    EXPECT_EQ(CurrencySearch::matches("   ").size(), 151);
    const QStringList dollars = codesFor("$");
    EXPECT_EQ(dollars.size(), 34);
    EXPECT_EQ(dollars.mid(0, 3), (QStringList{"USD", "CAD", "AUD"}));
}

} // namespace
} // namespace tv
