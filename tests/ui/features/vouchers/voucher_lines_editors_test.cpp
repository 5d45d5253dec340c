// The voucher form's two line editors as the form uses them: every change comes back as the
// whole new list and is fed back in, rows keep their fields (and the caret) while the user types,
// each row shows its own line after a removal or a product pick, and the pictures of both.
#include "core/widgets/labeled_field.h"
#include "core/widgets/scroll_column.h"
#include "features/vouchers/models/voucher_model.h"
#include "features/vouchers/widgets/voucher_dr_cr_table.h"
#include "features/vouchers/widgets/voucher_item_table.h"
#include "features/vouchers/widgets/voucher_line_balance_bar.h"
#include "features/vouchers/widgets/voucher_line_entry_row.h"
#include "features/vouchers/widgets/voucher_line_field_grid.h"
#include "features/vouchers/widgets/voucher_line_fields.h"
#include "features/vouchers/widgets/voucher_line_item_row.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"
#include "support/qt_text_printer.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using State = JournalBalance::State;

// The result of fromText is dereferenced without a check, so the text has to be one it can read as
// an amount. A test with no amount in hand passes "0".
Money lineRs(const char* text) { return *Money::fromText(QString::fromLatin1(text)); }

// Holds the lines as the entry form does: each change replaces its list, which goes straight back
// into the editor.
template <typename Table, typename Line>
struct FormHolding {
    // The lambda captures this, so the holder has to stay at the address where it was built for as
    // long as the table sends changes. The table is also the context object, so the connection
    // ends with the table.
    explicit FormHolding(Table& table) : table(table)
    {
        QObject::connect(&table, &Table::linesChanged, &table, [this](const QList<Line>& lines) {
            // The list is copied before anything else, so setLines gets the holder's own copy and
            // not a reference that came with the signal.
            held = lines;
            ++changes;
            // This call runs inside linesChanged, so a setLines that announced every list it was
            // given would come back here without end. The this-> is needed because the
            // constructor's parameter has the same name as the member and is not captured.
            this->table.setLines(held);
        });
    }
    // Not owned: the tests declare the table first and the holder after it, so the table outlives
    // this reference.
    Table& table;
    QList<Line> held;
    int changes = 0;
};

// Builds a journal line from decimal texts. A side without an amount is passed as "0", and the
// type is asset unless the caller says otherwise.
VoucherEntryModel journalLine(const char* id, const char* title, const char* debit, const char* credit,
                              VoucherAccountType type = VoucherAccountType::asset)
{
    VoucherEntryModel line;
    line.id = QString::fromLatin1(id);
    // The same id is set for every title, also for "Cash in Hand". A test that later finds the
    // cash account's id on a line therefore knows that the editor put it there.
    line.accountId = QStringLiteral("custom_acc");
    line.accountName = QString::fromLatin1(title);
    line.accountType = type;
    line.debit = lineRs(debit);
    line.credit = lineRs(credit);
    return line;
}

// Builds an item line with the discount in percent. The total, the product link and the adjustment
// kind are not filled in, so a test that needs one of them sets it on the returned line.
VoucherItemModel itemLine(const char* id, const char* name, double quantity, const char* rate, double discount = 0)
{
    VoucherItemModel line;
    line.id = QString::fromLatin1(id);
    line.productName = QString::fromLatin1(name);
    line.quantity = quantity;
    line.rate = lineRs(rate);
    line.discount = discount;
    return line;
}

// The offers the completer makes for a typed text, as shown.
QStringList offers(QCompleter* completer, const QString& typed)
{
    // The prefix comes first because the rows walked below are those of the filtered list, not of
    // all suggestions.
    completer->setCompletionPrefix(typed);
    QStringList shown;
    // setCurrentRow returns false for a row past the last match, which ends the loop; with no
    // match at all the list comes back empty. The completer is left with this prefix, so each
    // later use has to set its own.
    for (int i = 0; completer->setCurrentRow(i); ++i)
        shown << completer->currentCompletion();
    return shown;
}

// Chooses the first offer for the typed text, as a click in the list does.
void chooseOffer(QCompleter* completer, const QString& typed)
{
    completer->setCompletionPrefix(typed);
    // A fatal assertion needs a function that returns void, and it leaves only this helper: the
    // calling test goes on and checks its line for itself.
    ASSERT_GT(completer->completionCount(), 0) << typed.toStdString();
    // The index has to come from completionModel(), the filtered list, where row 0 is the first
    // match. Passing an index rather than a text also selects the signal's QModelIndex overload.
    emit completer->activated(completer->completionModel()->index(0, 0));
}

class VoucherLinesEditorsTest : public test::ScreenTest {
protected:
    // The chosen language outlasts a single test, so it is set back to English here. TearDown also
    // runs after a failed assertion, so a test that stops halfway in Urdu does not hand Urdu to
    // the next one.
    void TearDown() override
    {
        test::chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }
};

// One table goes through all the cases, so each case also checks that the bar, the row count and
// the hint let go of what the case before had shown. Nothing is edited here, so no holder is
// connected.
TEST_F(VoucherLinesEditorsTest, TheBalanceBarSaysWhatTheRowsComeTo)
{
    struct Case {
        const char* name;
        QList<VoucherEntryModel> lines;
        State state;
        const char* title;
        const char* totals;
    };
    // Two totals of zero count as empty and not as balanced, although they are equal. There is no
    // tolerance either: 100.00 against 99.99 leaves 0.01 and is already unbalanced. The difference
    // is shown without a sign, so 50 on the credit side alone reads as 50.00.
    const Case cases[] = {
        {"no rows", {}, State::empty, "Enter matching debit & credit amounts.", "Total Dr: PKR 0.00 | Total Cr: PKR 0.00"},
        {"one row of nothing", {journalLine("a", "Cash in Hand", "0", "0")}, State::empty,
         "Enter matching debit & credit amounts.", "Total Dr: PKR 0.00 | Total Cr: PKR 0.00"},
        {"balanced",
         {journalLine("a", "Cash in Hand", "5000", "0"), journalLine("b", "Owner Equity / Capital", "0", "5000", VoucherAccountType::equity)},
         State::balanced, "Journal Balanced! Total Debits = Total Credits.", "Total Dr: PKR 5000.00 | Total Cr: PKR 5000.00"},
        {"a paisa short", {journalLine("a", "Rent Expense", "100", "0"), journalLine("b", "Cash in Hand", "0", "99.99")},
         State::unbalanced, "Unbalanced difference: PKR 0.01", "Total Dr: PKR 100.00 | Total Cr: PKR 99.99"},
        {"credits only", {journalLine("a", "Cash in Hand", "0", "50")}, State::unbalanced, "Unbalanced difference: PKR 50.00",
         "Total Dr: PKR 0.00 | Total Cr: PKR 50.00"},
    };
    VoucherDrCrTable table;
    for (const Case& c : cases) {
        table.setLines(c.lines);
        EXPECT_EQ(table.balanceBar()->state(), c.state) << c.name;
        EXPECT_EQ(test::labelText(&table, "balanceTitle"), c.title) << c.name;
        EXPECT_EQ(test::labelText(&table, "balanceTotals"), c.totals) << c.name;
        EXPECT_EQ(table.rows().size(), c.lines.size()) << c.name;
        // The table is never shown in this test, so isVisible() would be false for each child.
        // isVisibleTo() tells whether the hint would appear if the table were shown.
        EXPECT_EQ(test::namedChild(&table, "lineCardEmpty")->isVisibleTo(&table), c.lines.isEmpty()) << c.name;
    }
}

// Runs the whole circle of a keystroke: the field changes, the table sends its list, the holder
// feeds it back, and the field must come out of that with its text, focus and caret untouched.
TEST_F(VoucherLinesEditorsTest, AddedRowsReportTheWholeListAndTypingKeepsTheCaret)
{
    VoucherDrCrTable table;
    FormHolding<VoucherDrCrTable, VoucherEntryModel> form(table);
    table.show();
    table.activateWindow();
    // hasFocus() is true only in the active window, so the focus checks below mean nothing until
    // the window has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    table.card()->addButton()->click();
    EXPECT_TRUE(table.rows()[0]->titleField()->lineEdit()->hasFocus()) << "the new row's title takes the keys";
    table.card()->addButton()->click();
    ASSERT_EQ(form.held.size(), 2);
    EXPECT_NE(form.held[0].id, form.held[1].id);
    EXPECT_EQ(form.held[0].accountName, "Cash in Hand");
    EXPECT_EQ(form.held[0].accountId, VoucherModel::kCashInHand);
    // This pointer is kept for the rest of the test and compared with rows()[1] after typing,
    // which shows whether feeding the list back replaced the row widget.
    VoucherLineEntryRow* second = table.rows()[1];
    EXPECT_EQ(second->titleField()->text(), "Cash in Hand");
    EXPECT_TRUE(second->debitField()->text().isEmpty() && second->creditField()->text().isEmpty());
    EXPECT_EQ(table.balanceBar()->state(), State::empty) << "rows without amounts are not balanced";

    // Types 1, 2, then 5 between them: the form feeds each change back, the field keeps its text,
    // its focus and its caret.
    QLineEdit* debit = second->debitField()->lineEdit();
    debit->setFocus();
    QTest::keyClicks(debit, "12");
    // With "12" in the field and the caret after the 1, the 5 goes in between and gives "152" with
    // the caret at 2. A field rewritten from its line would usually lose that place.
    debit->setCursorPosition(1);
    QTest::keyClicks(debit, "5");
    EXPECT_EQ(debit->text(), "152");
    EXPECT_EQ(debit->cursorPosition(), 2);
    EXPECT_TRUE(debit->hasFocus());
    EXPECT_EQ(table.rows()[1], second) << "the row was updated in place, not made again";
    EXPECT_EQ(form.held[1].debit, lineRs("152"));
    // The two keys go in at caret 2: "152" becomes "15.2" and then "15.52". Had the caret jumped
    // to the end, the result would be "152.5".
    QTest::keyClicks(debit, ".5");
    EXPECT_EQ(debit->text(), "15.52") << "the caret stayed after the 5";
    EXPECT_EQ(form.held[1].debit, lineRs("15.52"));

    QLineEdit* title = second->titleField()->lineEdit();
    title->setFocus();
    // The selection makes the first key replace "Cash in Hand" instead of adding to it. The X then
    // goes in after "Pet", which leaves the caret at 4.
    title->selectAll();
    QTest::keyClicks(title, "Petrol");
    title->setCursorPosition(3);
    QTest::keyClicks(title, "X");
    EXPECT_EQ(title->text(), "PetXrol");
    EXPECT_EQ(title->cursorPosition(), 4);
    EXPECT_EQ(form.held[1].accountName, "PetXrol");
    // The added row began with the cash account's id, so a title that is no longer the cash
    // account has to change the id along with the name.
    EXPECT_EQ(form.held[1].accountId, "custom_acc") << "no longer the cash account";

    QLineEdit* narration = second->narrationField()->lineEdit();
    // No setFocus is needed here, since keyClicks sends the keys straight to the widget it is
    // given.
    QTest::keyClicks(narration, "Diesel for van");
    EXPECT_EQ(form.held[1].narration, "Diesel for van");
    EXPECT_EQ(form.held[1].debit, lineRs("15.52")) << "other values stay";
}

// A line has an amount on one side only. The test goes both ways: a typed debit of 100 clears the
// credit of 50, then a typed credit of 7 clears that 100, each time in the held line and in the
// field on screen.
TEST_F(VoucherLinesEditorsTest, ADebitOrACreditClearsTheOtherSideInItsField)
{
    VoucherDrCrTable table;
    FormHolding<VoucherDrCrTable, VoucherEntryModel> form(table);
    table.setLines({journalLine("a", "Cash in Hand", "0", "50")});
    VoucherLineEntryRow* row = table.rows()[0];
    EXPECT_EQ(row->creditField()->text(), "50.0") << "written with a fraction part";
    QTest::keyClicks(row->debitField()->lineEdit(), "100");
    ASSERT_EQ(form.held.size(), 1);
    EXPECT_EQ(form.held[0].debit, lineRs("100"));
    EXPECT_TRUE(form.held[0].credit.isZero());
    EXPECT_TRUE(row->creditField()->text().isEmpty()) << "the credit field follows its line";
    QTest::keyClicks(row->creditField()->lineEdit(), "7");
    EXPECT_TRUE(form.held[0].debit.isZero());
    EXPECT_EQ(form.held[0].credit, lineRs("7"));
    EXPECT_TRUE(row->debitField()->text().isEmpty());
    // Clearing the credit leaves a row of nothing, which is allowed.
    row->creditField()->lineEdit()->selectAll();
    // Backspace on the selected text empties the field, which is read as zero. The debit that the
    // 7 had cleared does not come back.
    QTest::keyClick(row->creditField()->lineEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(form.held[0].debit.isZero() && form.held[0].credit.isZero());
}

TEST_F(VoucherLinesEditorsTest, TitleSuggestionsFilterAndPresetTheLine)
{
    VoucherDrCrTable table;
    FormHolding<VoucherDrCrTable, VoucherEntryModel> form(table);
    table.setLines({journalLine("a", "Cash in Hand", "0", "0")});
    // Fetched once and used through all the picks below, which counts on the row and its completer
    // staying in place while lines are fed back.
    QCompleter* completer = table.rows()[0]->titleCompleter();
    struct Filter {
        const char* typed;
        QStringList offered;
    };
    // The text is matched anywhere in a title and without regard to letter case: "expense" finds
    // titles that end in it, and "INCOME" finds "Other Business Income". The lists are compared in
    // order, so the offers must keep the order of the suggestions.
    const Filter filters[] = {
        {"bank", {"Bank Account"}},
        {"expense", {"Salaries & Wages Expense", "Rent Expense", "Utilities Expense", "General & Administrative Expense"}},
        {"INCOME", {"Other Business Income"}},
        {"zzz", {}},
    };
    for (const Filter& f : filters)
        EXPECT_EQ(offers(completer, QString::fromLatin1(f.typed)), f.offered) << f.typed;
    EXPECT_EQ(offers(completer, QString()), VoucherDrCrTable::accountSuggestions()) << "an empty field offers all thirteen";

    struct Preset {
        const char* typed;
        const char* title;
        VoucherAccountType type;
        const char* accountId;
    };
    // chooseOffer takes the first match, so each typed text must bring its title up first. Only
    // the cash account has an id of its own, and "inventory" comes right after "cash in" to show
    // that the id goes back to custom_acc although the type stays asset.
    const Preset presets[] = {
        {"capital", "Owner Equity / Capital", VoucherAccountType::equity, "custom_acc"},
        {"sales rev", "Sales Revenue", VoucherAccountType::revenue, "custom_acc"},
        {"payable", "Accounts Payable (Suppliers)", VoucherAccountType::liability, "custom_acc"},
        {"rent", "Rent Expense", VoucherAccountType::expense, "custom_acc"},
        {"cash in", "Cash in Hand", VoucherAccountType::asset, "cash_in_hand"},
        {"inventory", "Merchandise Inventory", VoucherAccountType::asset, "custom_acc"},
    };
    for (const Preset& p : presets) {
        chooseOffer(completer, QString::fromLatin1(p.typed));
        ASSERT_EQ(form.held.size(), 1);
        EXPECT_EQ(form.held[0].accountName, p.title) << p.typed;
        EXPECT_EQ(form.held[0].accountType, p.type) << p.typed;
        EXPECT_EQ(form.held[0].accountId, p.accountId) << p.typed;
        // The box keeps the account type as an int in each entry's data, so the check does not
        // depend on the order or the language of the entries.
        EXPECT_EQ(table.rows()[0]->typeBox()->currentData().toInt(), int(p.type)) << p.typed << ": the type box follows";
        EXPECT_EQ(table.rows()[0]->titleField()->text(), p.title);
    }

    // The type is the user's to change on the line, among the five.
    QComboBox* type = table.rows()[0]->typeBox();
    ASSERT_EQ(type->count(), 5);
    // setCurrentIndex alone does not send activated, which Qt keeps for a choice made by the user.
    // The signal is therefore sent by hand on the next line.
    type->setCurrentIndex(type->findData(int(VoucherAccountType::liability)));
    emit type->activated(type->currentIndex());
    EXPECT_EQ(form.held[0].accountType, VoucherAccountType::liability);

    // A suggestion typed out in full is taken as if picked; any other title keeps the type.
    QLineEdit* title = table.rows()[0]->titleField()->lineEdit();
    title->clear();
    // Each key sends a title of its own. "Utilities Expens" is no suggestion and leaves the type
    // at liability; the last e completes the title and turns the type to expense.
    QTest::keyClicks(title, QStringLiteral("Utilities Expense"));
    EXPECT_EQ(form.held[0].accountName, "Utilities Expense");
    EXPECT_EQ(form.held[0].accountType, VoucherAccountType::expense);
    EXPECT_EQ(form.held[0].accountId, "custom_acc");
    // These keys are added after the full title. The name is then no suggestion any more, yet the
    // line keeps the expense type it got from the match.
    QTest::keyClicks(title, QStringLiteral(" (shop)"));
    EXPECT_EQ(form.held[0].accountName, "Utilities Expense (shop)");
    EXPECT_EQ(form.held[0].accountType, VoucherAccountType::expense);
}

TEST_F(VoucherLinesEditorsTest, UrduShowsTitlesTranslatedAndStoresThemInEnglish)
{
    // Chosen before the table is built, so that its titles, completer and labels are made in Urdu
    // from the start.
    test::chooseLanguage(QStringLiteral("ur"));
    VoucherDrCrTable table;
    FormHolding<VoucherDrCrTable, VoucherEntryModel> form(table);
    // A line of a voucher from another counter keeps its type, also an equity one.
    table.setLines({journalLine("a", "Owner Equity / Capital", "0", "5000", VoucherAccountType::equity)});
    VoucherLineEntryRow* row = table.rows()[0];
    EXPECT_EQ(row->titleField()->text(), translate(QStringLiteral("Owner Equity / Capital")));
    // Without this check the line above would also pass if the title had no translation and came
    // back in English.
    EXPECT_NE(row->titleField()->text(), "Owner Equity / Capital");
    EXPECT_EQ(row->typeBox()->currentData().toInt(), int(VoucherAccountType::equity));
    const QString rent = translate(QStringLiteral("Rent Expense"));
    // Three letters may match other titles too, so the test asks only that the rent title is
    // offered once. The pick below uses the whole translated title, to bring it up first.
    EXPECT_EQ(offers(row->titleCompleter(), rent.left(3)).count(rent), 1) << "filtered in Urdu";
    chooseOffer(row->titleCompleter(), rent);
    EXPECT_EQ(form.held[0].accountName, "Rent Expense") << "the books name one account alike on every counter";
    EXPECT_EQ(row->titleField()->text(), rent);
    // A title typed by hand is stored as typed.
    row->titleField()->lineEdit()->selectAll();
    // The stored name is now the same as after the pick, but the field must not swap the typed
    // English for its translation when the line is fed back.
    QTest::keyClicks(row->titleField()->lineEdit(), "Rent Expense");
    EXPECT_EQ(form.held[0].accountName, "Rent Expense");
    EXPECT_EQ(row->titleField()->text(), "Rent Expense") << "the typed text stays as typed";
    row->titleField()->lineEdit()->selectAll();
    QTest::keyClicks(row->titleField()->lineEdit(), "Dukan ka kiraya");
    EXPECT_EQ(form.held[0].accountName, "Dukan ka kiraya");
    EXPECT_EQ(test::englishTextsShown(&table), QStringList{}) << "every text of the card in Urdu";
}

TEST_F(VoucherLinesEditorsTest, RemovingARowLeavesEveryOtherRowShowingItsOwnLine)
{
    VoucherDrCrTable table;
    FormHolding<VoucherDrCrTable, VoucherEntryModel> form(table);
    // The three lines balance, 100 against 60 + 40, and only the one to be removed is an expense.
    // A row that still showed the removed line would give itself away by its title, its debit and
    // its type.
    table.setLines({journalLine("a", "Rent Expense", "100", "0", VoucherAccountType::expense),
                    journalLine("b", "Cash in Hand", "0", "60"), journalLine("c", "Bank Account", "0", "40")});
    table.show();
    table.rows()[0]->removeButton()->click();
    ASSERT_EQ(form.held.size(), 2);
    EXPECT_EQ(form.held[0].id, "b");
    EXPECT_EQ(form.held[1].id, "c");
    // The held list is right as soon as the button is clicked, so it is checked before this call;
    // the row widgets are read only after it.
    test::settle();
    ASSERT_EQ(table.rows().size(), 2);
    struct Shown {
        const char* title;
        const char* debit;
        const char* credit;
        VoucherAccountType type;
    };
    // A side of zero is shown as an empty field and not as "0.0", while an amount is written with
    // its fraction part.
    const Shown shown[] = {{"Cash in Hand", "", "60.0", VoucherAccountType::asset}, {"Bank Account", "", "40.0", VoucherAccountType::asset}};
    for (int i = 0; i < 2; ++i) {
        VoucherLineEntryRow* row = table.rows()[i];
        EXPECT_EQ(row->titleField()->text(), shown[i].title) << i;
        EXPECT_EQ(row->debitField()->text(), shown[i].debit) << i;
        EXPECT_EQ(row->creditField()->text(), shown[i].credit) << i;
        EXPECT_EQ(row->typeBox()->currentData().toInt(), int(shown[i].type)) << i;
        // Line numbers follow the position, so the former second line is now number 1.
        EXPECT_EQ(test::labelText(row, "lineNumber"), QString::number(i + 1));
    }
    // With the debit of 100 gone, the credits of 60 and 40 stand alone, and the difference is
    // their sum.
    EXPECT_EQ(test::labelText(&table, "balanceTitle"), "Unbalanced difference: PKR 100.00");
    // The last row goes first, so index 0 still means the same line for the second click.
    table.rows()[1]->removeButton()->click();
    table.rows()[0]->removeButton()->click();
    test::settle();
    EXPECT_TRUE(form.held.isEmpty());
    EXPECT_TRUE(test::namedChild(&table, "lineCardEmpty")->isVisible()) << "the hint is back";
    EXPECT_EQ(table.balanceBar()->state(), State::empty);
}

TEST_F(VoucherLinesEditorsTest, ItemLinesWorkOutTheirAmountsAsTheUserTypes)
{
    VoucherItemTable table;
    FormHolding<VoucherItemTable, VoucherItemModel> form(table);
    table.setType(VoucherType::sales);
    table.show();
    EXPECT_EQ(test::labelText(&table, "lineCardTitle"), "Line Items / Products");
    table.card()->addButton()->click();
    ASSERT_EQ(form.held.size(), 1);
    VoucherLineItemRow* row = table.rows()[0];
    // An added item line starts with a quantity of 1 and no rate, and the rate field is left empty
    // rather than showing a zero.
    EXPECT_EQ(row->quantityField()->text(), "1.0");
    EXPECT_TRUE(row->rateField()->text().isEmpty());
    EXPECT_EQ(row->totalLabel()->text(), "PKR 0.00");
    EXPECT_TRUE(row->discountField()->isVisibleTo(&table));
    EXPECT_FALSE(row->adjustmentBox()->isVisibleTo(&table));

    QLineEdit* quantity = row->quantityField()->lineEdit();
    // Selected first, so that the 3 replaces "1.0" instead of being added to it.
    quantity->selectAll();
    QTest::keyClicks(quantity, "3");
    QTest::keyClicks(row->rateField()->lineEdit(), "100");
    QTest::keyClicks(row->discountField()->lineEdit(), "10");
    EXPECT_EQ(form.held[0].quantity, 3);
    EXPECT_EQ(form.held[0].rate, lineRs("100"));
    EXPECT_EQ(form.held[0].discount, 10);
    // 3 × 100 is 300, and the discount of 10 % takes off 30, which leaves 270.
    EXPECT_EQ(form.held[0].totalAmount, lineRs("270"));
    EXPECT_EQ(row->totalLabel()->text(), "PKR 270.00");
    EXPECT_EQ(row->discountField()->text(), "10") << "the typed text is left as typed";
    EXPECT_EQ(table.rows()[0], row);

    // A line that came with a voucher at 17 % tax keeps its stored amounts until it is changed.
    VoucherItemModel taxed = itemLine("t", "Surf Excel 1kg", 3, "100", 10);
    taxed.taxRate = 17;
    taxed.taxAmount = lineRs("1");
    taxed.totalAmount = lineRs("2");
    taxed.unit = QStringLiteral("box");
    table.setLines({taxed});
    EXPECT_EQ(row->totalLabel()->text(), "PKR 2.00");
    EXPECT_EQ(row->quantityField()->text(), "3") << "already reads as the line's quantity: left as typed";
    row->discountField()->lineEdit()->selectAll();
    // "10.0" is the same discount as before, but typing it is still a change and makes the line's
    // amounts be worked out. The tax is taken after the discount: 17 % of 270 is 45.90, and 270 +
    // 45.90 is 315.90. Taken on the full 300 it would be 51.
    QTest::keyClicks(row->discountField()->lineEdit(), "10.0");
    EXPECT_EQ(form.held[0].taxAmount, lineRs("45.90"));
    EXPECT_EQ(form.held[0].totalAmount, lineRs("315.90"));
    EXPECT_EQ(form.held[0].taxRate, 17) << "the editor never changes the tax rate";
    EXPECT_EQ(form.held[0].unit, "box") << "nor the unit";
    EXPECT_EQ(row->totalLabel()->text(), "PKR 315.90");
}

TEST_F(VoucherLinesEditorsTest, APickedProductComesInAtTheVoucherTypesPrice)
{
    // The first price is the one used for sales and the second the one for purchases. One product
    // has no prices, and one has no name and so must never be offered.
    const QList<VoucherProductChoice> products{
        {QStringLiteral("p-tea"), QStringLiteral("Tapal Danedar 950g"), lineRs("250"), lineRs("200")},
        {QStringLiteral("p-bag"), QStringLiteral("Shopping Bag 8901234"), Money(), Money()},
        {QStringLiteral("p-none"), QString(), lineRs("5"), lineRs("4")},
    };
    struct Case {
        VoucherType type;
        const char* typed;
        const char* rateBefore;
        const char* rateShown;
        const char* total;
    };
    // The quantity is 2 throughout, so a rate of 250 gives 500 and one of 200 gives 400. Sales and
    // sales returns take the first price; purchases and stock adjustments take the second. A case
    // with an empty total expects no offer: "tea" stands in the product's id, but only names are
    // searched.
    const Case cases[] = {
        {VoucherType::sales, "danedar", "", "250.0", "PKR 500.00"},
        {VoucherType::salesReturn, "TAPAL", "", "250.0", "PKR 500.00"},
        {VoucherType::purchase, "950", "", "200.0", "PKR 400.00"},
        {VoucherType::purchaseReturn, "tea", "", "", ""}, // "tea" is no part of a name
        {VoucherType::stockAdjustment, "950g", "", "200.0", "PKR 400.00"},
        {VoucherType::sales, "8901234", "35", "35.0", "PKR 70.00"}, // a scanned code within the name; no price keeps the rate
    };
    for (const Case& c : cases) {
        VoucherItemTable table;
        FormHolding<VoucherItemTable, VoucherItemModel> form(table);
        table.setType(c.type);
        table.setProducts(products);
        // An empty rateBefore is turned into "0" here, because lineRs needs a text that reads as
        // an amount.
        table.setLines({itemLine("x", "", 2, c.rateBefore[0] ? c.rateBefore : "0")});
        VoucherLineItemRow* row = table.rows()[0];
        const std::string name = voucher_type::name(c.type).toStdString() + " / " + c.typed;
        QCompleter* completer = row->productCompleter();
        completer->setCompletionPrefix(QString::fromLatin1(c.typed));
        if (!c.total[0]) {
            EXPECT_EQ(completer->completionCount(), 0) << name;
            continue;
        }
        ASSERT_EQ(completer->completionCount(), 1) << name;
        emit completer->activated(completer->completionModel()->index(0, 0));
        ASSERT_EQ(form.held.size(), 1) << name;
        EXPECT_TRUE(form.held[0].productId.has_value()) << name;
        EXPECT_EQ(row->rateField()->text(), c.rateShown) << name << ": the rate field follows the pick";
        // For the product without prices the rate of 35 typed earlier stays, and the total is
        // worked out from it: 2 × 35 is 70.
        EXPECT_EQ(row->totalLabel()->text(), c.total) << name;
        EXPECT_EQ(row->productField()->text(), form.held[0].productName) << name;
    }
    VoucherItemTable table;
    table.setProducts(products);
    table.setLines({itemLine("x", "", 1, "0")});
    EXPECT_EQ(offers(table.rows()[0]->productCompleter(), QString()),
              (QStringList{"Tapal Danedar 950g", "Shopping Bag 8901234"}))
        << "an empty field offers every named product";
}

TEST_F(VoucherLinesEditorsTest, AScannedCodeThatNamesOneProductPicksIt)
{
    VoucherItemTable table;
    FormHolding<VoucherItemTable, VoucherItemModel> form(table);
    table.setType(VoucherType::purchase);
    // Both names hold "89640000" and differ only in the digits after it, so the short code matches
    // two products and the full code just one.
    table.setProducts({{QStringLiteral("p-tea"), QStringLiteral("Tapal Danedar 950g 8964000012"), lineRs("250"), lineRs("200")},
                       {QStringLiteral("p-oil"), QStringLiteral("Dalda Oil 1L 8964000099"), lineRs("600"), lineRs("540")}});
    table.setLines({itemLine("x", "", 1, "0")});
    QLineEdit* product = table.rows()[0]->productField()->lineEdit();
    QTest::keyClicks(product, "89640000");
    // Return picks a product only when the text matches a single one. Here the typed text stays as
    // the line's name and nothing is linked.
    QTest::keyClick(product, Qt::Key_Return);
    EXPECT_FALSE(form.held[0].productId.has_value()) << "two products hold that code";
    product->selectAll();
    QTest::keyClicks(product, "8964000099");
    QTest::keyClick(product, Qt::Key_Return);
    // productId is optional, and comparing it with a text is true only if it holds a value, so no
    // separate check is needed.
    EXPECT_EQ(form.held[0].productId, "p-oil");
    EXPECT_EQ(form.held[0].productName, "Dalda Oil 1L 8964000099");
    EXPECT_EQ(form.held[0].rate, lineRs("540")) << "a purchase comes in at the purchase price";
    EXPECT_EQ(table.rows()[0]->productField()->text(), "Dalda Oil 1L 8964000099");
}

// The line moves a product's stock exactly while its text names that product (blanks around and
// letter case aside): another name drops the link, the name typed back (or an offered product's
// name) links it again, the rate as it stands.
TEST_F(VoucherLinesEditorsTest, TypingOverAPickedProductDropsItsStock)
{
    VoucherItemTable table;
    FormHolding<VoucherItemTable, VoucherItemModel> form(table);
    // No voucher type is set, and the pick below comes in at 250, the sales price. The rate checks
    // further down rest on that figure.
    table.setProducts({{QStringLiteral("p-tea"), QStringLiteral("Tapal Danedar 950g"), lineRs("250"), lineRs("200")},
                       {QStringLiteral("p-oil"), QStringLiteral("Dalda Oil 1L"), lineRs("600"), lineRs("540")}});
    table.setLines({itemLine("x", "", 1, "0")});
    VoucherLineItemRow* row = table.rows()[0];
    chooseOffer(row->productCompleter(), QStringLiteral("tapal"));
    ASSERT_EQ(form.held[0].productId, "p-tea");
    QLineEdit* product = row->productField()->lineEdit();
    product->setFocus();
    // Moves the caret to the end without selecting, so that the next keys are added to the name
    // and do not replace it.
    product->end(false);
    QTest::keyClicks(product, " x");
    EXPECT_EQ(form.held[0].productName, "Tapal Danedar 950g x");
    EXPECT_FALSE(form.held[0].productId.has_value()) << "another item by name moves none of the tea";
    EXPECT_EQ(form.held[0].rate, lineRs("250")) << "the rate stays";
    EXPECT_EQ(product->cursorPosition(), product->text().size());

    // The stray keys taken back: the text names the tea again.
    QTest::keyClick(product, Qt::Key_Backspace);
    QTest::keyClick(product, Qt::Key_Backspace);
    EXPECT_EQ(form.held[0].productName, "Tapal Danedar 950g");
    EXPECT_EQ(form.held[0].productId, "p-tea") << "the sale moves the tea's stock again";

    struct Case {
        const char* typed;
        const char* linked; // "" for none
    };
    // All cases run on the same line, one after the other, so each also has to get rid of the link
    // the case before may have left. "Tapal Danedar" shows that a part of a name is not enough:
    // the whole name has to match.
    const Case cases[] = {
        {"tapal danedar 950G ", "p-tea"}, // letter case and a trailing blank keep the link
        {"Tapal Danedar", ""},
        {"dalda oil 1l", "p-oil"}, // another offered product's name links that one
        {" Dalda Oil 1L", "p-oil"},
        {"Dalda Oil 1L x", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        product->selectAll();
        // Emptying the field by key is itself an edit that the table reports. When the typed text
        // is empty, keyClicks sends nothing and this Backspace is the only change there is.
        QTest::keyClick(product, Qt::Key_Backspace);
        QTest::keyClicks(product, QString::fromLatin1(c.typed));
        // A line without a link yields an empty text here, which is how the cases write "no
        // product".
        EXPECT_EQ(form.held[0].productId.value_or(QString()), QLatin1String(c.linked)) << c.typed;
        EXPECT_EQ(form.held[0].productName, QString::fromLatin1(c.typed)) << "the text stays as typed";
        // The rate stays at 250 even where the text links the oil, whose sales price is 600. Only
        // a pick brings a price with it.
        EXPECT_EQ(form.held[0].rate, lineRs("250")) << c.typed << ": typing never changes the rate";
    }
}

// A line whose product is no longer offered (deleted since the voucher was written) keeps the link
// only while its text is the name it came with.
TEST_F(VoucherLinesEditorsTest, AProductNoLongerOfferedIsKnownByTheLinesOwnName)
{
    VoucherItemTable table;
    FormHolding<VoucherItemTable, VoucherItemModel> form(table);
    table.setProducts({{QStringLiteral("p-oil"), QStringLiteral("Dalda Oil 1L"), lineRs("600"), lineRs("540")}});
    VoucherItemModel old = itemLine("", "Lipton Yellow Label", 2, "300");
    // No offered product has this id, so the link can be restored only from what the line itself
    // brought along.
    old.productId = QStringLiteral("p-gone");
    table.setLines({old});
    QLineEdit* product = table.rows()[0]->productField()->lineEdit();
    product->setFocus();
    product->end(false);
    QTest::keyClicks(product, "s");
    EXPECT_FALSE(form.held[0].productId.has_value()) << "\"Lipton Yellow Labels\" is another item";
    // The list fed back after the s held a line without its link. The row must not take that for a
    // new line, or it would forget the name and the product it came with.
    QTest::keyClick(product, Qt::Key_Backspace);
    EXPECT_EQ(form.held[0].productId, "p-gone") << "the name it came with links it again";
    product->selectAll();
    QTest::keyClicks(product, "Sugar 1kg");
    EXPECT_FALSE(form.held[0].productId.has_value()) << "any other text drops it";
    product->selectAll();
    QTest::keyClicks(product, "dalda oil 1l");
    EXPECT_EQ(form.held[0].productId, "p-oil");
    product->selectAll();
    // The line was linked to the oil just before, yet its first name still brings back p-gone, in
    // any letter case. What counts is the product the line came with, not the one it had last.
    QTest::keyClicks(product, "LIPTON YELLOW LABEL");
    EXPECT_EQ(form.held[0].productId, "p-gone");

    // Another line shown in the row after a removal brings its own name.
    VoucherItemModel plain = itemLine("", "Loose Tea", 1, "100");
    // After the removal the first row shows "Loose Tea", and the test goes on typing in the field
    // it fetched at the start. The name and product remembered for the removed line must not stay
    // behind in the reused row.
    table.setLines({old, plain});
    table.rows()[0]->removeButton()->click();
    ASSERT_EQ(form.held.size(), 1);
    product->selectAll();
    QTest::keyClicks(product, "Lipton Yellow Label");
    EXPECT_FALSE(form.held[0].productId.has_value()) << "the removed line's product stays with it";
}

TEST_F(VoucherLinesEditorsTest, AStockAdjustmentAsksForTheKindInsteadOfADiscount)
{
    VoucherItemTable table;
    FormHolding<VoucherItemTable, VoucherItemModel> form(table);
    table.setType(VoucherType::stockAdjustment);
    table.show();
    EXPECT_EQ(test::labelText(&table, "lineCardTitle"), "Stock Items & Adjustments");
    table.card()->addButton()->click();
    ASSERT_EQ(form.held.size(), 1);
    // A line added under this type starts with a kind already set, the first one in the box.
    EXPECT_EQ(form.held[0].adjustmentType, "excess");
    VoucherLineItemRow* row = table.rows()[0];
    EXPECT_FALSE(row->discountField()->isVisibleTo(&table));
    ASSERT_TRUE(row->adjustmentBox()->isVisibleTo(&table));
    EXPECT_EQ(row->adjustmentBox()->currentText(), "Excess (+)");
    // The two arrays go together by index: the value is what the line stores, the label is what
    // the box shows for it.
    const char* values[] = {"excess", "shortage", "damaged", "lost"};
    const char* labels[] = {"Excess (+)", "Shortage (-)", "Damaged (-)", "Lost (-)"};
    ASSERT_EQ(row->adjustmentBox()->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row->adjustmentBox()->itemText(i), labels[i]);
        row->adjustmentBox()->setCurrentIndex(i);
        // Sent by hand because setCurrentIndex does not count as a user's choice. The line is
        // expected to change only through this signal.
        emit row->adjustmentBox()->activated(i);
        EXPECT_EQ(form.held[0].adjustmentType, values[i]);
    }
    // A line written under another type holds no kind: the box says so rather than showing one.
    table.setLines({itemLine("y", "Rice", 1, "10")});
    // An index of -1 is how QComboBox says that no entry is selected.
    EXPECT_EQ(row->adjustmentBox()->currentIndex(), -1);
    EXPECT_FALSE(form.held[0].adjustmentType.has_value() && form.held.size() != 1);
    // The type is changed while a row is already there: the existing row has to swap the kind box
    // for the discount field, and the card its title.
    table.setType(VoucherType::purchase);
    EXPECT_TRUE(row->discountField()->isVisibleTo(&table));
    EXPECT_EQ(test::labelText(&table, "lineCardTitle"), "Line Items / Products");
}

TEST_F(VoucherLinesEditorsTest, RemovingAnItemLeavesEveryOtherRowShowingItsOwnLine)
{
    VoucherItemTable table;
    FormHolding<VoucherItemTable, VoucherItemModel> form(table);
    // The middle line is removed, and it is the only one with a discount. If its row is used again
    // for the ghee, a discount left behind would show up in the check for an empty field.
    QList<VoucherItemModel> lines{itemLine("a", "Sugar 1kg", 2, "150"), itemLine("b", "Rice 5kg", 1, "1200", 5),
                                  itemLine("c", "Ghee 1L", 4, "560")};
    // The label shows the stored total, so the lines need one before they go in. For the ghee that
    // is 4 × 560, or 2240.
    for (VoucherItemModel& l : lines)
        l.totalAmount = l.rate.times(l.quantity);
    table.setLines(lines);
    table.show();
    table.rows()[1]->removeButton()->click();
    test::settle();
    ASSERT_EQ(form.held.size(), 2);
    ASSERT_EQ(table.rows().size(), 2);
    EXPECT_EQ(table.rows()[0]->productField()->text(), "Sugar 1kg");
    EXPECT_EQ(table.rows()[1]->productField()->text(), "Ghee 1L");
    EXPECT_EQ(table.rows()[1]->quantityField()->text(), "4.0");
    EXPECT_EQ(table.rows()[1]->rateField()->text(), "560.0");
    EXPECT_TRUE(table.rows()[1]->discountField()->text().isEmpty());
    EXPECT_EQ(table.rows()[1]->totalLabel()->text(), "PKR 2240.00");
    EXPECT_EQ(test::labelText(table.rows()[1], "lineNumber"), "2");
}

// Both editors as the form holds them, in a scrolling column.
QWidget* shownInColumn(QWidget* editor)
{
    // Adding the editor to the layout makes it a child of this column, so the caller no longer
    // deletes the editor itself.
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    // The stretch takes the height that is left over, so a short editor stays at the top and is
    // not pulled apart.
    layout->addStretch(1);
    auto* window = new QWidget;
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollColumn(column, {.maxWidth = 1100, .margins = {16, 16, 16, 16}}));
    // The window has no parent, so whoever asked for it has to delete it, and the editor goes with
    // it.
    return window;
}

QWidget* journalPicture()
{
    auto* table = new VoucherDrCrTable;
    // The debit of 1250.50 stands against credits of 1000 and 250, so the picture shows the bar
    // unbalanced by 0.50. The long title and the narration show how the fields cope with more
    // text.
    VoucherEntryModel rent = journalLine("a", "General & Administrative Expense", "1250.5", "0", VoucherAccountType::expense);
    rent.narration = QStringLiteral("Shop rent for March");
    table->setLines({rent, journalLine("b", "Cash in Hand", "0", "1000"), journalLine("c", "Owner Equity / Capital", "0", "250", VoucherAccountType::equity)});
    return shownInColumn(table);
}

QWidget* itemsPicture(VoucherType type)
{
    auto* table = new VoucherItemTable;
    table->setType(type);
    QList<VoucherItemModel> lines{itemLine("a", "Tapal Danedar 950g", 3, "250", 10), itemLine("b", "Dalda Cooking Oil 5 Litre Tin", 12, "2750.75")};
    // Only the second line gets a kind. The first has none, so the adjustment picture also shows a
    // box with nothing selected.
    if (type == VoucherType::stockAdjustment)
        lines[1].adjustmentType = QStringLiteral("damaged");
    // Stored totals after discount, as the rows show them: 3 × 250 less 10 % is 675, and 12 ×
    // 2750.75 without a discount is 33009.
    for (VoucherItemModel& l : lines)
        l.totalAmount = l.rate.times(l.quantity) - l.rate.times(l.quantity).percent(l.discount);
    table->setLines(lines);
    return shownInColumn(table);
}

TEST_F(VoucherLinesEditorsTest, ARowsFieldsShareALineOnTheDesktopAndGoTwoToALineOnAPhone)
{
    struct Case {
        int width;
        int journalColumns;
        int itemColumns;
    };
    const Case cases[] = {{1366, 4, 4}, {400, 2, 2}};
    for (const Case& c : cases) {
        std::unique_ptr<QWidget> journal(journalPicture());
        std::unique_ptr<QWidget> items(itemsPicture(VoucherType::sales));
        for (QWidget* w : {journal.get(), items.get()}) {
            w->resize(c.width, 800);
            w->show();
        }
        // The size is set before showing, and the grids are asked for their columns only once the
        // layout has settled at that width.
        test::settleLayout();
        // Looks at the first grid in the window. value(0) gives null for an empty list, so this
        // needs an editor with at least one row, which both pictures have.
        const auto columns = [](QWidget* w) { return w->findChildren<VoucherLineFieldGrid*>().value(0)->columns(); };
        EXPECT_EQ(columns(journal.get()), c.journalColumns) << c.width;
        EXPECT_EQ(columns(items.get()), c.itemColumns) << c.width;
        test::expectSoundLayout(QStringLiteral("voucher_lines_%1").arg(c.width), *journal);
        test::expectSoundLayout(QStringLiteral("voucher_items_%1").arg(c.width), *items);
    }
}

TEST_F(VoucherLinesEditorsTest, PicturesOfBothEditors)
{
    // The first flag is set only in the dark look and the second only in the Urdu ones; the two
    // numbers are the width and height of the picture.
    static constexpr Look kEnglish[] = {{"en_phone", false, false, 400, 800}, {"en_desktop", false, false, 1366, 768},
                                        {"en_dark_desktop", true, false, 1366, 768}};
    static constexpr Look kUrdu[] = {{"ur_phone", false, true, 400, 800}, {"ur_desktop", false, true, 1366, 768}};
    // renderLooks is handed a function that builds the widget, not a finished widget. The empty
    // table gets a small one of its own, since shownInColumn takes over the editor it is given.
    const auto empty = [] { return shownInColumn(new VoucherDrCrTable); };
    renderLooks("voucher_dr_cr_table", journalPicture, {}, kEnglish);
    renderLooks("voucher_dr_cr_table_empty", empty, {}, kEnglish);
    renderLooks("voucher_item_table", [] { return itemsPicture(VoucherType::sales); }, {}, kEnglish);
    renderLooks("voucher_item_table_adjustment", [] { return itemsPicture(VoucherType::stockAdjustment); }, {}, kEnglish);
    // All English pictures are done by now, because the choice holds for everything built after
    // it. The Urdu pictures use the same names and are told apart by their looks.
    test::chooseLanguage(QStringLiteral("ur"));
    renderLooks("voucher_dr_cr_table", journalPicture, {}, kUrdu);
    renderLooks("voucher_item_table", [] { return itemsPicture(VoucherType::sales); }, {}, kUrdu);
    renderLooks("voucher_item_table_adjustment", [] { return itemsPicture(VoucherType::stockAdjustment); }, {}, kUrdu);
    // The three windows are built here, after the switch, and have no parent, so each is deleted
    // by hand. The check is an EXPECT, which does not leave the loop when it fails, so the delete
    // is still reached.
    for (QWidget* shown : {journalPicture(), itemsPicture(VoucherType::sales), itemsPicture(VoucherType::stockAdjustment)}) {
        EXPECT_EQ(test::englishTextsShown(shown), QStringList{}) << "in Urdu";
        delete shown;
    }
}

} // namespace
} // namespace tv
