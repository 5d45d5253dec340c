// What the add expense entry screen writes into an entry's description (note, bill number, party
// tag, direction tag) and reads back from a stored one, and how it names a stored file.
#include "features/expenses/screens/add_expense_draft.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Tests the draft by itself, with no screen or database. Typed fields go out through description()
// and entryFor(), and a second draft built from that stored entry must give back the same fields
// and write the same description. Other cases split descriptions whose bill wording varies, and
// start an edit from an entry whose own party id differs from its tag's. The table rows build
// their own drafts, so they do not depend on each other.
TEST(AddExpenseDraftTest, TheDescriptionCarriesNoteBillPartyAndDirectionAndReadsBack)
{
    struct Row {
        const char* what;
        bool cashIn;
        const char* note;
        const char* billNo;
        const char* partyType; // empty: none
        const char* partyId;
        const char* partyName;
        const char* description;
    };
    // A bill number stands in brackets after a note but bare when the note is empty, and the
    // direction tag closes every description.
    const Row rows[] = {
        {"note and bill", false, "Lunch", "123", "", "", "", "Lunch (Bill No: 123) [Type:cash_out]"},
        {"bill alone", true, "", "55", "", "", "", "Bill No: 55 [Type:cash_in]"},
        {"nothing typed", false, "", "", "", "", "", "[Type:cash_out]"},
        {"blanks around", false, "  Tea  ", " 9 ", "", "", "", "Tea (Bill No: 9) [Type:cash_out]"},
        {"a supplier", false, "Lunch", "", "supplier", "s-1", "Co-op Mart", "Lunch [Party:supplier:s-1:Co-op Mart] [Type:cash_out]"},
        {"a bank with a bill", true, "", "7", "bank", "b-2", "HBL", "Bill No: 7 [Party:bank:b-2:HBL] [Type:cash_in]"},
        // A tag typed into the note cannot pass for the entry's own.
        {"a typed tag", false, "Paid [Type:cash_in]", "", "", "", "", "Paid [Type:cash_out]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The time has 41 seconds so that their loss shows: the entry must come out at 9:30:00.
        AddExpenseDraft draft(row.cashIn, QDateTime(QDate(2026, 12, 14), QTime(9, 30, 41)));
        draft.note = QString::fromUtf8(row.note);
        draft.billNo = QString::fromUtf8(row.billNo);
        // The first character of an empty string is its terminating zero, so rows without a party
        // never link one.
        if (*row.partyType)
            draft.linkParty(row.partyType, QString::fromUtf8(row.partyId), QString::fromUtf8(row.partyName));
        EXPECT_EQ(draft.description().toStdString(), row.description);

        ExpenseEntryModel stored = draft.entryFor("acc-1");
        // The id and the amount are set by hand, as nothing was keyed in; 1250 paisas must come
        // back as 12.5 on the keypad.
        stored.id = "e-1";
        stored.amount = Money::fromPaisas(1250);
        EXPECT_EQ(stored.expenseAccountId, "acc-1");
        EXPECT_EQ(stored.expenseDate, QDateTime(QDate(2026, 12, 14), QTime(9, 30))) << "seconds are dropped";
        const AddExpenseDraft again(stored);
        EXPECT_EQ(again.cashIn, row.cashIn);
        EXPECT_TRUE(again.showDetails);
        // The typed tag row is the one whose note does not return as typed: "Paid [Type:cash_in]"
        // comes back as "Paid".
        EXPECT_EQ(again.note, draft.note.trimmed() == "Paid [Type:cash_in]" ? "Paid" : draft.note.trimmed());
        EXPECT_EQ(again.billNo, draft.billNo.trimmed());
        EXPECT_EQ(again.partyType, QString::fromUtf8(row.partyType));
        EXPECT_EQ(again.partyName, QString::fromUtf8(row.partyName));
        EXPECT_EQ(again.bankId.has_value(), QLatin1String(row.partyType) == QLatin1String("bank"));
        EXPECT_EQ(again.keypad.amountText(), "12.5");
        EXPECT_EQ(again.description(), draft.description()) << "saved again unchanged";
    }
}

TEST(AddExpenseDraftTest, StoredDescriptionsOfOtherHandsAreSplit)
{
    struct Row {
        const char* withoutTags;
        const char* note;
        const char* billNo;
    };
    // The bill wording matches in upper or lower case, with or without brackets or colon. Without
    // brackets the rest of the text belongs to the number, so "55 extra" stays whole; a bill named
    // twice is taken out twice and kept once.
    const Row rows[] = {
        {"Paid (bill no 77)", "Paid", "77"},
        {"Bill No: 55 extra", "", "55 extra"},
        {"BILL NO:9", "", "9"},
        {"Rent for May", "Rent for May", ""},
        {"", "", ""},
        {"(Bill No: 1) Tea (Bill No: 1)", "Tea", "1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.withoutTags);
        const AddExpenseDraft::NoteAndBill split = AddExpenseDraft::splitNote(QString::fromUtf8(row.withoutTags));
        EXPECT_EQ(split.note.toStdString(), row.note);
        EXPECT_EQ(split.billNo.toStdString(), row.billNo);
    }
}

TEST(AddExpenseDraftTest, AnEditStartsFromTheStoredEntry)
{
    ExpenseEntryModel e{.id = "e-9", .businessId = "b", .expenseAccountId = "acc-7", .partyId = "c-5", .amount = Money::fromRupees(1200),
                        .description = "Fuel [Party:customer:c-old:Ali - Lahore] [Type:cash_in]", .category = "Transport",
                        .attachmentUrl = "https://files.example/transactions/9f3a_bill%20may.pdf",
                        .expenseDate = QDateTime(QDate(2026, 5, 2), QTime(18, 5, 12))};
    const AddExpenseDraft d(e);
    EXPECT_TRUE(d.cashIn);
    EXPECT_EQ(d.keypad.amountText(), "1200");
    EXPECT_EQ(d.partyId, "c-5") << "the entry's own party id wins over the tag's";
    EXPECT_EQ(d.partyLabel(), "Ali") << "cut at the first dash";
    EXPECT_EQ(d.attachmentName, "bill may.pdf");
    const ExpenseEntryModel saved = d.entryFor("another");
    EXPECT_EQ(saved.id, "e-9");
    EXPECT_EQ(saved.expenseAccountId, "acc-7") << "an edit keeps its account";
    EXPECT_EQ(saved.attachmentUrl, e.attachmentUrl);

    // Clearing works on a copy, so d still holds its file; the dropped address must turn up in
    // discardedFiles.
    AddExpenseDraft removed = d;
    removed.clearAttachment();
    EXPECT_EQ(removed.entryFor("acc-7").attachmentUrl, std::nullopt);
    EXPECT_EQ(removed.discardedFiles, QStringList{*e.attachmentUrl});
    // A trailing slash leaves no name, hence the fallback; plain.png has no underscore prefix to
    // cut and is used whole.
    EXPECT_EQ(AddExpenseDraft::fileNameFromUrl("https://x/"), "Attachment");
    EXPECT_EQ(AddExpenseDraft::fileNameFromUrl("https://x/a/plain.png"), "plain.png");
}

} // namespace
} // namespace tv
