// The cash entry page's state apart from its widgets: the amount it saves (keypad or item lines),
// the note with its bill number, the one date and time, the direction switch and the bill file.
#include "features/cashbook/state/cash_entry_draft.h"
#include "support/money_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

const QDateTime kOpened(QDate(2026, 3, 5), QTime(10, 15, 42));

CashEntryDraft draftAfter(const char* keys, CashDirection d = CashDirection::cashIn)
{
    CashEntryDraft draft(d, kOpened);
    for (const QString& key : QString::fromUtf8(keys).split(u' ', Qt::SkipEmptyParts))
        draft.keypad.press(key);
    return draft;
}

TransactionItem line(const char* name, double quantity, const char* rate, std::optional<QString> product = {})
{
    return TransactionItem{.productId = std::move(product), .name = name, .quantity = quantity, .rate = *Money::fromText(QString::fromUtf8(rate))};
}

TEST(CashEntryDraftTest, TheAmountSavedComesFromTheKeypadOrFromTheItemLines)
{
    struct Row {
        const char* keys;
        QList<TransactionItem> items;
        int removeAt;
        const char* saved;
        const char* shownOnKeypad;
    };
    const Row rows[] = {
        // A pending operation not worked out does not count: the number being typed does.
        {"1 0 0 + 5 0", {}, -1, "50.00", "50"},
        {"1 0 0 + 5 0 =", {}, -1, "150.00", "150"},
        {"7 ÷ 2 =", {}, -1, "3.50", "3.50"},
        {"", {}, -1, "0.00", ""},
        {"0 .", {}, -1, "0.00", "0."},
        // Item lines: the exact total is saved; the keypad shows it in whole rupees.
        {"", {line("Pen", 2, "12.50")}, -1, "25.00", "25"},
        {"", {line("Rice", 1.5, "3")}, -1, "4.50", "5"},
        {"9 9 +", {line("Rice", 1.5, "3"), line("Dal", 1, "0.25")}, -1, "4.75", "5"},
        // Removing the last line empties the amount; removing another keeps the rest's total.
        {"", {line("Pen", 2, "12.50")}, 0, "0.00", ""},
        {"", {line("Pen", 2, "12.50"), line("Ink", 1, "40")}, 0, "40.00", "40"},
        {"", {line("Pen", 2, "12.50")}, 3, "25.00", "25"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        CashEntryDraft d = draftAfter(row.keys);
        for (const TransactionItem& item : row.items)
            d.addItem(item);
        if (row.removeAt >= 0)
            d.removeItem(row.removeAt);
        EXPECT_EQ(d.currentAmount(), *Money::fromText(QString::fromUtf8(row.saved)));
        EXPECT_EQ(d.keypad.amountText().toStdString(), row.shownOnKeypad);
    }
}

TEST(CashEntryDraftTest, AnItemLineOpensTheFullLayoutAndDropsThePendingSum)
{
    CashEntryDraft d = draftAfter("1 2 0 +");
    d.showDetails = false;
    d.addItem(line("Pen", 2, "12.50"));
    EXPECT_TRUE(d.showDetails);
    EXPECT_EQ(d.keypad.expression(), "");
    d.keypad.press(u"+");
    d.addItem(line("Ink", 1, "5"));
    d.keypad.press(u"+");
    d.removeItem(1);
    EXPECT_EQ(d.keypad.expression(), "30+") << "a removal keeps what is pending";
}

// The bill number typed stays in the entry in the compact layout too.
TEST(CashEntryDraftTest, TheNoteKeepsItsBillNumberInBothLayouts)
{
    struct Row {
        const char* note;
        const char* bill;
        const char* written;
    };
    const Row rows[] = {
        {"Rent paid", "45", "Rent paid (Bill No: 45)"},
        {"", "45", "Bill No: 45"},
        {"Rent paid", "", "Rent paid"},
        {" two  blanks ", "A-7", " two  blanks  (Bill No: A-7)"},
        {"", "", ""},
    };
    for (const Row& row : rows)
        for (const bool details : {true, false}) {
            SCOPED_TRACE(std::string(row.note) + "|" + row.bill + (details ? " full" : " compact"));
            CashEntryDraft d(CashDirection::cashOut, kOpened);
            d.note = row.note;
            d.billNo = row.bill;
            d.showDetails = details;
            EXPECT_EQ(d.noteWithBill().toStdString(), row.written);
            const auto entry = d.newEntry("e1");
            EXPECT_EQ(entry.description.value_or("<none>").toStdString(), *row.written ? row.written : "<none>");
        }
}

// The calendar and the time row set one date and time, which the entry is saved with.
TEST(CashEntryDraftTest, TheCalendarAndTheTimeRowSetTheOneDateTheEntryKeeps)
{
    CashEntryDraft d(CashDirection::cashIn, kOpened);
    EXPECT_EQ(d.newEntry("e").entryDate, kOpened);
    d.setTime(QTime(14, 30, 59));
    EXPECT_EQ(d.newEntry("e").entryDate, QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    d.setDay(QDate(2026, 3, 1), std::nullopt);
    EXPECT_EQ(d.entryDate, QDateTime(QDate(2026, 3, 1), QTime(0, 0))) << "time picker cancelled: midnight";
    d.setDay(QDate(2026, 3, 2), QTime(9, 5, 30));
    EXPECT_EQ(d.entryDate, QDateTime(QDate(2026, 3, 2), QTime(9, 5)));
    d.setTime(QTime(18, 0));
    EXPECT_EQ(d.newEntry("e").entryDate, QDateTime(QDate(2026, 3, 2), QTime(18, 0))) << "the day stays";
}

TEST(CashEntryDraftTest, SwitchingDirectionKeepsTheEntryAndStartsTheCategoryAfresh)
{
    CashEntryDraft d(CashDirection::cashOut, kOpened);
    EXPECT_EQ(d.category, "Expense");
    EXPECT_EQ(d.themeColor(), CashEntryDraft::kOutColor);
    d.category = "Purchase";
    d.keypad.press(u"9");
    d.addItem(line("Pen", 1, "10"));
    d.linkParty(" Sajid ", "customer", " c1 ");
    d.attach("https://x/a.png", "a.png");
    d.note = "n";
    d.switchDirection(CashDirection::cashOut);
    EXPECT_EQ(d.category, "Purchase") << "the same direction changes nothing";
    d.switchDirection(CashDirection::cashIn);
    EXPECT_EQ(d.category, "Sales");
    EXPECT_EQ(d.themeColor(), CashEntryDraft::kInColor);
    EXPECT_EQ(d.items.size(), 1);
    EXPECT_EQ(d.note, "n");
    const auto e = d.newEntry("e1");
    EXPECT_EQ(e.direction, CashDirection::cashIn);
    EXPECT_EQ(e.category, "Sales");
    EXPECT_EQ(e.amount, Money::fromRupees(10));
    EXPECT_EQ(e.partyType.value_or(""), "customer");
    EXPECT_EQ(e.partyId.value_or(""), "c1");
    EXPECT_EQ(e.attachmentUrl.value_or(""), "https://x/a.png");
    EXPECT_EQ(e.id.value_or(""), "e1");
    d.unlinkParty();
    EXPECT_FALSE(d.newEntry("e1").partyType.has_value());
}

// A file the entry lets go (replaced or removed) is listed for deletion once the entry is saved;
// nothing is deleted while the page is open.
TEST(CashEntryDraftTest, FilesLetGoAreDeletedOnlyAfterTheSave)
{
    CashEntryDraft d(CashDirection::cashIn, kOpened);
    d.attach("https://x/one.png", "one.png");
    EXPECT_TRUE(d.discardedFiles.isEmpty());
    d.attach("https://x/two.pdf", "two.pdf");
    EXPECT_EQ(d.discardedFiles, QStringList{"https://x/one.png"});
    d.clearAttachment();
    EXPECT_EQ(d.discardedFiles, (QStringList{"https://x/one.png", "https://x/two.pdf"}));
    EXPECT_FALSE(d.newEntry("e").attachmentUrl.has_value());
    d.attach("data:image/jpeg;base64,AAAA", "three.jpg");
    EXPECT_TRUE(d.attachmentOnThisPc());
    EXPECT_EQ(d.newEntry("e").attachmentUrl.value_or(""), "data:image/jpeg;base64,AAAA") << "the file kept here goes with the entry";
}

TEST(CashEntryDraftTest, FileNamesFromAddresses)
{
    const std::pair<const char*, const char*> rows[] = {
        {"https://h/storage/v1/object/public/attachments/transactions/ab_bill%20no%207.pdf", "ab_bill no 7.pdf"},
        {"https://h/a/%2541.png", "A.png"},
        {"https://h/", "Attachment"},
        {"", "Attachment"},
    };
    for (const auto& [url, name] : rows)
        EXPECT_EQ(CashEntryDraft::fileNameFromUrl(url).toStdString(), name) << url;
}

} // namespace
} // namespace tv
