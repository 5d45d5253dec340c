// The payment screen's bank and wallet tab: the method chips, the shared reference, the searched
// list of the business's accounts, the chosen account's card, and the add-bank dialog that stores
// an account through the bank store and hands it back to be chosen at once.
#include "features/pos/widgets/payment_add_bank_dialog.h"
#include "features/pos/widgets/payment_bank_card.h"
#include "features/pos/widgets/payment_bank_tab.h"
#include "features/pos/widgets/payment_draft.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/state/bank_notifier.h"
#include "l10n/translate.h"
#include "ui/features/chosen_language.h"
#include "ui/features/pos/counter_cart_fixture.h"

#include <QtCore/QUuid>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace tv::test {
namespace {

// Drives the real tab and add-bank dialog with simulated clicks and keys, then reads the outcome
// from widgets found by object name, from the payment draft and from the local SQLite tables. A
// test seeds accounts through the bank store, opens the tab with openTab(), acts, lets events run
// with settle(), and only then checks. The store's state, the draft and the tab are tied together
// by change notifications, so a change made in one is expected to appear in the others. The window
// must exist before the draft and the tab are made, because both are given it as parent.
class PaymentBankTabTest : public CounterCartTest {
protected:
    void SetUp() override
    {
        CounterCartTest::SetUp();
        // The store loads asynchronously. A failed assertion here is fatal in SetUp, so GoogleTest
        // skips the test body instead of running it against a list that never arrived.
        ASSERT_TRUE(waitUntil([] { return bankAccountsProvider().state().loaded(); }));
    }

    // The business's three accounts, in the order the store loads them (by bank name).
    static void addThreeAccounts()
    {
        // The numbers overlap on purpose: "4567" stands in all three (…1123456702, 03001234567,
        // 0123456789), while "0300" and "6789" stand in one each. The search cases depend on this,
        // so change both together.
        addAccount("HBL", "Sara Textiles", "PK36HABB0000001123456702", 2000);
        addAccount("JazzCash", "Khalid Mehmood", "03001234567", 0);
        addAccount("Meezan Bank", "Ali Traders", "0123456789", 500);
        // Reads the accounts back with a fresh load, so the tests compare rows with the loading
        // order and not with whatever order the adds leave behind.
        run(bankAccountsProvider().loadBanks());
    }
    static void addAccount(const char* name, const char* title, const char* number, qint64 rupees)
    {
        // Each account gets the same code, so name, title and number are what tell them apart. A
        // failed assertion returns from this helper only; the calling test records the failure and
        // goes on.
        ASSERT_TRUE(run(bankAccountsProvider().addBank({.accountNumber = QString::fromUtf8(number),
                                                        .accountTitle = QString::fromUtf8(title),
                                                        .bankCode = QStringLiteral("X"),
                                                        .bankName = QString::fromUtf8(name),
                                                        .openingBalance = Money::fromRupees(rupees)})));
    }
    // Looks in the store's published list, not in the table, and gives the first account of that
    // name, or nullopt when there is none.
    static std::optional<BankAccountModel> accountNamed(const QString& name)
    {
        for (const BankAccountModel& b : bankAccountsProvider().state().listOrEmpty())
            if (b.bankName == name)
                return b;
        return std::nullopt;
    }

    // The tab over a bare draft of a bill of 1,000, as the payment screen holds it.
    PaymentBankTab* openTab(int width = 1366, int height = 768)
    {
        // Comes first because the draft, the layout and the tab below are all attached to the host
        // widget.
        window(width, height);
        // The bill total of 1,000 is what the card adds to an account's balance. The host is
        // handed over as parent, so the member is a plain pointer with no cleanup of its own.
        draft = new PaymentDraft(Money::fromRupees(1000), host.get());
        // The refusal check judges a draft by the tab it names, so the draft has to say "bank"
        // before a test asks whether the bill can go on.
        draft->change([](PaymentChoice& c) { c.tab = PaymentTab::bank; });
        auto* layout = new QVBoxLayout(host.get());
        auto* tab = new PaymentBankTab(draft, host.get());
        layout->addWidget(tab);
        settle();
        return tab;
    }
    // Collects the account rows a cashier could see. isVisible() is false as soon as a parent is
    // hidden, so rows inside a hidden list do not count even if their widgets still exist.
    QList<QPushButton*> rows() const
    {
        QList<QPushButton*> shown;
        for (QPushButton* row : host->findChildren<QPushButton*>("paymentBankRow"))
            if (row->isVisible())
                shown << row;
        return shown;
    }
    QStringList rowNames() const
    {
        QStringList names;
        // Takes the full text of the label, since the painted one may be shortened with an
        // ellipsis in a narrow window.
        for (QPushButton* row : rows())
            names << row->findChild<ElidedLabel*>("paymentBankRowName")->fullText();
        return names;
    }
    // Searches afresh on each call and returns null when no visible row has that name. Tests call
    // it again after a tap rather than keep the old pointer, so they hold no matter whether the
    // list rebuilds its rows.
    QPushButton* rowOf(const QString& name) const
    {
        for (QPushButton* row : rows())
            if (row->findChild<ElidedLabel*>("paymentBankRowName")->fullText() == name)
                return row;
        return nullptr;
    }
    // Replaces the field's text through key events, as a user would, so the handlers for typing
    // run. Backspace deletes the selection; with an empty text keyClicks sends nothing, and that
    // Backspace alone does the clearing.
    static void fill(LabeledField* field, const QString& text)
    {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
        settle();
    }
    // Clicks the given button and waits for the dialog it opens. The settle() afterwards lets the
    // focus land before a test asks who has it. Callers check the result for null before they use
    // it.
    PaymentAddBankDialog* openDialog(QPushButton* from)
    {
        QTest::mouseClick(from, Qt::LeftButton);
        auto* d = waitForDialog<PaymentAddBankDialog>("paymentAddBankDialog");
        settle();
        return d;
    }
    // A dialog that has been deleted and one that is merely hidden both count as closed, so the
    // waits for closing work either way.
    bool dialogOpen() const
    {
        auto* d = find<PaymentAddBankDialog>("paymentAddBankDialog");
        return d && d->isVisible();
    }
    // Asks the local database directly, past the store, and returns the single value as text.
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    // Counts rows in the table itself, which tells an account that was really stored from one that
    // is only listed in the store's state.
    static int storedAccounts() { return scalar(QStringLiteral("SELECT count(*) FROM bank_accounts")).toInt(); }

    // Null until openTab() has run.
    PaymentDraft* draft = nullptr;
};

// Types one search after another into the same field and compares both the draft and the visible
// rows each time.
TEST_F(PaymentBankTabTest, ASearchListsAccountsByNameTitleOrNumberInAnyCase)
{
    addThreeAccounts();
    PaymentBankTab* tab = openTab();
    EXPECT_EQ(rowNames(), (QStringList{"HBL", "JazzCash", "Meezan Bank"})) << "all of them, in the store's order";

    // "bank " lists nothing because "Meezan Bank" ends right after the k; a trimmed search would
    // have found it. The empty search comes last on purpose: it brings back the full list that the
    // row checks after the loop need.
    const struct {
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"MEEZAN", {"Meezan Bank"}},          // capitals find the name in small letters
        {"SARA", {"HBL"}},                    // and the title
        {"0300", {"JazzCash"}},               // digits find the number
        {"6789", {"Meezan Bank"}},            // wherever they stand in it
        {"4567", {"HBL", "JazzCash", "Meezan Bank"}},
        {"pk36", {"HBL"}},                    // an IBAN's letters in any case
        {"bank ", {}},                        // the search is taken as typed, blanks too
        {"", {"HBL", "JazzCash", "Meezan Bank"}},
    };
    for (const auto& c : cases) {
        // Names the search in a failure message, since the cases share the same assertion lines.
        SCOPED_TRACE(c.typed);
        fill(tab->searchField(), QString::fromUtf8(c.typed));
        // The draft keeps the text exactly as typed, so "bank " is expected there with its
        // trailing blank.
        EXPECT_EQ(draft->choice().bankSearch, QString::fromUtf8(c.typed)) << "the search lives in the draft";
        EXPECT_EQ(rowNames(), c.listed);
    }
    const QPushButton* row = rowOf("Meezan Bank");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<ElidedLabel*>("paymentBankRowDetails")->fullText(), "Ali Traders • 0123456789");
    EXPECT_EQ(row->findChild<QLabel*>("paymentBankRowBadge")->text(), "Incoming Deposit Account");
    // The 500 rupees the account opened with are shown with two decimals.
    EXPECT_EQ(row->findChild<QLabel*>("paymentBankRowBalance")->text(), symbol() + " 500.00");
}

// Covers two different empty lists in one tab: first no accounts exist at all, then three exist
// but the search matches none. The title, the line below it and the button text differ between the
// two.
TEST_F(PaymentBankTabTest, WithoutAccountsOrMatchesTheTabOffersToAddOne)
{
    PaymentBankTab* tab = openTab();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(text("paymentBankEmptyTitle"), "No bank accounts found");
    EXPECT_EQ(text("paymentBankEmptyText"), "Add a bank or wallet account to receive customer payments");
    auto* add = find<QPushButton>("paymentBankEmptyAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->text(), "Add \"New Bank\" Account");
    PaymentAddBankDialog* d = openDialog(add);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nameField()->text(), "");
    EXPECT_TRUE(d->nameField()->lineEdit()->hasFocus()) << "an empty name is typed at once";
    // The key goes to whichever widget has the focus, here the name field, so this also shows that
    // the field lets Esc through to the dialog.
    QTest::keyClick(focused(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([this] { return !dialogOpen(); })) << "Esc cancels";
    EXPECT_FALSE(draft->choice().bank.has_value());
    EXPECT_EQ(storedAccounts(), 0);

    // The accounts are added while the tab is open, so the tab has to follow the store from "none
    // exist" to "none match".
    addThreeAccounts();
    fill(tab->searchField(), QStringLiteral("xyz"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(text("paymentBankEmptyTitle"), "No matching banks found");
    EXPECT_EQ(text("paymentBankEmptyText"), "Try searching for another bank name or add it now:");
    // This is the same button object as before; its text follows the search without the button
    // being replaced.
    EXPECT_EQ(add->text(), "Add \"xyz\" Account");
    d = openDialog(add);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->nameField()->text(), "xyz") << "the search becomes the name";
    EXPECT_FALSE(d->nameField()->lineEdit()->hasFocus()) << "a name already typed does not take the focus";
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !dialogOpen(); }));

    // "+ Add Bank" beside the search opens it the same way.
    d = openDialog(tab->addBankButton());
    ASSERT_NE(d, nullptr);
    // Cancelling the dialog left the search as it was, so the second opening gets the same name.
    EXPECT_EQ(d->nameField()->text(), "xyz");
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !dialogOpen(); }));
}

// Checks both directions between tab and draft: a click or typed text must reach the draft, and a
// change made in the draft must reach the field.
TEST_F(PaymentBankTabTest, TheMethodChipsAndTheReferenceWriteTheDraft)
{
    PaymentBankTab* tab = openTab();
    QStringList labels;
    for (KitButton* chip : tab->methodChips())
        labels << chip->text();
    EXPECT_EQ(labels, (QStringList{"Bank Transfer", "Online Payment", "JazzCash", "EasyPaisa"}));
    // Reads the chip's "method" property and not its text, because the text of a chip can be
    // translated while the draft keeps the English method name.
    const auto filledChips = [tab] {
        QStringList filled;
        for (KitButton* chip : tab->methodChips())
            if (chip->kind() == ButtonKind::filled)
                filled << chip->property("method").toString();
        return filled;
    };
    EXPECT_EQ(filledChips(), QStringList{"Bank Transfer"}) << "the draft's method to start with";
    // Index 2 is JazzCash by the label order checked above. The comparison after the click covers
    // the whole list, so it also fails if the earlier chip stays filled.
    QTest::mouseClick(tab->methodChips()[2], Qt::LeftButton);
    EXPECT_EQ(draft->choice().digitalMethod, "JazzCash");
    EXPECT_EQ(filledChips(), QStringList{"JazzCash"});

    EXPECT_EQ(tab->referenceField()->lineEdit()->placeholderText(), "Reference / Transaction ID / Slip # (Optional)");
    fill(tab->referenceField(), QStringLiteral("TRX-778"));
    EXPECT_EQ(draft->choice().reference, "TRX-778");
    // The partial tab shares the value.
    draft->change([](PaymentChoice& c) { c.reference = QStringLiteral("SLIP 12"); });
    // There is no settle() after the change, so the field must have taken the new value by the
    // time change() returns.
    EXPECT_EQ(tab->referenceField()->text(), "SLIP 12");
}

// Follows one choice through the draft, the row's mark and the card, then repeats the tap and
// moves to another account.
TEST_F(PaymentBankTabTest, ATappedAccountIsChosenAndShownInTheCard)
{
    addThreeAccounts();
    PaymentBankTab* tab = openTab();
    EXPECT_FALSE(tab->card()->isVisible()) << "no card before an account is chosen";
    // Index 3 is EasyPaisa. It is picked before an account so that the card's badge can be seen to
    // take the method from the draft and not the starting "Bank Transfer".
    QTest::mouseClick(tab->methodChips()[3], Qt::LeftButton);
    settle();
    QTest::mouseClick(rowOf("Meezan Bank"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(draft->choice().bank.has_value());
    EXPECT_EQ(draft->choice().bank->bankName, "Meezan Bank");
    EXPECT_FALSE(payment_bill::refusal(draft->choice()).has_value()) << "the bill can go on from this tab";

    // Fetched again after the tap, so the check is made on the row as it is listed now.
    QPushButton* chosen = rowOf("Meezan Bank");
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->property("chosen").toBool());
    EXPECT_NE(chosen->findChild<QLabel*>("paymentBankRowCheck"), nullptr) << "the chosen row carries a check";
    EXPECT_FALSE(rowOf("HBL")->property("chosen").toBool());
    EXPECT_EQ(rowOf("HBL")->findChild<QLabel*>("paymentBankRowCheck"), nullptr);

    PaymentBankCard* card = tab->card();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->receivingLabel()->fullText(), "Receiving via Meezan Bank");
    EXPECT_EQ(card->methodBadge()->text(), "EasyPaisa");
    EXPECT_EQ(card->accountLabel()->fullText(), "Account: Ali Traders • 0123456789");
    // The bill's 1,000 is added to the balance of 500, giving 1500.00. This is a preview; nothing
    // in this test posts a payment.
    EXPECT_EQ(card->balanceLabel()->text(), "Current: " + symbol() + " 500.00  ➔  After Deposit: " + symbol() + " 1500.00");

    // A choice is not a toggle: a second tap must not empty the draft's account.
    QTest::mouseClick(rowOf("Meezan Bank"), Qt::LeftButton);
    settle();
    EXPECT_EQ(draft->choice().bank->bankName, "Meezan Bank") << "a tap on the chosen row keeps it";
    QTest::mouseClick(rowOf("HBL"), Qt::LeftButton);
    settle();
    EXPECT_EQ(draft->choice().bank->bankName, "HBL");
    // The card object taken earlier is still in use, so it has to update itself when the choice
    // changes.
    EXPECT_EQ(card->receivingLabel()->fullText(), "Receiving via HBL");
}

// Puts the store into its waiting and failed states by hand, then loads for real to show that the
// open tab recovers.
TEST_F(PaymentBankTabTest, WhileTheListLoadsOrAfterItFailedNoAccountCanBeChosen)
{
    addThreeAccounts();
    PaymentBankTab* tab = openTab();
    BankNotifier& banks = bankAccountsProvider();
    // A default-made state counts as still loading. Setting it replaces only what the store
    // publishes; the three accounts stay in the database.
    banks.setState(BankAccountsState{});
    settle();
    EXPECT_TRUE(find<QLabel>("paymentBankWaiting")->isVisible());
    EXPECT_FALSE(find<QWidget>("paymentBankScroll")->isVisible());
    EXPECT_TRUE(rows().isEmpty());

    // The error state carries no list, and its message is shown behind the fixed words "Error
    // loading banks: ".
    banks.setState(BankAccountsState{BankAccountsState::Status::error, std::nullopt, QStringLiteral("disk I/O error")});
    settle();
    EXPECT_FALSE(find<QLabel>("paymentBankWaiting")->isVisible());
    EXPECT_TRUE(find<QLabel>("paymentBankError")->isVisible());
    EXPECT_EQ(text("paymentBankError"), "Error loading banks: disk I/O error");
    EXPECT_FALSE(find<QWidget>("paymentBankScroll")->isVisible()) << "only the error shows";
    EXPECT_FALSE(tab->methodChips()[0]->isVisible());

    // A real load finds the accounts again, so all three rows must return without the tab being
    // opened anew.
    run(banks.loadBanks());
    settle();
    EXPECT_FALSE(find<QLabel>("paymentBankError")->isVisible());
    EXPECT_EQ(rowNames().size(), 3);
}

// Checks the dialog's fixed texts, then how the highlighted quick pick follows the name field,
// whether the name was clicked or typed.
TEST_F(PaymentBankTabTest, TheQuickPicksFollowTheNameInAnyCaseAndWithBlanksAround)
{
    PaymentBankTab* tab = openTab();
    PaymentAddBankDialog* d = openDialog(tab->addBankButton());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->titleLabel()->text(), "Add New Bank / Wallet");
    EXPECT_TRUE(textsShown(d).contains("Save to database & select for billing"));
    EXPECT_TRUE(textsShown(d).contains("Popular Banks & Mobile Wallets:"));
    for (const char* label : {"Bank / Wallet Name *", "Account Title *", "Account / Wallet / IBAN Number *", "Opening Balance (Optional)"})
        EXPECT_TRUE(textsShown(d).contains(label)) << label;
    EXPECT_EQ(d->nameField()->lineEdit()->placeholderText(), "e.g. Bank Alfalah, JazzCash, Meezan Bank");
    EXPECT_EQ(d->openingField()->lineEdit()->placeholderText(), "0.00");
    EXPECT_EQ(d->cancelButton()->text(), "CANCEL");
    EXPECT_EQ(d->saveButton()->text(), "SAVE TO DATABASE");
    QStringList names;
    for (KitButton* chip : d->quickPicks())
        names << chip->text();
    EXPECT_EQ(names, (QStringList{"JazzCash", "EasyPaisa", "Bank Alfalah", "Meezan Bank", "HBL", "MCB", "UBL", "Faysal Bank", "Allied Bank"}));

    // Reads the chips again on each call, so it can be used before and after each change of the
    // name.
    const auto highlighted = [d] {
        QStringList on;
        for (KitButton* chip : d->quickPicks())
            if (chip->kind() == ButtonKind::filled)
                on << chip->text();
        return on;
    };
    EXPECT_TRUE(highlighted().isEmpty());
    QTest::mouseClick(d->quickPicks()[1], Qt::LeftButton);
    EXPECT_EQ(d->nameField()->text(), "EasyPaisa");
    EXPECT_EQ(highlighted(), QStringList{"EasyPaisa"});
    fill(d->nameField(), QStringLiteral("easypaisa "));
    EXPECT_EQ(highlighted(), QStringList{"EasyPaisa"}) << "trimmed and case-blind";
    // The whole name has to match: "easypaisa bank" begins with a pick's name and still highlights
    // none.
    fill(d->nameField(), QStringLiteral("easypaisa bank"));
    EXPECT_TRUE(highlighted().isEmpty());
    // A click beside the card keeps what was typed.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    settle();
    EXPECT_TRUE(dialogOpen());
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([this] { return !dialogOpen(); }));
}

// Runs the save with incomplete input. The first missing field in the order name, title, number is
// the one reported, and a field of blanks counts as missing.
TEST_F(PaymentBankTabTest, TheNeededFieldsAreAskedForInOrderAndNothingIsStored)
{
    PaymentBankTab* tab = openTab();
    PaymentAddBankDialog* d = openDialog(tab->addBankButton());
    ASSERT_NE(d, nullptr);
    const struct {
        const char* name;
        const char* title;
        const char* number;
        const char* message;
    } cases[] = {
        {"", "", "", "Please enter bank name"},
        {"   ", "Ali Traders", "0123", "Please enter bank name"},
        {"HBL", "", "", "Please enter account title"},
        {"HBL", "  ", "0123", "Please enter account title"},
        {"HBL", "Ali Traders", " ", "Please enter account number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.title + "|" + c.number);
        // Clears the last message, so a case cannot pass on the text left by the one before it.
        SnackBar::clearLast();
        // The dialog stays open from case to case, so the three fields are rewritten each time.
        fill(d->nameField(), QString::fromUtf8(c.name));
        fill(d->titleField(), QString::fromUtf8(c.title));
        fill(d->numberField(), QString::fromUtf8(c.number));
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        settle();
        EXPECT_EQ(SnackBar::lastText(), c.message);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_TRUE(dialogOpen()) << "the dialog stays";
        // The count can be exactly zero because this test seeds no accounts.
        EXPECT_EQ(storedAccounts(), 0);
    }
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return !dialogOpen(); }));
}

// Calls the two static conversions directly, without opening a dialog.
TEST_F(PaymentBankTabTest, TheCodeAndTheOpeningBalanceAreMadeFromWhatWasTyped)
{
    // Letters become capitals and a run of blanks or tabs becomes one underscore: "Bank \t Al
    // Habib" gives BANK_AL_HABIB, not a row of underscores.
    const struct {
        const char* name;
        const char* code;
    } codes[] = {{"Sample  Bank", "SAMPLE_BANK"}, {"meezan bank", "MEEZAN_BANK"}, {"Bank \t Al  Habib", "BANK_AL_HABIB"}, {"HBL", "HBL"}};
    for (const auto& c : codes)
        EXPECT_EQ(PaymentAddBankDialog::bankCodeOf(QString::fromUtf8(c.name)), c.code) << c.name;
    // The text is trimmed and must be a number as a whole, otherwise it counts as 0. So " 1250.50
    // " gives 1250.50 × 100 = 125050 paisas, while "1,000" is not read as 1 or 1000, nor "12abc"
    // as 12.
    const struct {
        const char* typed;
        qint64 paisas;
    } openings[] = {{"", 0}, {"abc", 0}, {" 1250.50 ", 125050}, {"1,000", 0}, {"nan", 0}, {"12abc", 0}};
    for (const auto& o : openings)
        EXPECT_EQ(PaymentAddBankDialog::openingBalanceOf(QString::fromUtf8(o.typed)).paisas(), o.paisas) << o.typed;
}

// Follows one new account from the typed fields through the store, the table and the sync queue
// back to the draft, the card and the list.
TEST_F(PaymentBankTabTest, ASavedAccountIsStoredQueuedAndChosenAtOnce)
{
    addThreeAccounts();
    PaymentBankTab* tab = openTab();
    // None of the three accounts matches this, so the empty state with its add button appears.
    fill(tab->searchField(), QStringLiteral("Sample"));
    PaymentAddBankDialog* d = openDialog(find<QPushButton>("paymentBankEmptyAdd"));
    ASSERT_NE(d, nullptr);
    // The outer blanks are trimmed off, but the double blank inside stays in the name; only the
    // code made from it joins the words with a single underscore.
    fill(d->nameField(), QStringLiteral(" Sample  Bank "));
    fill(d->titleField(), QStringLiteral("Ali Raza"));
    fill(d->openingField(), QStringLiteral("abc"));
    fill(d->numberField(), QStringLiteral(" 0123 "));
    // Seen when the store publishes the new account, before the dialog has its answer.
    std::optional<bool> busyWhileSaving, cancelWhileSaving, dismissibleWhileSaving;
    // Records the dialog's state at the first notification only; later ones may come when saving
    // is over. The dialog is the connection's context object, so Qt drops the connection if the
    // dialog is destroyed first.
    QMetaObject::Connection watch = QObject::connect(&bankAccountsProvider(), &Notifier::changed, d, [&] {
        if (!busyWhileSaving) {
            busyWhileSaving = d->saveButton()->isBusy();
            cancelWhileSaving = d->cancelButton()->isEnabled();
            dismissibleWhileSaving = d->isDismissible();
        }
    });
    QTest::keyClick(d->numberField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return !dialogOpen(); })) << "Enter saves";
    QObject::disconnect(watch);
    // These are optionals, so the comparisons also fail if the store never announced a change and
    // nothing was recorded.
    EXPECT_EQ(busyWhileSaving, true) << "a progress ring in place of the label";
    EXPECT_EQ(cancelWhileSaving, false);
    EXPECT_EQ(dismissibleWhileSaving, false);
    settle();

    ASSERT_TRUE(draft->choice().bank.has_value()) << "the new account is chosen at once";
    // A copy, so the checks below do not depend on the draft staying unchanged.
    const BankAccountModel chosen = *draft->choice().bank;
    ASSERT_TRUE(chosen.id.has_value());
    EXPECT_EQ(QUuid::fromString(*chosen.id).version(), QUuid::Random) << "a real id, version 4";
    EXPECT_EQ(chosen.bankName, "Sample  Bank");
    EXPECT_EQ(chosen.bankCode, "SAMPLE_BANK");
    EXPECT_EQ(chosen.accountNumber, "0123");
    EXPECT_EQ(chosen.accountTitle, "Ali Raza");
    EXPECT_EQ(chosen.cachedBalance, Money{}) << "letters open with 0";
    EXPECT_EQ(chosen.businessId, kCartShopA) << "the account as the store holds it";
    // The draft must hold the very record the store lists under that id, not one put together from
    // the fields.
    EXPECT_EQ(bankAccountsProvider().account(*chosen.id), chosen);
    EXPECT_EQ(scalar("SELECT bank_code FROM bank_accounts WHERE id = '" + *chosen.id + "'"), "SAMPLE_BANK") << "the local table holds it";
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'bank_accounts' AND record_id = '" + *chosen.id + "'"), "1")
        << "queued for the backend like every account";

    EXPECT_EQ(SnackBar::lastText(), "Bank account \"Sample  Bank\" added to database and selected!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_EQ(tab->card()->receivingLabel()->fullText(), "Receiving via Sample  Bank");
    // The opening balance "abc" counted as 0, so the deposit of 1,000 gives 1000.00.
    EXPECT_EQ(tab->card()->balanceLabel()->text(), "Current: " + symbol() + " 0.00  ➔  After Deposit: " + symbol() + " 1000.00");
    EXPECT_FALSE(payment_bill::refusal(draft->choice()).has_value());
    fill(tab->searchField(), QString());
    QPushButton* row = rowOf("Sample  Bank");
    ASSERT_NE(row, nullptr) << "listed by the store";
    EXPECT_TRUE(row->property("chosen").toBool());
}

// Makes the store refuse an account for two different reasons and checks that the draft, the list
// and the typed text survive both.
TEST_F(PaymentBankTabTest, ARefusedAccountIsSaidWhyAndTheChosenOneStays)
{
    addThreeAccounts();
    PaymentBankTab* tab = openTab();
    QTest::mouseClick(rowOf("HBL"), Qt::LeftButton);
    settle();
    // Counted before the cases run, because the last of them removes the table.
    const int before = storedAccounts();

    // The order of the cases matters: the second restores the right to add that the first takes
    // away, and it drops the table, after which this test can store no more accounts.
    const struct {
        const char* what;
        std::function<void()> refuse;
        QString reason;
    } cases[] = {
        {"a device without the right to add",
         [] { DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}, {"is_active", true}}); },
         BankNotifier::kAddRefused},
        {"a table that cannot take the row",
         [] {
             // With the owner's rights back, the refusal can only come from the missing table and
             // not from the permission check.
             DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}, {"is_active", true}});
             OfflineDatabase::instance().connection().exec("DROP TABLE bank_accounts");
         },
         BankNotifier::kNotSaved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.refuse();
        PaymentAddBankDialog* d = openDialog(tab->addBankButton());
        ASSERT_NE(d, nullptr);
        fill(d->nameField(), QStringLiteral("UBL"));
        fill(d->titleField(), QStringLiteral("Ali Raza"));
        fill(d->numberField(), QStringLiteral("0987"));
        SnackBar::clearLast();
        QTest::mouseClick(d->saveButton(), Qt::LeftButton);
        // The result is not checked here; if saving never ends, the message and button checks
        // below fail instead.
        waitUntil([d] { return !d->isSaving(); });
        settle();
        EXPECT_EQ(SnackBar::lastText(), c.reason);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_TRUE(dialogOpen()) << "what was typed stays for another try";
        EXPECT_EQ(d->nameField()->text(), "UBL");
        EXPECT_TRUE(d->saveButton()->isEnabled());
        QTest::keyClick(d->nameField()->lineEdit(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([this] { return !dialogOpen(); }));
        ASSERT_TRUE(draft->choice().bank.has_value());
        EXPECT_EQ(draft->choice().bank->bankName, "HBL") << "the chosen account stays as it was";
        // Asks the store's list and not the table, which no longer exists in the second case.
        EXPECT_FALSE(accountNamed("UBL").has_value()) << "the store lists no such account";
    }
    EXPECT_EQ(tab->card()->receivingLabel()->fullText(), "Receiving via HBL");
    EXPECT_GE(before, 3);
}

// Renders the tab and the dialog in English and in Urdu, then checks on live widgets that no
// English text is left apart from names and numbers.
TEST_F(PaymentBankTabTest, PicturesShowTheTabAndTheDialogWholeAndMirroredInUrdu)
{
    addThreeAccounts();
    // The pictures build their own top-level widgets, so the fixture's window is not needed.
    host.reset();
    // Makes a new page on each call, with the draft and the tab as its children. The account is
    // looked up at that moment, so the seeding above has to come first.
    const auto build = [this] {
        auto* w = new QWidget;
        auto* d = new PaymentDraft(Money::fromRupees(1000), w);
        d->change([](PaymentChoice& c) {
            c.bank = accountNamed("Meezan Bank");
            c.reference = QStringLiteral("TRX-778");
        });
        auto* layout = new QVBoxLayout(w);
        // Without margins the tab fills the picture to its edges.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new PaymentBankTab(d, w));
        return w;
    };
    renderLooks(QStringLiteral("payment_bank_tab"), build, {}, kWindowLooks);
    // Opens the dialog over the page it is given and returns it. The page is its parent and so
    // owns it.
    const auto withDialog = [](QWidget& w) -> QWidget* {
        auto* d = new PaymentAddBankDialog(QStringLiteral("xyz"), &w);
        d->open();
        settle();
        return d;
    };
    renderLooks(QStringLiteral("payment_add_bank_dialog"), build, withDialog, kWindowLooks);

    // Switched only after the English pictures are done; the widgets built from here on get Urdu
    // texts.
    chooseLanguage(QStringLiteral("ur"));
    const Look urdu[] = {{"ur_phone_urdu", false, true, 400, 800}, {"ur_desktop_urdu", false, true, 1366, 768}};
    renderLooks(QStringLiteral("payment_bank_tab"), build, {}, urdu);
    renderLooks(QStringLiteral("payment_add_bank_dialog"), build, withDialog, urdu);
    std::unique_ptr<QWidget> shown(build());
    shown->resize(400, 800);
    shown->show();
    settle();
    // The negative lookahead keeps just those texts that contain none of the listed names. "Ali
    // Traders • 0123456789" is dropped, whereas a forgotten "Add Bank" would remain and make the
    // list non-empty.
    EXPECT_TRUE(englishTextsShown(shown.get()).filter(QRegularExpression("^(?!.*(Meezan|Ali Traders|HBL|JazzCash|EasyPaisa|Sara|Khalid|TRX))")).isEmpty())
        << englishTextsShown(shown.get()).join(" | ").toStdString();
    auto* tab = shown->findChild<PaymentBankTab*>();
    EXPECT_EQ(tab->searchField()->lineEdit()->placeholderText(), translate(QStringLiteral("Search bank by name or account...")));
    // The equality above would also hold if the translation simply gave the English text back, so
    // this line demands a real difference.
    EXPECT_NE(tab->searchField()->lineEdit()->placeholderText(), "Search bank by name or account...");
    auto* dialog = static_cast<PaymentAddBankDialog*>(withDialog(*shown));
    EXPECT_NE(dialog->saveButton()->text(), "SAVE TO DATABASE");
    EXPECT_EQ(dialog->quickPicks()[0]->text(), "JazzCash") << "names stay names";
    EXPECT_EQ(tab->methodChips()[2]->text(), "JazzCash");
    EXPECT_EQ(tab->methodChips()[0]->text(), translate(QStringLiteral("Bank Transfer")));
    EXPECT_NE(tab->methodChips()[0]->text(), "Bank Transfer");
    EXPECT_TRUE(englishTextsShown(dialog).filter(QRegularExpression("^(?!.*(JazzCash|EasyPaisa|Bank Alfalah|Meezan|HBL|MCB|UBL|Faysal|Allied|xyz|0\\.00|PK36))")).isEmpty())
        << englishTextsShown(dialog).join(" | ").toStdString();
    shown.reset();
    // Puts English back, because the other tests compare English texts.
    chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv::test
