// The party picker driven by the keyboard alone: searching, choosing one of two parties with the
// same name, choosing a bank that shows what it holds, adding on the spot, closing without a
// choice; its two shapes and its pictures.
#include "core/services/device_session_service.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/state/bank_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "features/parties/widgets/picker_list_model.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/locale_notifier.h"
#include "support/ledger_listed.h"
#include "support/party_balances_wait.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

// Drives the party picker over a host widget, mostly by keys sent to whatever has the focus, and
// checks what it lists and what it hands back. SetUp() stores customers, a supplier, two banks and
// a deposit, then waits for the balances to be read. pick() yields the chosen party, while show()
// reports name, type and id to a callback; a test starts one of them, presses its keys and then
// lets test::run() wait for the picker to finish.
const QColor kIn(0x1B, 0x7A, 0x3A);

class PartySelectorSheetTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        // The cash list is waited for as well, because a deposit is added to it below.
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading()
                                                && !bankAccountsProvider().state().isLoading() && test::cashListed(); }));
        // The two customers called Green Mart get fixed ids, so a test can tell which of them was
        // picked. The second has no opening balance and is listed with Rs 0.
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Green Mart", .phone = "0312 5550001", .id = QStringLiteral("gm-saddar"),
                                                               .openingBalance = Money::fromRupees(2400)})));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Green Mart", .phone = "0300 1112223", .id = QStringLiteral("gm-gulberg")})));
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Khalid Mehmood", .phone = "", .openingBalance = Money::fromRupees(-800)})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "042 35761234", .openingBalance = Money::fromRupees(1500)})));
        ASSERT_TRUE(test::run(bankAccountsProvider().addBank({.accountNumber = "PK36MEZN0001234567", .accountTitle = "Ali Raza", .bankCode = "MEZN",
                                                              .bankName = "Meezan Bank", .id = QStringLiteral("meezan"),
                                                              .openingBalance = Money::fromRupees(1000)})));
        ASSERT_TRUE(test::run(bankAccountsProvider().addBank({.accountNumber = "0300 1234567", .bankCode = "JAZZ", .bankName = "JazzCash"})));
        // partyType and partyId tie the deposit to the bank stored above as "meezan": 1,000 at
        // opening and 500 in make the 1,500 that its row must show.
        ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = "Deposit", .direction = CashDirection::cashIn, .partyId = QStringLiteral("meezan"),
                                                                .amount = Money::fromRupees(500), .partyType = QStringLiteral("bank")})));
        // The picker shows the balances the books give, once read.
        ASSERT_TRUE(test::waitForPartyBalances(context().scope()));
        host.resize(1366, 768);
        host.show();
        test::settle();
    }
    void TearDown() override
    {
        // Done here so that English comes back even when a test stops halfway on a failed
        // assertion.
        test::run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }
    // Looked up at each call and not kept, since a test may open several pickers one after
    // another. Null when the host has none.
    PartySelectorSheet* sheet() { return host.findChild<PartySelectorSheet*>(); }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), key, mods); }
    // Row 0 is the row for adding, so the parties begin at 1. Each comes out as name, subtitle and
    // amount joined by bars.
    static QStringList shownNames(const PickerListModel& model)
    {
        QStringList out;
        for (int i = 1; i < model.rowCount(); ++i)
            out << model.party(i).name + "|" + model.party(i).subtitle + "|" + model.party(i).amountText;
        return out;
    }

    QWidget host;
};

TEST_F(PartySelectorSheetTest, ChoosesOneOfTwoPartiesWithTheSameNameByKeyboard)
{
    // The call returns with the picker open and no choice made; the result is collected further
    // down, after the keys.
    auto picking = PartySelectorSheet::pick(&host, kIn);
    ASSERT_NE(sheet(), nullptr);
    test::settle();
    EXPECT_EQ(QApplication::focusWidget(), sheet()->searchField()) << "the search has the keys";
    type("green");
    QStringList shown = shownNames(*sheet()->model());
    // Sorted so that the comparison does not depend on which of the two the picker lists first.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Green Mart|0300 1112223|Rs 0", "Green Mart|0312 5550001|Rs 2,400"}))
        << "both are listed, though they share a name";
    // Down to the Saddar shop, wherever the list placed it.
    const int saddar = sheet()->model()->party(1).id == "gm-saddar" ? 1 : 2;
    // The first match, row 1, is already current while the search keeps the focus. The shop
    // therefore needs no Down when it is in row 1 and one when it is in row 2.
    for (int row = 1; row < saddar; ++row)
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    const auto picked = test::run(std::move(picking));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->type, "customer");
    EXPECT_EQ(picked->name, "Green Mart");
    EXPECT_EQ(picked->id, QStringLiteral("gm-saddar")) << "the row chosen, by its own id";
}

TEST_F(PartySelectorSheetTest, BanksShowWhatTheyHoldAndAreChosenByKeyboard)
{
    auto picking = PartySelectorSheet::pick(&host, kIn);
    test::settle();
    press(Qt::Key_Tab); // to the tabs
    ASSERT_EQ(QApplication::focusWidget(), sheet()->tabBar());
    press(Qt::Key_Right);
    // One step to the right from Customers leads to Suppliers, where a positive balance is money
    // to give, as the caption says.
    EXPECT_EQ(shownNames(*sheet()->model()), QStringList{"Madina Traders|042 35761234|Rs 1,500"});
    EXPECT_EQ(sheet()->model()->party(1).caption, "You'll Give");
    press(Qt::Key_Right);
    // Two banks added within one millisecond have no order of their own: what each shows is the point.
    // The balances are read on the worker: the rows show them once the read answers.
    const QStringList expected{"JazzCash|0300 1234567|Rs 0", "Meezan Bank|Ali Raza \u2022 PK36MEZN0001234567|Rs 1,500"};
    // Declared outside the wait so that the failure message can show the rows last seen.
    QStringList banks;
    EXPECT_TRUE(test::waitUntil([&] {
        banks = shownNames(*sheet()->model());
        banks.sort();
        return banks == expected;
    })) << "the opening 1,000 and the deposit of 500, never the stored opening balance alone: " << banks.join(" / ").toStdString();
    press(Qt::Key_Tab, Qt::ShiftModifier); // back to the search
    ASSERT_EQ(QApplication::focusWidget(), sheet()->searchField());
    // This is the start of the account number and not part of the bank's name, so the search has
    // to look there too. Return then takes the match without leaving the field.
    type("PK36");
    press(Qt::Key_Return);
    const auto picked = test::run(std::move(picking));
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (LinkedPartyInfo{"bank", QStringLiteral("meezan"), "Meezan Bank"}));
}

TEST_F(PartySelectorSheetTest, AddsAndSelectsOnTheSpotByKeyboard)
{
    int calls = 0;
    QString chosen;
    // The test cannot know the new customer's id beforehand, so the callback keeps only its
    // length.
    auto showing = PartySelectorSheet::show(&host, [&](const QString& name, const QString& type, const QString& id) {
        ++calls;
        chosen = name + "|" + type + "|" + QString::number(id.size());
    }, kIn);
    test::settle();
    type("Zubair");
    // With no party matching, the add row is the one left for Return to act on.
    ASSERT_EQ(sheet()->model()->partyCount(), 0);
    press(Qt::Key_Return); // nothing matches: the add row
    ASSERT_TRUE(test::waitUntil([&] { return sheet()->addDialog() && sheet()->addDialog()->isVisible(); }));
    test::settle();
    // A blank name never reaches the store.
    press(Qt::Key_Return);
    // The customer form has four fields: name, phone, CNIC and opening balance. Return moves on
    // from the first three and submits from the last, hence four presses in all.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(SnackBar::lastText(), "Customer name is required");
    // After the refusal the dialog is still open, and the customers are still the three from
    // SetUp().
    ASSERT_TRUE(sheet()->addDialog());
    EXPECT_EQ(customersProvider().state().listOrEmpty().size(), 3);
    // Back to the first field, then each field in turn.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Tab, Qt::ShiftModifier);
    // The focus may sit on an editor inside the named field, so the field is asked whether it
    // contains the focused widget.
    ASSERT_TRUE(sheet()->addDialog()->findChild<QWidget*>("addName")->isAncestorOf(QApplication::focusWidget()));
    type("Zubair Ahmed");
    press(Qt::Key_Return);
    type("0345 9876543");
    press(Qt::Key_Return);
    press(Qt::Key_Return); // no CNIC
    // The opening balance takes a sign, and it must arrive in the store as -500 rupees.
    type("-500");
    press(Qt::Key_Return);
    // Nothing more is pressed: a successful add selects the new customer and closes the picker by
    // itself.
    test::run(std::move(showing));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(chosen, "Zubair Ahmed|customer|36");
    EXPECT_EQ(SnackBar::lastText(), "Customer \"Zubair Ahmed\" added and selected!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    // The customer just added stands first in the list.
    EXPECT_EQ(customersProvider().state().listOrEmpty().first().cachedBalance, Money::fromRupees(-500));
}

TEST_F(PartySelectorSheetTest, ClosingChoosesNothingAndAFailedAddKeepsThePickerOpen)
{
    int calls = 0;
    // The same counter serves all three pickers in this test, so it has to be 0 right up to the
    // end.
    const auto count = [&](const QString&, const QString&, const QString&) { ++calls; };
    auto escaped = PartySelectorSheet::show(&host, count, kIn);
    test::settle();
    press(Qt::Key_Escape);
    test::run(std::move(escaped));
    auto closed = PartySelectorSheet::show(&host, count, kIn);
    test::settle();
    press(Qt::Key_Tab, Qt::ShiftModifier); // from the search back to the header's close button
    ASSERT_EQ(QApplication::focusWidget(), sheet()->closeButton());
    press(Qt::Key_Space);
    test::run(std::move(closed));
    EXPECT_EQ(calls, 0);

    // Set before the third picker opens: with this role and level the store refuses to add a bank.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    auto refused = PartySelectorSheet::show(&host, count, kIn);
    test::settle();
    press(Qt::Key_Tab);
    press(Qt::Key_Right);
    press(Qt::Key_Right); // Banks
    press(Qt::Key_Tab);   // the list, at its first bank
    press(Qt::Key_Home);  // the add row
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return sheet()->addDialog() && sheet()->addDialog()->isVisible(); }));
    test::settle();
    type("UBL");
    // The bank form is submitted by the third Return, where the customer form takes four.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Return);
    // A refusal by the store closes the add dialog, unlike a blank name, which keeps it open for
    // correction.
    ASSERT_TRUE(test::waitUntil([&] { return !sheet()->addDialog(); }));
    EXPECT_TRUE(sheet()->isVisible()) << "the picker stays for another choice";
    EXPECT_EQ(SnackBar::lastText(), BankNotifier::kAddRefused);
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(calls, 0);
    // Nothing was chosen, so the picker has to be closed by hand, or the wait for it would not
    // end.
    press(Qt::Key_Escape);
    test::run(std::move(refused));
}

TEST_F(PartySelectorSheetTest, ASheetBelowSevenHundredPixelsADialogFromThere)
{
    // The dialog is 540 px wide and centred: (700 - 540) / 2 = 80 and (1366 - 540) / 2 = 413. A
    // host 600 px high leaves 24 px above and below, 600 - 48 = 552, while at 800 px the panel
    // stays at 680 with 60 on both sides. The sheet takes the full width and reaches the bottom
    // edge, 96 + 704 = 800.
    struct Case {
        int width;
        int height;
        bool sheet;
        QRect panel;
    };
    const Case cases[] = {
        {699, 800, true, QRect(0, 96, 699, 704)},
        {700, 800, false, QRect(80, 60, 540, 680)},
        {1366, 600, false, QRect(413, 24, 540, 552)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The host gets its size before the picker opens, so these are the shapes chosen at
        // opening.
        host.resize(c.width, c.height);
        test::settle();
        // The callback can be left empty because Escape ends each picker without a choice.
        auto showing = PartySelectorSheet::show(&host, {}, kIn);
        test::settle();
        EXPECT_EQ(sheet()->isSheet(), c.sheet);
        EXPECT_EQ(sheet()->panel()->geometry(), c.panel);
        press(Qt::Key_Escape);
        test::run(std::move(showing));
        test::settle();
    }
}

TEST_F(PartySelectorSheetTest, Pictures)
{
    // The two flags stand for dark and for Urdu, as the names show. A width of 420 lies below the
    // 700 px limit and gives the sheet, 1366 the dialog.
    const Look looks[] = {
        {"en_light_dialog", false, false, 1366, 768}, {"en_dark_dialog", true, false, 1366, 768},
        {"ur_light_dialog", false, true, 1366, 768},  {"en_light_sheet", false, false, 420, 820},
        {"en_dark_sheet", true, false, 420, 820},     {"ur_dark_sheet", true, true, 420, 820},
    };
    renderLooks(
        "party_picker", [] { return new QWidget; },
        [](QWidget& screen) -> QWidget* {
            // The language is taken from the layout direction in force when the look is built, so
            // text and direction agree in the picture.
            test::run(localeProvider().setLocale(qApp->layoutDirection() == Qt::RightToLeft ? QStringLiteral("ur") : QStringLiteral("en")));
            // Built directly instead of through show(), because the widget itself has to be
            // returned for drawing.
            auto* picker = new PartySelectorSheet(AppContext::current().scope(), kIn, &screen);
            picker->open();
            test::settle();
            picker->tabBar()->setCurrentIndex(0);
            return picker;
        },
        looks);
    const Look bankLooks[] = {{"banks_en_light_dialog", false, false, 1366, 768}, {"banks_ur_dark_sheet", true, true, 420, 820}};
    renderLooks(
        "party_picker", [] { return new QWidget; },
        [](QWidget& screen) -> QWidget* {
            test::run(localeProvider().setLocale(qApp->layoutDirection() == Qt::RightToLeft ? QStringLiteral("ur") : QStringLiteral("en")));
            auto* picker = new PartySelectorSheet(AppContext::current().scope(), kIn, &screen);
            picker->open();
            picker->tabBar()->setCurrentIndex(2);
            // The tab is changed before settling here, which gives the bank rows time to appear
            // before the picture is taken.
            test::settle();
            return picker;
        },
        bankLooks);
    // The builder below sets no language of its own, so the Urdu of the last bank picture is
    // undone first.
    test::run(localeProvider().setLocale(QStringLiteral("en")));
    const Look addLooks[] = {{"add_bank_light", false, false, 1366, 768}, {"add_bank_dark_sheet", true, false, 420, 820}};
    renderLooks(
        "party_picker", [] { return new QWidget; },
        [](QWidget& screen) -> QWidget* {
            auto* picker = new PartySelectorSheet(AppContext::current().scope(), QColor(0xC6, 0x28, 0x28), &screen);
            picker->open();
            picker->tabBar()->setCurrentIndex(2);
            test::settle();
            // Row 0 is the add row. Activating it on the Banks tab opens the bank form, and that
            // dialog is returned for the picture in place of the picker.
            picker->activateRow(0);
            test::settle();
            return picker->addDialog();
        },
        addLooks);
}

} // namespace
} // namespace tv
