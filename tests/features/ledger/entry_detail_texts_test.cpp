// What the entry detail page and dialog show and send: the delete id of entries with and without
// an id, the share text and its links, the notes and category, the fixed rupee figures.
#include "features/ledger/services/entry_detail_texts.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using namespace entry_detail;

// Customer and supplier default to no value, which is not the same as an empty text; the delete id
// table sets both. The date has no time zone given and so is local time, which keeps the expected
// 1:05 PM the same on machines in any zone.
TransactionModel detailEntry(const char* id, std::optional<QString> customer = {}, std::optional<QString> supplier = {})
{
    TransactionModel t;
    t.id = QString::fromUtf8(id);
    t.customerId = std::move(customer);
    t.supplierId = std::move(supplier);
    t.amount = Money::fromRupees(500);
    t.transactionDate = QDateTime(QDate(2026, 12, 16), QTime(13, 5));
    return t;
}

// The rows fix the order of choice: the entry's own id wins over both parties, and the customer
// wins over the supplier. The first two rows carry c1 and s1 alike and still give t1 and
// opening_c1.
TEST(EntryDetailTexts, DeleteIdTable)
{
    struct Row {
        const char* what;
        TransactionModel entry;
        std::optional<QString> id;
    };
    const Row rows[] = {
        {"a stored entry", detailEntry("t1", "c1", "s1"), "t1"},
        {"a customer's opening balance", detailEntry("", "c1", "s1"), "opening_c1"},
        {"a supplier's opening balance", detailEntry("", std::nullopt, "s1"), "opening_supp_s1"},
        {"an empty customer id counts as none", detailEntry("", "", "s1"), "opening_supp_s1"},
        {"nothing to delete", detailEntry(""), std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(deleteId(r.entry), r.id);
    }
}

TEST(EntryDetailTexts, ShareTextAndLinks)
{
    TransactionModel gave = detailEntry("t1");
    gave.subType = TransactionSubType::creditEntry;
    // Half a rupee shows how the share text rounds: 499.5 is written as Rs 500, without decimals.
    gave.amount = *Money::fromDouble(499.5);
    EXPECT_EQ(shareText(gave), "Transaction Details: You Gave Rs 500 on Wed, 16 Dec 26 1:05 PM.");
    TransactionModel got = detailEntry("t2");
    got.subType = TransactionSubType::paymentReceived;
    const QString text = shareText(got);
    EXPECT_EQ(text, "Transaction Details: You Got Rs 500 on Wed, 16 Dec 26 1:05 PM.");
    // The encoded form is compared because a plain toString() could show the escapes decoded. The
    // colon and the comma must be escaped too, as %3A and %2C.
    EXPECT_EQ(smsLink(text).toString(QUrl::FullyEncoded),
              "sms:?body=Transaction%20Details%3A%20You%20Got%20Rs%20500%20on%20Wed%2C%2016%20Dec%2026%201%3A05%20PM.");
    EXPECT_TRUE(whatsAppLink(text).toString(QUrl::FullyEncoded).startsWith("whatsapp://send?text=Transaction%20Details%3A"));
    // Left unescaped, the & would end the text parameter and the # would start the fragment, so
    // the message would be cut after its first letter.
    EXPECT_TRUE(whatsAppLink("a&b=c#d").toString(QUrl::FullyEncoded).endsWith("text=a%26b%3Dc%23d")) << "one URI component";
}

TEST(EntryDetailTexts, NotesCategoryAndFigures)
{
    // The notes shown and the category are read from the same two fields, so each row states both
    // results. No value means that there is nothing to show, which is not the same as an empty
    // text.
    struct NotesRow {
        const char* what;
        std::optional<QString> notes;
        std::optional<QString> description;
        std::optional<QString> shown;
        std::optional<QString> category;
    };
    // Tags are taken out of the notes before they are shown, so notes made of tags alone count as
    // none, as does a lone dash. The category may come from a tag in either field: Sales is found
    // in the notes, Rent in the description.
    const NotesRow rows[] = {
        {"plain notes", "Rice bags", std::nullopt, "Rice bags", std::nullopt},
        {"only tags", "[Category:Sales] [Party:customer:c1:Ali]", std::nullopt, std::nullopt, "Sales"},
        {"a dash", "-", std::nullopt, std::nullopt, std::nullopt},
        {"category from the description", "Paid", "[Category:Rent]", "Paid", "Rent"},
        {"none at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const NotesRow& r : rows) {
        SCOPED_TRACE(r.what);
        TransactionModel t = detailEntry("t1");
        t.notes = r.notes;
        t.description = r.description;
        EXPECT_EQ(shownNotes(t), r.shown);
        EXPECT_EQ(category(t), r.category);
    }
    EXPECT_EQ(groupedRupees(Money::fromRupees(2500000)), "2,500,000");
    EXPECT_EQ(wholeRupees(Money::fromRupees(2500000)), "2500000") << "the running balance is not grouped";
    // 1234.5 lies halfway between two rupees; rounding half to even would give 1234, so this
    // figure tells the two rules apart.
    EXPECT_EQ(wholeRupees(*Money::fromDouble(-1234.5)), "1235") << "no sign, half away from zero";
    EXPECT_EQ(avatarLetter(""), "?");
    EXPECT_EQ(avatarLetter("ali"), "A");
    EXPECT_EQ(avatarLetter(QStringLiteral("\u200Fاحمد خان")), QStringLiteral("ا")) << "the direction mark in front is not the letter";
    EXPECT_EQ(avatarLetter("!!"), "?") << "no letter at all";
    // Both texts come from the same 13:05, but the page shortens the weekday, the year and the
    // hour, while the dialog writes them in full with a two-digit hour. Their separators are
    // different characters as well.
    EXPECT_EQ(pageDateText(detailEntry("t").transactionDate), "Wed, 16 Dec 26 · 1:05 PM");
    EXPECT_EQ(dialogDateText(detailEntry("t").transactionDate), "Wednesday, 16 Dec 2026 • 01:05 PM");
}

} // namespace
} // namespace tv

namespace tv {
namespace {

// The sub type alone does not settle the direction: a creditEntry is You Gave for a customer and
// You Got for a supplier. The party column that is set has to be looked at too.
TEST(EntryDetailTexts, DirectionFollowsTheLedgersColumnForThePartysKind)
{
    using S = TransactionSubType;
    struct Row {
        const char* what;
        std::optional<QString> customer;
        std::optional<QString> supplier;
        S subType;
        QString direction;
    };
    const Row rows[] = {
        {"customer given credit", QStringLiteral("c1"), {}, S::creditEntry, "You Gave"},
        {"customer paid", QStringLiteral("c1"), {}, S::paymentReceived, "You Got"},
        {"supplier's YOU GAVE is a debit", {}, QStringLiteral("s1"), S::debitEntry, "You Gave"},
        {"supplier's YOU GOT is a credit", {}, QStringLiteral("s1"), S::creditEntry, "You Got"},
        {"money without a party", {}, {}, S::paymentReceived, "You Got"},
    };
    for (const Row& r : rows) {
        TransactionModel t = detailEntry("x", r.customer, r.supplier);
        t.subType = r.subType;
        EXPECT_EQ(directionText(t), r.direction) << r.what;
        // gave() and the text are checked on the same entry, so the flag and the words cannot
        // drift apart for any of these cases.
        EXPECT_EQ(gave(t), r.direction == "You Gave") << r.what;
    }
}

} // namespace
} // namespace tv
