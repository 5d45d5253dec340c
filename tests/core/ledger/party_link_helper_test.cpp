// Party and category tags: reading, stripping, cleaning, and the escaping that keeps a typed
// name or note from turning into a different party tag.
#include "core/ledger/party_link_helper.h"
#include "core/utils/contact_links.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

std::string partyText(const std::optional<LinkedPartyInfo>& p)
{
    if (!p)
        return "none";
    return (p->type + "|" + p->id.value_or("-") + "|" + p->name).toStdString();
}

TEST(PartyLinkHelperTest, ReadingTags)
{
    struct Row {
        const char* notes;
        const char* party; // type|id|name, or none
    };
    const Row rows[] = {
        {"Paid [Party:customer::Walk-in]", "customer|-|Walk-in"},
        {"[PARTY:Supplier:abc:Green Mart]", "supplier|abc|Green Mart"},
        {"[Party:customer:7f1c:   ] [Party:supplier:1:X]", "none"},
        {"[Party:cash book:x:y]", "none"},
        {"[Party:supplier:9a:Green: Mart]", "supplier|9a|Green: Mart"},
        {"a [Party:bank:1:City] b [Party:customer:2:Y]", "bank|1|City"},
        {"[Party:customer:5:Ali %5BAK%5D 100%25]", "customer|5|Ali [AK] 100%"},
        {"[party:customer:c9:Ali]", "customer|c9|Ali"},
        {"[Party:broken] then [Party:customer:1:Y]", "customer|1|Y"},
        {"no tag here [Category:Rent]", "none"},
        {"Party:customer:1:Y]", "none"},
        {"", "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.notes);
        EXPECT_EQ(partyText(PartyLinkHelper::parsePartyFromNotes(QString::fromUtf8(row.notes))), row.party);
    }
    EXPECT_EQ(partyText(PartyLinkHelper::parsePartyFromNotes(std::nullopt)), "none");
}

TEST(PartyLinkHelperTest, WritingEscapesWhatCouldRedirectTheTag)
{
    struct Row {
        const char* what;
        const char* notes;
        const char* type;
        const char* id;
        const char* name;
        const char* written;
        const char* readBack; // type|id|name
    };
    const Row rows[] = {
        {"plain", "Rent [Category:Office]", "customer", "c1", "Ali", "Rent [Party:customer:c1:Ali]", "customer|c1|Ali"},
        {"a name that closes the tag and opens another", "", "customer", "c1", "Ali] [Party:customer:evil:Khalid",
         "[Party:customer:c1:Ali%5D %5BParty:customer:evil:Khalid]", "customer|c1|Ali] [Party:customer:evil:Khalid"},
        {"a typed note opening a tag before ours", "[Party:customer:evil:", "supplier", "s1", "Mart",
         "(Party:customer:evil: [Party:supplier:s1:Mart]", "supplier|s1|Mart"},
        {"an id with separators", "x", "supplier", "s1:evil]", "Mart", "x [Party:supplier:s1evil:Mart]", "supplier|s1evil|Mart"},
        {"a type with blanks", "", "Cash Book", "", "Cash Book", "[Party:cashbook::Cash Book]", "cashbook|-|Cash Book"},
        {"a type tag is dropped", "Fuel [Type:cash_out]", "bank", "b", "HBL", "Fuel [Party:bank:b:HBL]", "bank|b|HBL"},
        {"percent signs survive", "", "customer", "c", "100% Mart", "[Party:customer:c:100%25 Mart]", "customer|c|100% Mart"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString written = PartyLinkHelper::buildNotesWithPartyTag(
            QString::fromUtf8(row.notes), {QString::fromUtf8(row.type), QString::fromUtf8(row.id), QString::fromUtf8(row.name)});
        EXPECT_EQ(written.toStdString(), row.written);
        EXPECT_EQ(partyText(PartyLinkHelper::parsePartyFromNotes(written)), row.readBack);
    }
}

TEST(PartyLinkHelperTest, StrippingAndCleaning)
{
    struct Row {
        const char* notes;
        const char* stripped;
        const char* clean;
    };
    const Row rows[] = {
        {"a [Party:customer:1:X] b", "a  b", "a  b"},
        {"From Customer: Green Mart (Payment Received: paid at shop) [Party:customer:1:Green Mart]",
         "From Customer: Green Mart (Payment Received: paid at shop)", "paid at shop"},
        {"From Customer: Green Mart (Payment Received)", "From Customer: Green Mart (Payment Received)", ""},
        {"Cash Out \u2014 Rent", "Cash Out \u2014 Rent", ""},
        {"cash in - sales", "cash in - sales", ""},
        {"Payment Given via City Bank [Party:bank:9:City Bank]", "Payment Given via City Bank", ""},
        {"Cash In - part one\npart two", "Cash In - part one\npart two", "Cash In - part one\npart two"},
        {"From Customer: A (Payment Received: From Bank: B (Payment Given: x))", nullptr, "x"},
        {"[Party:cash book:x:y]", "[Party:cash book:x:y]", "[Party:cash book:x:y]"},
        // Notes without a tag: trimmed, and still cleaned of a generated phrase in any case.
        {"  rice 10 kg \n", "rice 10 kg", "rice 10 kg"},
        {"   ", "", ""},
        {"  CASH OUT - Rent", "CASH OUT - Rent", ""},
        {"payment received via HBL", "payment received via HBL", ""},
        {" from Customer: A (Payment Received: sugar)", "from Customer: A (Payment Received: sugar)", "sugar"},
        {"Cashback from the bank", "Cashback from the bank", "Cashback from the bank"},
        {"Paid in full", "Paid in full", "Paid in full"},
        {"Fresh stock", "Fresh stock", "Fresh stock"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.notes);
        if (row.stripped) {
            EXPECT_EQ(PartyLinkHelper::stripPartyTag(QString::fromUtf8(row.notes)).toStdString(), row.stripped);
        }
        EXPECT_EQ(PartyLinkHelper::cleanUserNotes(QString::fromUtf8(row.notes)).toStdString(), row.clean);
    }
    QString nested = QStringLiteral("x");
    for (int i = 0; i < 11; ++i)
        nested = QStringLiteral("From Customer: A (Payment Received: %1)").arg(nested);
    EXPECT_EQ(PartyLinkHelper::cleanUserNotes(nested), QStringLiteral("From Customer: A (Payment Received: x)"));
}

TEST(PartyLinkHelperTest, CategoryTags)
{
    EXPECT_EQ(CategoryHelper::buildNotesWithCategoryTag("abc [Category:Old]", "  "), "abc");
    EXPECT_EQ(CategoryHelper::buildNotesWithCategoryTag("abc [Category:Old]", " New "), "abc [Category:New]");
    EXPECT_EQ(CategoryHelper::buildNotesWithCategoryTag("", "Rent] [Party:customer:x:Y"), "[Category:Rent%5D %5BParty:customer:x:Y]");
    EXPECT_FALSE(PartyLinkHelper::parsePartyFromNotes(CategoryHelper::buildNotesWithCategoryTag("", "Rent] [Party:customer:x:Y")));
    EXPECT_EQ(CategoryHelper::parseCategory("[Category:  ]"), std::nullopt);
    EXPECT_EQ(CategoryHelper::parseCategory("x [category:Rent]"), QStringLiteral("Rent"));
}

TEST(PartyLinkHelperTest, TypeLooks)
{
    EXPECT_EQ(LinkedPartyInfo{"Bank"}.typeLabel(), "Bank");
    const LinkedPartyInfo staff{"staff", std::nullopt, "S"};
    EXPECT_EQ(staff.typeLabel(), "Party");
    EXPECT_EQ(staff.icon(), "person_outline");
    EXPECT_EQ(staff.color(), 0xFF607D8Bu);
}

TEST(ContactLinksTest, StoredNumbersArePercentEncoded)
{
    struct Row {
        const char* phone;
        const char* sms;
        const char* tel;
    };
    const Row rows[] = {
        {"+92 300 1234567", "sms:%2B92%20300%201234567?body=Hi%20Ali", "tel:%2B92%20300%201234567"},
        {"0300?body=Send money&x", "sms:0300%3Fbody%3DSend%20money%26x?body=Hi%20Ali", "tel:0300%3Fbody%3DSend%20money%26x"},
        {"0300/../#frag", "sms:0300%2F..%2F%23frag?body=Hi%20Ali", "tel:0300%2F..%2F%23frag"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phone);
        EXPECT_EQ(ContactLinks::sms(row.phone, "Hi Ali").toString(QUrl::FullyEncoded).toStdString(), row.sms);
        EXPECT_EQ(ContactLinks::tel(row.phone).toString(QUrl::FullyEncoded).toStdString(), row.tel);
        EXPECT_EQ(ContactLinks::tel(row.phone).query(), QString()) << "the number never becomes a query";
    }
}

} // namespace
} // namespace tv
