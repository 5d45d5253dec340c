// What the recycle bin sheet shows of the bin: which items each section, query and period lets
// through, how a stored title reads on its card, and the badge of each section.
#include "features/recycle_bin/models/recycle_bin_display.h"
#include "features/recycle_bin/models/recycle_bin_filter.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Runs the rules behind the recycle bin sheet on hand-built items, without starting the app or
// loading a bin. The helper here fills in only the fields a case cares about, and idsOf reduces a
// result to its ids, so one comparison checks both which items pass and in what order. Section,
// query and period go through a RecycleBinFilter, which is handed the list and the current time,
// so period edges can be placed to the second. Titles and badges are checked as tables of stored
// input and shown text, and the table loops set a trace so that a failing row can be told from its
// neighbours.
RecycleBinItem binItem(const char* id, const char* type, const char* category, const char* title = "", const char* amount = "",
                       QDateTime deletedAt = {})
{
    RecycleBinItem item;
    item.id = QString::fromUtf8(id);
    item.entityType = QString::fromUtf8(type);
    item.moduleCategory = QString::fromUtf8(category);
    item.title = QString::fromUtf8(title);
    // Decoding as UTF-8 matters here: the amount lines hold a "•", which is not ASCII, and one
    // query searches for it.
    item.amountOrDetails = QString::fromUtf8(amount);
    // Left out, this is a null QDateTime. The section tests can do without a time because
    // inSection and countInSection take no clock.
    item.deletedAt = deletedAt;
    return item;
}

QStringList idsOf(const QList<RecycleBinItem>& items)
{
    QStringList ids;
    for (const RecycleBinItem& item : items)
        ids << item.id;
    return ids;
}

TEST(RecycleBinFilter, EachSectionTakesItsOwnSectionOrItsKindsOfRecord)
{
    using S = RecycleBinSection;
    // A row names the sections that must take the item. The product stored under "misc" must be in
    // stock and out of party, bills and cashExpense; an empty list means none of the four takes
    // it.
    const struct {
        const char* type;
        const char* category;
        QList<S> sections; // besides all
    } rows[] = {
        {"customer", "party", {S::party}},
        {"supplier", "party", {S::party}},
        {"transaction", "party", {S::party}},
        {"product", "stock", {S::stock}},
        {"invoice", "bills", {S::bills}},
        {"cash_entry", "cash_expense", {S::cashExpense}},
        {"expense", "cash_expense", {S::cashExpense}},
        // Staff has no chip of its own: only all shows it.
        {"staff", "staff", {}},
        // The kind of record places an item whose stored section is another one.
        {"product", "misc", {S::stock}},
        {"supplier", "", {S::party}},
        // The stored section places a kind of record no section names.
        {"payment", "cash_expense", {S::cashExpense}},
        {"item", "cash_expense", {S::cashExpense}},
        {"voucher", "accounts", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " in " + r.category);
        const RecycleBinItem item = binItem("del_1", r.type, r.category);
        EXPECT_TRUE(inSection(item, S::all));
        // Comparing with contains() checks refusals as well as matches, so an item that turns up
        // in one section too many fails too. The cast gives the message a number to print.
        for (const S s : {S::party, S::stock, S::bills, S::cashExpense})
            EXPECT_EQ(inSection(item, s), r.sections.contains(s)) << "section " << int(s);
    }
}

TEST(RecycleBinFilter, ChipCountsCoverTheWholeBin)
{
    // Three expenses and one product: all gives 4, cashExpense 3, stock 1, and a section without
    // items 0 rather than an error.
    const QList<RecycleBinItem> bin{binItem("e1", "expense", "cash_expense"), binItem("e2", "expense", "cash_expense"),
                                    binItem("e3", "expense", "cash_expense"), binItem("p1", "product", "stock")};
    EXPECT_EQ(countInSection(bin, RecycleBinSection::all), 4);
    EXPECT_EQ(countInSection(bin, RecycleBinSection::cashExpense), 3);
    EXPECT_EQ(countInSection(bin, RecycleBinSection::stock), 1);
    EXPECT_EQ(countInSection(bin, RecycleBinSection::party), 0);
    EXPECT_EQ(countInSection(bin, RecycleBinSection::bills), 0);
    EXPECT_EQ(countInSection({}, RecycleBinSection::all), 0);
}

TEST(RecycleBinFilter, TheQueryIsTrimmedAnyCaseAndLooksAtTitleAmountAndKind)
{
    test::FakeClock clock;
    // The three items share one time and the filter keeps its default period, so only the query
    // can tell them apart.
    const QDateTime now = clock.now();
    const QList<RecycleBinItem> bin{
        binItem("cash", "cash_entry", "cash_expense", "Cash Book: Rent", "Rs 500 • CASH IN", now),
        binItem("soap", "product", "stock", "Inventory: Lux Soap", "Stock: 12 pcs • Rs 90", now),
        binItem("ali", "supplier", "party", "Supplier: Ali Traders", "Phone: 0300 1234567", now),
    };
    // "  RS 500 " is trimmed and matches "Rs 500 • CASH IN" but not the soap's "Rs 90". " • "
    // shrinks to the bare bullet, which the cash and soap amounts have and Ali's phone line lacks.
    // A query of spaces trims to nothing and lets the whole bin through.
    const struct {
        const char* query;
        QStringList shown;
    } rows[] = {
        {"", {"cash", "soap", "ali"}},
        {"   ", {"cash", "soap", "ali"}},
        {"  RS 500 ", {"cash"}},
        {"lux", {"soap"}},
        {"cash in", {"cash"}},
        {"PRODUCT", {"soap"}},   // the kind of record
        {"0300", {"ali"}},       // the amount line holds the details
        {" • ", {"cash", "soap"}},
        {"Khalid", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.query);
        RecycleBinFilter filter;
        filter.query = QString::fromUtf8(r.query);
        EXPECT_EQ(idsOf(filter.filterItems(bin, now)), r.shown);
    }
}

TEST(RecycleBinFilter, SectionThenQueryKeepTheBinsOrder)
{
    test::FakeClock clock;
    const QDateTime now = clock.now();
    // The middle item also contains "tea", so only the section can remove it. All three have the
    // same time, so the expected order can come only from the list passed in.
    const QList<RecycleBinItem> bin{binItem("new", "expense", "cash_expense", "Expense: Tea", "Rs 50", now),
                                    binItem("mid", "product", "stock", "Inventory: Tea Pack", "Rs 400", now),
                                    binItem("old", "expense", "cash_expense", "Expense: Tea", "Rs 70", now)};
    RecycleBinFilter filter;
    filter.query = QStringLiteral("tea");
    filter.section = RecycleBinSection::cashExpense;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(idsOf(filter.filterItems(bin, now)), (QStringList{"new", "old"}));
}

TEST(RecycleBinFilter, PeriodsCountFromLocalMidnightAndFromNow)
{
    using P = RecycleBinPeriod;
    test::FakeClock clock;
    const QDateTime now = clock.now();
    // Built from the local date, since "today" starts at local midnight and not at midnight UTC.
    const QDateTime midnight(now.toLocalTime().date(), QTime(0, 0));
    const QDate today = midnight.date();
    // The items sit on both sides of the limits: a minute before midnight, exactly seven days, and
    // one second more. The half second in 23:59:59.500 catches a custom range that ends its last
    // day at 23:59:59. They are not sorted by time, and the results must keep this order.
    const QList<RecycleBinItem> bin{
        binItem("midnight", "expense", "cash_expense", "", "", midnight),
        binItem("lateYesterday", "expense", "cash_expense", "", "", midnight.addSecs(-60)),
        binItem("sevenDays", "expense", "cash_expense", "", "", now.addSecs(-7 * 86400)),
        binItem("overSeven", "expense", "cash_expense", "", "", now.addSecs(-7 * 86400 - 1)),
        binItem("thirtyDays", "expense", "cash_expense", "", "", now.addSecs(-30 * 86400)),
        binItem("threeDaysAgoLate", "expense", "cash_expense", "", "", QDateTime(today.addDays(-3), QTime(23, 59, 59, 500))),
        binItem("twoDaysAgo", "expense", "cash_expense", "", "", QDateTime(today.addDays(-2), QTime(0, 0))),
    };
    // The day counts run back from now, so exactly 7 * 86400 seconds is still in and one second
    // more is out. Custom ranges include both their days, so a range from a day to itself covers
    // that day. Custom without a range filters nothing.
    const struct {
        const char* name;
        P period;
        std::optional<RecycleBinDays> range;
        QStringList shown;
    } rows[] = {
        {"all time", P::all, std::nullopt, idsOf(bin)},
        {"today from 00:00:00", P::today, std::nullopt, {"midnight"}},
        {"7 days to the second", P::last7Days, std::nullopt, {"midnight", "lateYesterday", "sevenDays", "threeDaysAgoLate", "twoDaysAgo"}},
        {"30 days", P::last30Days, std::nullopt, idsOf(bin)},
        {"one day, to its last instant", P::custom, RecycleBinDays{today.addDays(-3), today.addDays(-3)}, {"threeDaysAgoLate"}},
        {"two days", P::custom, RecycleBinDays{today.addDays(-3), today.addDays(-2)}, {"threeDaysAgoLate", "twoDaysAgo"}},
        {"today and yesterday", P::custom, RecycleBinDays{today.addDays(-1), today}, {"midnight", "lateYesterday"}},
        {"custom without a range", P::custom, std::nullopt, idsOf(bin)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        RecycleBinFilter filter;
        filter.period = r.period;
        filter.customRange = r.range;
        EXPECT_EQ(idsOf(filter.filterItems(bin, now)), r.shown);
    }
}

TEST(RecycleBinFilter, FilteringMeansAnyChoiceOrAnyTypedText)
{
    RecycleBinFilter filter;
    EXPECT_FALSE(filter.isFiltering());
    filter.query = QStringLiteral("  ");
    EXPECT_TRUE(filter.isFiltering()) << "spaces match everything, yet an empty list then says it is filtered";
    // Back to the defaults, so that the next choice is tested alone and not helped by the query
    // before it.
    filter = {};
    filter.section = RecycleBinSection::bills;
    EXPECT_TRUE(filter.isFiltering());
    filter = {};
    filter.period = RecycleBinPeriod::today;
    EXPECT_TRUE(filter.isFiltering());
}

TEST(RecycleBinTitle, TagsAndIdsGoAndTheLeadingLabelStays)
{
    const QString id = QStringLiteral("3fa85f64-5717-4562-b3fc-2c963f66afa6");
    // In the first tagged row the label "Cash Book:" stays, the tag goes, and the name at the
    // tag's end is added in parentheses. When nothing is left after the label, "Entry" stands in.
    // In the row ending in Sara the first colon is the tag's own, at position 25, so no label is
    // split off there.
    const struct {
        QString title;
        QString shown;
    } rows[] = {
        {"", ""},
        {"Cash Book: Rent [Party:customer:" + id + ":City Traders]", "Cash Book: Rent (City Traders)"},
        {"Party Entry: ", "Party Entry: Entry"},
        {"Party Entry:", "Party Entry: Entry"},
        // The party already named by the text is not named twice, in any case.
        {"Cash Book: Paid city traders [Party:customer:" + id + ":City Traders]", "Cash Book: Paid city traders"},
        // Only tags: the category names the entry, else the party.
        {"Expense: [Category:Electricity] [Type:cash_out]", "Expense: Electricity"},
        {"Cash Book: [Party:supplier:" + id + ":Bilal Foods]", "Cash Book: Bilal Foods"},
        {"Cash Book: [Cash In] [type:CASH_IN]", "Cash Book: Entry"},
        // Record ids and runs of spaces go from the text.
        {"Party Entry: Payment   " + id + "  received", "Party Entry: Payment received"},
        {"Party Entry: [category:Rent]  Shop rent [CASH OUT]", "Party Entry: Shop rent"},
        // The first colon at position 17 is a label's; at 18 it is part of the text, cleaned whole.
        {"Abcdefghijklmnopq: rest", "Abcdefghijklmnopq: rest"},
        {"Abcdefghijklmnopqr: rest [Category:Misc]", "Abcdefghijklmnopqr: rest"},
        {"Abcdefghijklmnopqr [Party:customer:" + id + ":Sara]", "Abcdefghijklmnopqr (Sara)"},
        {"Invoice #INV-0042", "Invoice #INV-0042"},
        {"Supplier: Ali Traders", "Supplier: Ali Traders"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title.toStdString());
        EXPECT_EQ(cleanRecycleBinTitle(r.title), r.shown);
    }
}

TEST(RecycleBinBadge, EachSectionItsLabelAndItsOwnColour)
{
    // Sections match in any case. An unlisted kind gets CUSTOMER under party and EXPENSE under
    // cash_expense. Under staff and accounts the label is the kind itself in capitals with
    // underscores as spaces: "staff_payment" reads "STAFF PAYMENT".
    const struct {
        const char* section;
        const char* type;
        const char* label;
    } rows[] = {
        {"party", "supplier", "SUPPLIER"},     {"party", "transaction", "PARTY ENTRY"}, {"party", "customer", "CUSTOMER"},
        {"PARTY", "item", "CUSTOMER"},         {"stock", "product", "STOCK"},           {"bills", "invoice", "BILL"},
        {"cash_expense", "cash_entry", "CASHBOOK"}, {"cash_expense", "expense", "EXPENSE"}, {"Cash_Expense", "payment", "EXPENSE"},
        {"staff", "staff", "STAFF"},           {"staff", "staff_payment", "STAFF PAYMENT"}, {"accounts", "voucher", "VOUCHER"},
        {"", "item", "ITEM"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.section) + "/" + r.type);
        EXPECT_EQ(getBadgeLabel(QString::fromUtf8(r.section), QString::fromUtf8(r.type)), QString::fromUtf8(r.label));
    }
    QList<QColor> colours;
    // Each colour is compared with those collected before it, which covers every pair of the six
    // sections.
    for (const char* s : {"party", "stock", "bills", "cash_expense", "staff", "accounts"}) {
        const QColor c = getBadgeColor(QString::fromUtf8(s));
        EXPECT_FALSE(colours.contains(c)) << s << " shares its colour";
        colours << c;
    }
    EXPECT_EQ(getBadgeColor(QStringLiteral("STOCK")), getBadgeColor(QStringLiteral("stock")));
    // A section the colours do not know falls back to the one accounts has.
    EXPECT_EQ(getBadgeColor(QStringLiteral("unknown")), getBadgeColor(QStringLiteral("accounts")));
}

} // namespace
} // namespace tv
