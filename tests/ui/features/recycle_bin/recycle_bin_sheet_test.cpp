// The recycle bin sheet as a user meets it: what an empty bin says, the chips' counts, the search
// and its reset, the date-range picker, what a restore says when it fails and when it works, the
// sidebar entry that opens it, and its pictures in English and Urdu.
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/recycle_bin/widgets/date_range_picker_dialog.h"
#include "features/recycle_bin/widgets/recycle_bin_sheet.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "l10n/translate.h"
#include "support/fake_clock.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtCore/QLocale>
#include <QtGui/QAction>
#include "features/products/state/product_notifier.h"

#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;
using S = RecycleBinSection;
using P = RecycleBinPeriod;

// Each test fills the bin through its notifier, opens the sheet over a host window, and then works
// it as a user would, with clicks and typed keys, or through the sheet's own setters. What follows
// is read back from the widgets, the sheet's filter, the bin's state or the last snack bar
// message. Time comes from a fake clock, so ages and days left are exact. After an action settle()
// comes before the checks, and a restore is awaited until its message appears. The id here goes
// into a stored title's party tag, which the sheet must not show.
const QString kPartyId = QStringLiteral("3fa85f64-5717-4562-b3fc-2c963f66afa6");

class RecycleBinSheetTest : public ScreenTest {
protected:
    // The window goes first: as a member it would otherwise outlive ScreenTest::TearDown() and be
    // destroyed only with the fixture, leaving an open sheet standing while the base class takes
    // its surroundings down.
    void TearDown() override
    {
        host.reset();
        ScreenTest::TearDown();
    }
    static RecycleBinNotifier& bin() { return recycleBinProvider(); }
    static void deleted(const char* type, const char* category, const QString& title, const char* amount)
    {
        // The saved copy holds nothing but an id. The restore tests depend on that: a cash entry
        // is refused for want of an amount, and a product comes back under a placeholder name.
        run(bin().addItem({QString::fromUtf8(type), QString::fromUtf8(category), title, QString::fromUtf8(amount), QJsonObject{{"id", "r1"}}}));
    }
    // Three expenses and a product, the newest last.
    static void fillBin()
    {
        deleted("expense", "cash_expense", QStringLiteral("Expense: Tea for staff"), "Rs 120");
        deleted("expense", "cash_expense", QStringLiteral("Expense: Electricity bill"), "Rs 4500");
        deleted("product", "stock", QStringLiteral("Inventory: Lux Soap"), "Stock: 12 pcs • Rs 90");
        // The stored title ends in a tag of the form [Party:customer:id:City Traders]. Cards and
        // messages are expected to show it as "Cash Book: Rent (City Traders)".
        deleted("cash_entry", "cash_expense", QStringLiteral("Cash Book: Rent [Party:customer:") + kPartyId + QStringLiteral(":City Traders]"),
                "Rs 500 • CASH IN");
    }
    RecycleBinSheet* open(int width = 1366, int height = 768)
    {
        // Assigning a new host destroys the one before it, so a sheet pointer from an earlier
        // open() must not be used after a second call. The window is shown and settled before the
        // sheet opens, so the sheet meets its final size.
        host = std::make_unique<QWidget>();
        host->resize(width, height);
        host->show();
        settle();
        RecycleBinSheet* sheet = showRecycleBinSheet(host.get());
        settle();
        return sheet;
    }
    static QMap<S, int> counts(RecycleBinSheet* sheet)
    {
        QMap<S, int> out;
        // Reads the number from the chip's tvCount property rather than its label, so the result
        // does not depend on the wording or language of the chip.
        for (const S s : {S::all, S::party, S::stock, S::bills, S::cashExpense})
            out.insert(s, sheet->sectionChip(s)->property("tvCount").toInt());
        return out;
    }
    static QStringList cardTitles(RecycleBinSheet* sheet)
    {
        QStringList titles;
        // fullText() gives the whole title even where the card is too narrow to show it. A card
        // without a title label would crash here, as findChild() returns null.
        for (QWidget* card : sheet->cards())
            titles << card->findChild<ElidedLabel*>("recycleBinCardTitle")->fullText();
        return titles;
    }
    static QString text(QWidget* root, const char* name) { return labelText(root, name); }
    static void type(RecycleBinSheet* sheet, const QString& query)
    {
        // Clears the field first, so each call replaces the query instead of adding to it. Keys
        // are sent one by one, as a user types them, and an empty query simply leaves the field
        // cleared.
        sheet->searchField()->lineEdit()->setFocus();
        sheet->searchField()->lineEdit()->clear();
        QTest::keyClicks(sheet->searchField()->lineEdit(), query);
        settle();
    }

    FakeClock clock;
    std::unique_ptr<QWidget> host;
};

TEST_F(RecycleBinSheetTest, AnEmptyBinSaysSoWithNothingToReset)
{
    RecycleBinSheet* sheet = open();
    EXPECT_EQ(text(sheet, "recycleBinTitle"), "Recycle Bin");
    EXPECT_EQ(sheet->closeButton()->toolTip(), "Close");
    EXPECT_EQ(text(sheet, "recycleBinNoteText"),
              "Items are stored for 30 days only. After 30 days, items are purged automatically. Restored items return to their exact section.");
    EXPECT_EQ(sheet->searchField()->lineEdit()->placeholderText(), "Search deleted entries by title, amount...");
    EXPECT_FALSE(sheet->clearSearchAction()->isVisible()) << "nothing to clear";
    EXPECT_EQ(text(sheet, "recycleBinListHeading"), "DELETED ITEMS (30-DAY RETENTION)");
    EXPECT_FALSE(sheet->countLabel()->isVisible());
    EXPECT_TRUE(sheet->cards().isEmpty());
    EXPECT_TRUE(sheet->emptyState()->isVisible());
    EXPECT_EQ(sheet->emptyTitle()->text(), "Recycle Bin is Empty");
    EXPECT_EQ(text(sheet, "recycleBinEmptyText"), "Deleted items appear here for 30 days before auto-purge.");
    EXPECT_FALSE(sheet->resetButton()->isVisible());
    EXPECT_EQ(counts(sheet), (QMap<S, int>{{S::all, 0}, {S::party, 0}, {S::stock, 0}, {S::bills, 0}, {S::cashExpense, 0}}));
    // The filled kind marks the chosen chip and the outlined kind the others, so kind() is how
    // these tests read the current choice.
    EXPECT_EQ(sheet->sectionChip(S::all)->kind(), ButtonKind::filled) << "every opening starts on all modules";
    EXPECT_EQ(sheet->dateChip(P::all)->kind(), ButtonKind::filled);

    // The sheet stands over most of the window, from its bottom edge.
    const QRect panel = sheet->panel()->geometry();
    // 768 * 0.88 is 675.84, and the cast cuts it to 675.
    EXPECT_EQ(panel.height(), int(768 * 0.88));
    // QRect::bottom() is top + height - 1, so a panel flush with the sheet's lower edge ends at
    // height() - 1.
    EXPECT_EQ(panel.bottom(), sheet->height() - 1);

    // QPointer turns null when the sheet is destroyed, so the check below proves deletion and not
    // just hiding.
    QPointer<RecycleBinSheet> watched(sheet);
    sheet->closeButton()->click();
    settle();
    EXPECT_FALSE(watched) << "the close control closes the sheet";
}

TEST_F(RecycleBinSheetTest, ChipsCountTheWholeBinWhateverTheQueryAndPeriod)
{
    fillBin();
    // Moves on from the moment of deletion so that the cards have an age to show: one minute.
    clock.advance(std::chrono::minutes(1));
    RecycleBinSheet* sheet = open();
    // The cash section counts the two expenses and the cash book entry, since all three were filed
    // under cash_expense. The product makes up the stock count.
    const QMap<S, int> expected{{S::all, 4}, {S::party, 0}, {S::stock, 1}, {S::bills, 0}, {S::cashExpense, 3}};
    EXPECT_EQ(counts(sheet), expected);
    EXPECT_TRUE(sheet->sectionChip(S::cashExpense)->text().endsWith(" 3")) << sheet->sectionChip(S::cashExpense)->text().toStdString();
    EXPECT_EQ(sheet->countLabel()->text(), "4 items");
    EXPECT_EQ(cardTitles(sheet),
              (QStringList{"Cash Book: Rent (City Traders)", "Inventory: Lux Soap", "Expense: Electricity bill", "Expense: Tea for staff"}))
        << "newest first, titles without their tags";

    // The lower-case query must still find "Inventory: Lux Soap". One card is left, while the
    // chips keep counting all four items.
    type(sheet, "soap");
    sheet->setPeriod(P::today);
    EXPECT_EQ(counts(sheet), expected);
    EXPECT_EQ(sheet->countLabel()->text(), "1 item");

    // Query and period are put back to showing everything, so that the section chip alone decides
    // the next list.
    type(sheet, "");
    sheet->dateChip(P::all)->click();
    sheet->sectionChip(S::cashExpense)->click();
    settle();
    EXPECT_EQ(sheet->sectionChip(S::cashExpense)->kind(), ButtonKind::filled);
    EXPECT_EQ(sheet->sectionChip(S::all)->kind(), ButtonKind::outlined);
    EXPECT_EQ(cardTitles(sheet), (QStringList{"Cash Book: Rent (City Traders)", "Expense: Electricity bill", "Expense: Tea for staff"}));

    // A card: its section's badge, the amount line in red, when it went and the days left.
    QWidget* card = sheet->cards().first();
    EXPECT_EQ(text(card, "recycleBinBadge"), "CASHBOOK");
    EXPECT_EQ(card->findChild<ElidedLabel*>("recycleBinCardAmount")->fullText(), "Rs 500 • CASH IN");
    EXPECT_EQ(text(card, "recycleBinCardTime"), "Deleted 1 min ago");
    // 30 days less one minute is 29 full days, and the part day is dropped.
    EXPECT_EQ(text(card, "recycleBinDaysLeft"), "29 days left");
    // The age of 50 h 1 min is 2 full days. What remains of the 30 days is 27 days 21 h 59 min,
    // shown as 27.
    clock.advance(std::chrono::hours(50));  // 50 h 1 min after the deletion
    sheet->setSection(S::stock);
    EXPECT_EQ(text(sheet->cards().first(), "recycleBinCardTime"), "Deleted 2 days ago");
    EXPECT_EQ(text(sheet->cards().first(), "recycleBinDaysLeft"), "27 days left");
    EXPECT_EQ(text(sheet->cards().first(), "recycleBinBadge"), "STOCK");
}

TEST_F(RecycleBinSheetTest, AQueryOfSpacesOnAnEmptyListIsFilteringAndResetClearsIt)
{
    RecycleBinSheet* sheet = open();
    // The field is not empty, so the clear control shows and the sheet speaks of a search without
    // matches, although the bin itself holds nothing.
    type(sheet, "   ");
    EXPECT_TRUE(sheet->clearSearchAction()->isVisible());
    EXPECT_EQ(sheet->emptyTitle()->text(), "No matching deleted entries");
    EXPECT_EQ(text(sheet, "recycleBinEmptyText"), "Try adjusting your search query or section filters.");
    ASSERT_TRUE(sheet->resetButton()->isVisible());
    // Section and period are changed as well, so that the reset has all three parts of the filter
    // to undo.
    sheet->setSection(S::bills);
    sheet->setPeriod(P::last7Days);

    sheet->resetButton()->click();
    settle();
    EXPECT_EQ(sheet->searchField()->text(), "");
    // The field and the filter are checked apart: an emptied field with the old query still in the
    // filter would go on hiding cards.
    EXPECT_EQ(sheet->filter().query, "");
    EXPECT_EQ(sheet->filter().section, S::all);
    EXPECT_EQ(sheet->filter().period, P::all);
    EXPECT_EQ(sheet->emptyTitle()->text(), "Recycle Bin is Empty");
    EXPECT_FALSE(sheet->resetButton()->isVisible());
    EXPECT_FALSE(sheet->clearSearchAction()->isVisible());
    EXPECT_EQ(sheet->sectionChip(S::all)->kind(), ButtonKind::filled);
}

TEST_F(RecycleBinSheetTest, SpacesFilterNothingTheQueryIsTrimmedAndTheClearControlEmptiesIt)
{
    fillBin();
    RecycleBinSheet* sheet = open();
    // Trimmed to nothing, the query matches all four items. The spaces change the wording of an
    // empty list, as the test before shows, but not which cards are listed.
    type(sheet, "   ");
    EXPECT_EQ(sheet->cards().size(), 4);
    // Trimmed and compared without regard to case, this finds "Rs 500 • CASH IN". "Rs 4500"
    // contains 500 but not "rs 500", so the electricity bill stays out.
    type(sheet, "  RS 500 ");
    EXPECT_EQ(cardTitles(sheet), QStringList{"Cash Book: Rent (City Traders)"});
    type(sheet, "Khalid");
    EXPECT_TRUE(sheet->cards().isEmpty());
    EXPECT_EQ(sheet->emptyTitle()->text(), "No matching deleted entries");
    // With no card left the count label is hidden instead of saying 0 items.
    EXPECT_FALSE(sheet->countLabel()->isVisible());

    sheet->clearSearchAction()->trigger();
    settle();
    EXPECT_EQ(sheet->searchField()->text(), "");
    EXPECT_EQ(sheet->cards().size(), 4);
    EXPECT_FALSE(sheet->emptyState()->isVisible());
    EXPECT_FALSE(sheet->clearSearchAction()->isVisible());
}

TEST_F(RecycleBinSheetTest, TheCustomChipPicksARangeOfTheLast90DaysAndAFixedChipForgetsIt)
{
    fillBin();
    RecycleBinSheet* sheet = open();
    // Taken from the fake clock in local time, because the calendar deals in local dates. The
    // system date could differ from it.
    const QDate today = clock.now().toLocalTime().date();

    sheet->dateChip(P::custom)->click();
    settle();
    auto* picker = sheet->window()->findChild<DateRangePickerDialog*>();
    ASSERT_TRUE(picker && picker->isVisible());
    // Counted in seconds, not with addDays(): 90 spans of 24 hours can land on another date than
    // 90 calendar days when the clocks change in between.
    EXPECT_EQ(picker->calendar()->minimumDate(), clock.now().toLocalTime().addSecs(-90 * 86400).date());
    EXPECT_EQ(picker->calendar()->maximumDate(), today);
    EXPECT_EQ(picker->range(), (RecycleBinDays{clock.now().toLocalTime().addSecs(-7 * 86400).date(), today})) << "the last week to begin with";
    // The first pick starts a range of one day, the second extends it to -5 to -2. The third lies
    // past the calendar's maximum date and must leave the range alone; if it were accepted, it
    // would disturb the finished range.
    picker->pickDay(today.addDays(-5));
    EXPECT_EQ(picker->range(), (RecycleBinDays{today.addDays(-5), today.addDays(-5)})) << "a new range begins";
    picker->pickDay(today.addDays(-2));
    picker->pickDay(today.addDays(1));
    EXPECT_EQ(picker->range(), (RecycleBinDays{today.addDays(-5), today.addDays(-2)})) << "a day after today cannot be chosen";
    picker->applyButton()->click();
    settle();
    EXPECT_EQ(sheet->filter().period, P::custom);
    EXPECT_EQ(sheet->filter().customRange, (RecycleBinDays{today.addDays(-5), today.addDays(-2)}));
    // A default QLocale, so the expected day and month names follow the application's locale
    // rather than fixed English ones.
    const QLocale locale;
    EXPECT_EQ(sheet->dateChip(P::custom)->text(),
              locale.toString(today.addDays(-5), QStringLiteral("dd MMM")) + " - " + locale.toString(today.addDays(-2), QStringLiteral("dd MMM")));
    EXPECT_EQ(sheet->dateChip(P::custom)->kind(), ButtonKind::filled);
    // The chosen range ends two days ago, and the four items were deleted at the fake clock's
    // present time.
    EXPECT_TRUE(sheet->cards().isEmpty()) << "everything went today";
    EXPECT_TRUE(sheet->resetButton()->isVisible());

    // Reopened, it starts on the range chosen; turned down, it changes nothing.
    sheet->dateChip(P::custom)->click();
    settle();
    // Looked up again, because the pointer from the first opening may no longer be valid once that
    // dialog has been applied and closed.
    picker = sheet->window()->findChild<DateRangePickerDialog*>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->range(), (RecycleBinDays{today.addDays(-5), today.addDays(-2)}));
    // A new day is picked before the dialog is turned down, so the check shows that an unfinished
    // choice never reaches the sheet's filter.
    picker->pickDay(today);
    picker->reject();
    settle();
    EXPECT_EQ(sheet->filter().customRange, (RecycleBinDays{today.addDays(-5), today.addDays(-2)}));

    sheet->dateChip(P::today)->click();
    settle();
    EXPECT_EQ(sheet->filter().period, P::today);
    // The range must be empty and not merely ignored, and the chip drops the dates from its label.
    EXPECT_FALSE(sheet->filter().customRange.has_value());
    EXPECT_EQ(sheet->dateChip(P::custom)->text(), "Custom Range");
    EXPECT_EQ(sheet->cards().size(), 4);
}

TEST_F(RecycleBinSheetTest, AFailedRestoreSaysWhyAndKeepsTheCard)
{
    fillBin();
    RecycleBinSheet* sheet = open();
    // The first card is the newest item, the cash book entry, whose saved copy has no amount. The
    // id is kept because the button is looked up by it again after the failure.
    const QString id = sheet->cards().first()->property("tvItemId").toString();
    KitButton* restore = sheet->restoreButton(id);
    ASSERT_TRUE(restore);
    EXPECT_EQ(restore->text(), "Restore");
    restore->click();
    // The restore finishes some time after the click, and its message is the sign that it has
    // ended. The checks below would be too early without this wait.
    ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(SnackBar::lastText(), "An entry without an amount cannot be put back.") << "the ledger's own rule";
    // The bin's state and the sheet are checked separately: a card could remain on screen after
    // its item had been lost from the bin, or the other way round.
    EXPECT_EQ(bin().state().items.size(), 4) << "the item stays in the bin";
    EXPECT_EQ(sheet->cards().size(), 4);
    ASSERT_TRUE(sheet->restoreButton(id));
    EXPECT_TRUE(sheet->restoreButton(id)->isEnabled()) << "it can be tried again";

    // A refusal without a reason still says which record stayed.
    SnackBar::clearLast();
    // Passes an outcome straight to the sheet, with an empty reason. The message then falls back
    // to naming the record by its title without the tag.
    sheet->showRestoreOutcome(bin().state().items.first(), RecycleBinRestore::failed(QString()));
    EXPECT_EQ(SnackBar::lastText(), "\"Cash Book: Rent (City Traders)\" could not be restored.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
}

TEST_F(RecycleBinSheetTest, ARestoredRecordIsAnnouncedByItsCleanTitle)
{
    fillBin();
    RecycleBinSheet* sheet = open();
    // Only the announcement is exercised: no restore runs, so the item stays in the bin and the
    // product is still at position 1 below.
    sheet->showRestoreOutcome(bin().state().items.first(), RecycleBinRestore::done());
    EXPECT_EQ(SnackBar::lastText(), "✓ Restored \"Cash Book: Rent (City Traders)\" to its exact section!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);

    // Put back for real: the product returns to the catalogue and its card leaves the sheet.
    SnackBar::clearLast();
    // Items are held newest first, so position 1 is the product, deleted just before the cash book
    // entry. The id is copied now because the item leaves the list.
    const QString product = bin().state().items.at(1).id;
    ASSERT_EQ(bin().state().items.at(1).entityType, "product");
    sheet->restoreButton(product)->click();
    // The message was cleared above for the sake of this wait: with the earlier one still in place
    // it would end at once, before the restore was done.
    ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "✓ Restored \"Inventory: Lux Soap\" to its exact section!");
    EXPECT_EQ(sheet->cards().size(), 3);
    EXPECT_FALSE(sheet->restoreButton(product));
    // The catalogue is waited for separately, as its list may be filled later than the message
    // appears.
    ASSERT_TRUE(waitUntil([] { return !productsProvider().state().listOrEmpty().isEmpty(); }));
    EXPECT_EQ(productsProvider().state().listOrEmpty().first().name, "Restored Product") << "a copy without a name gets the placeholder";
}

TEST_F(RecycleBinSheetTest, TheSheetFollowsTheBin)
{
    RecycleBinSheet* sheet = open();
    EXPECT_TRUE(sheet->cards().isEmpty());
    // Added while the sheet is already open, with no call on the sheet itself, so the new card can
    // come only from the sheet listening to the bin.
    deleted("supplier", "party", QStringLiteral("Supplier: Ali Traders"), "Phone: 0300 1234567");
    settle();
    ASSERT_EQ(sheet->cards().size(), 1);
    // The badge names the kind of record, a supplier, while the chip below counts it under the
    // wider party section.
    EXPECT_EQ(text(sheet->cards().first(), "recycleBinBadge"), "SUPPLIER");
    EXPECT_EQ(sheet->sectionChip(S::party)->property("tvCount").toInt(), 1);
    EXPECT_FALSE(sheet->emptyState()->isVisible());
}

TEST_F(RecycleBinSheetTest, TheSidebarsRecycleBinEntryOpensTheSheet)
{
    auto page = std::make_unique<DesktopLayoutScaffold>(new QWidget, QStringLiteral("/dashboard"));
    page->resize(1366, 768);
    page->show();
    settle();
    QPushButton* entry = page->sidebar()->entryButton("Recycle Bin");
    ASSERT_TRUE(entry) << "every device that sees the frame has the entry";
    EXPECT_EQ(entry->text(), "Recycle Bin");
    entry->click();
    settle();
    // Searched for beneath the page, so this also shows that the entry opens the sheet inside the
    // window it belongs to.
    auto* sheet = page->findChild<RecycleBinSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    sheet->closeButton()->click();
    settle();
    // Settling first lets the closed sheet be deleted. A sheet that was merely hidden would still
    // be found here.
    EXPECT_FALSE(page->findChild<RecycleBinSheet*>());
}

TEST_F(RecycleBinSheetTest, PicturesShowTheSheetWholeInEnglishAndUrdu)
{
    fillBin();
    // A long title with brackets, to strain the card's layout in the narrow pictures.
    deleted("staff", "staff", QStringLiteral("Staff: Muhammad Usman Khan (Senior Cashier, Evening Shift)"), "Role: Cashier • Salary: Rs 35000");
    // Added last, so the invoice is the newest item and the first card, which the Urdu checks
    // below rely on.
    deleted("invoice", "bills", QStringLiteral("Invoice #INV-0042"), "Rs 2350 • PAID");
    const auto sheetOver = [](QWidget& window) -> QWidget* { return showRecycleBinSheet(&window); };
    renderLooks("recycle_bin_sheet", [] { return new QWidget; }, sheetOver, kWindowLooks);
    renderLooks(
        "recycle_bin_sheet_empty", [] { return new QWidget; },
        [](QWidget& window) -> QWidget* {
            // All three filters are set and the query matches nothing, so the picture shows the
            // empty state for a filtered list, with its reset control.
            RecycleBinSheet* sheet = showRecycleBinSheet(&window);
            sheet->setSection(S::bills);
            sheet->setPeriod(P::today);
            sheet->searchField()->setText(QStringLiteral("Khalid"));
            return sheet;
        },
        std::span(kWindowLooks, 1));
    // Opens the sheet, presses its custom chip and hands back the dialog instead of the sheet, so
    // that the picker is what gets pictured.
    const auto pickerOver = [](QWidget& window) -> QWidget* {
        showRecycleBinSheet(&window)->dateChip(P::custom)->click();
        settle();
        return window.findChild<DateRangePickerDialog*>();
    };
    renderLooks("recycle_bin_date_range", [] { return new QWidget; }, pickerOver, std::span(kWindowLooks, 2));

    chooseLanguage(QStringLiteral("ur"));
    // The window is created after the language is chosen, so the sheet is built in Urdu from the
    // start.
    host = std::make_unique<QWidget>();
    host->resize(400, 800);
    host->show();
    RecycleBinSheet* sheet = showRecycleBinSheet(host.get());
    settle();
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(text(sheet, "recycleBinTitle"), translate(QStringLiteral("Recycle Bin")));
    // The comparison before this one would also pass if the text had no translation and came back
    // unchanged. This one rules that out.
    EXPECT_NE(text(sheet, "recycleBinTitle"), "Recycle Bin") << "the sheet speaks Urdu";
    QWidget* first = sheet->cards().first();
    // The test does not move the clock itself, and the expected text still counts one minute.
    EXPECT_EQ(text(first, "recycleBinCardTime"), translate(QStringLiteral("Deleted %1 min ago")).arg(1));
    EXPECT_EQ(text(first, "recycleBinBadge"), translate(QStringLiteral("BILL")));
    EXPECT_EQ(first->findChild<ElidedLabel*>("recycleBinCardTitle")->fullText(), "Invoice #INV-0042")
        << "a stored title is shown as stored";
    EXPECT_EQ(englishTextsShown(sheet), QStringList{}) << "every fixed text of the sheet speaks Urdu";
    expectSoundLayout(QStringLiteral("recycle_bin_sheet_urdu_check"), *host);
    // Urdu dates read from the right as a whole: the first day where the reader begins.
    sheet->dateChip(P::custom)->click();
    settle();
    auto* picker = host->findChild<DateRangePickerDialog*>();
    ASSERT_TRUE(picker);
    // U+2067 is Unicode's right-to-left isolate. It makes the date range read as one right-to-left
    // unit whatever digits and letters it holds. The chip's label must begin with it too, as
    // checked after the range is applied.
    EXPECT_TRUE(picker->rangeText()->text().startsWith(QChar(0x2067))) << picker->rangeText()->text().toStdString();
    picker->applyButton()->click();
    settle();
    EXPECT_TRUE(sheet->dateChip(P::custom)->text().startsWith(QChar(0x2067)));
    EXPECT_EQ(englishTextsShown(sheet), QStringList{});
    // The sheet and its window are closed before the pictures below open windows of their own.
    sheet->reject();
    host.reset();
    settle();
    // The phone look comes first on purpose: the date range picture takes a span of one and so is
    // drawn at that size only.
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks("recycle_bin_sheet", [] { return new QWidget; }, sheetOver, kUrduLooks);
    renderLooks("recycle_bin_date_range", [] { return new QWidget; }, pickerOver, std::span(kUrduLooks, 1));
    // Undoes the switch to Urdu made halfway through this test.
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
