// The payouts tab and the payout dialog: what the dialog lets a partner be paid (the profit still
// payable, or the capital less that profit, so it never offers what the book refuses), the
// list's labels, one payout per press, and a refusal kept in the dialog.
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/partnerships/widgets/partnership_payout_views.h"
#include "features/partnerships/widgets/partnership_tab_states.h"
#include "features/partnerships/widgets/partnership_payouts_tab.h"
#include "features/partnerships/widgets/payout_dialog.h"
#include "features/partnerships/widgets/payout_dialog_form.h"
#include "support/qt_text_printer.h"
#include "ui/features/chosen_language.h"
#include "ui/features/partnerships/payout_tabs_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace tv {
namespace {

class PartnershipPayoutsTest : public test::PayoutTabsTest {
protected:
    // Ali: capital 100,000 and a credited profit of 30,000 still payable (capital 130,000).
    // Sara: losses took her capital to -5,000. Zain: capital 50,000, nothing distributed.
    void addBook(const QString& currency = QStringLiteral("USD"))
    {
        partnership = addPartnership(currency);
        ali = addPartner(partnership, QStringLiteral("Ali"), Money::fromRupees(100000));
        sara = addPartner(partnership, QStringLiteral("Sara"), Money::fromRupees(-5000));
        zain = addPartner(partnership, QStringLiteral("Zain"), Money::fromRupees(50000));
        // The only share in the book, so Sara and Zain have no profit to be paid.
        addShare(partnership, ali, Money::fromRupees(30000), QDateTime(QDate(2026, 11, 30), QTime(18, 0)));
    }

    // Hidden dialogs are passed over, so one that was closed but not yet deleted counts as gone.
    PayoutDialog* dialog() const
    {
        for (auto* d : shown->findChildren<PayoutDialog*>("payoutDialog"))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // The opening runs detached, so the wait polls until the dialog is visible. After a timeout
    // the result is null, and a test has to assert on it before use.
    PayoutDialog* openDialog()
    {
        startDetached(openRecordPayoutDialog(*shown, partnership));
        EXPECT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
        return dialog();
    }
    // Picks an entry by its stored data and not by its label, so it takes a partner id or a key
    // such as "profit_payout". A missing value fails the assertion, which leaves only this helper:
    // the calling test runs on with the old choice.
    static void choose(QComboBox* box, const QString& value)
    {
        const int at = box->findData(value);
        ASSERT_GE(at, 0) << value.toStdString();
        box->setCurrentIndex(at);
    }
    // The text goes in key by key, as from a user: that also emits textEdited, which setText()
    // would not. An amount left from before is cleared first, or the new one would be appended to
    // it.
    static void type(PayoutDialog* d, const QString& text)
    {
        d->amountField()->lineEdit()->clear();
        QTest::keyClicks(d->amountField()->lineEdit(), text);
    }

    PartnershipModel partnership;
    PartnerModel ali, sara, zain;
    // Initialised while the test object is constructed, so before SetUp() runs. It is owned here,
    // and a test may drop it early, as Pictures does.
    std::unique_ptr<test::StandInWorkspace> shown = page();
};

TEST_F(PartnershipPayoutsTest, TheDialogOffersWhatThePartnerMayBePaid)
{
    addBook();
    PayoutDialog* d = openDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->titleLabel()->text(), "Disburse Payout to Partner");
    EXPECT_EQ(d->amountField()->label()->text(), "Amount (USD) *") << "the partnership's currency, not a fixed PKR";
    EXPECT_EQ(d->partnerChoice()->currentData().toString(), ali.id) << "the first partner";
    EXPECT_EQ(d->typeChoice()->currentData().toString(), "profit_payout");
    EXPECT_EQ(d->methodChoice()->currentData().toString(), "bank_transfer");
    EXPECT_FALSE(d->saveButton()->isEnabled()) << "no amount yet";

    struct Case {
        const char* partner;
        const char* type;
        const char* amount;
        const char* available;
        bool enabled;
        // Apart from enabled, because the button can be off without an error: an amount that reads
        // as 0 is not payable, but it exceeds nothing.
        bool exceeds;
    };
    // Ali's rows walk along both of his limits: profit ends at 30,000.00 and capital at 130,000 -
    // 30,000 = 100,000.00, and one paisa above either is an error. Zain shows the edge at nothing
    // payable: 10 exceeds 0.00, while 0 does not.
    const Case cases[] = {
        {"Ali", "profit_payout", "30000", "USD 30,000.00", true, false},         // all of the payable profit
        {"Ali", "profit_payout", "30000.01", "USD 30,000.00", false, true},      // one paisa more
        {"Ali", "profit_payout", "  500  ", "USD 30,000.00", true, false},       // blanks around it
        {"Ali", "profit_payout", "1,000", "USD 30,000.00", false, false},        // a thousands separator reads as 0
        {"Ali", "profit_payout", "12abc", "USD 30,000.00", false, false},        // letters read as 0
        {"Ali", "profit_payout", "0", "USD 30,000.00", false, false},
        {"Ali", "capital_withdrawal", "100000", "USD 100,000.00", true, false},  // the capital less the payable profit
        {"Ali", "capital_withdrawal", "100000.01", "USD 100,000.00", false, true},
        {"Ali", "capital_withdrawal", "130000", "USD 100,000.00", false, true},  // the bare capital would pay the profit twice
        {"Zain", "profit_payout", "10", "USD 0.00", false, true},                // nothing distributed
        {"Zain", "profit_payout", "0", "USD 0.00", false, false},
        {"Zain", "capital_withdrawal", "50000", "USD 50,000.00", true, false},
        {"Sara", "capital_withdrawal", "1", "USD 0.00", false, true},            // a negative capital offers 0
        {"Sara", "profit_payout", "1", "USD 0.00", false, true},
    };
    for (const Case& c : cases) {
        // Names the row in each failure below, including those raised inside choose().
        SCOPED_TRACE(std::string(c.partner) + " " + c.type + " '" + c.amount + "'");
        // The id is put together from the partnership's id and the partner's name, so a row can
        // simply name its partner.
        const QString partnerId = partnership.id + QStringLiteral("_PTR_") + QLatin1String(c.partner);
        // One dialog serves all the rows and keeps its choices, so partner, type and amount are
        // each set again for every row.
        choose(d->partnerChoice(), partnerId);
        choose(d->typeChoice(), QLatin1String(c.type));
        type(d, QLatin1String(c.amount));
        EXPECT_EQ(d->balanceFigure()->text(), c.available);
        EXPECT_EQ(d->saveButton()->isEnabled(), c.enabled);
        EXPECT_EQ(d->amountField()->error(), c.exceeds ? QStringLiteral("Amount exceeds available balance of ") + c.available : QString());
        // Nothing to pay is said in red, something in the accent colour.
        const QColor colour = QLatin1String(c.available) == QLatin1String("USD 0.00") ? payout_colours::red() : KitTheme::colors().primary;
        // name() spells the colour as #rrggbb, so the style sheet has to hold it in that form.
        EXPECT_TRUE(d->balanceFigure()->styleSheet().contains(colour.name())) << d->balanceFigure()->styleSheet().toStdString();
    }
    d->reject();
}

TEST_F(PartnershipPayoutsTest, ASwitchOfTypeOrPartnerUpdatesTheFiguresAtOnce)
{
    addBook();
    PayoutDialog* d = openDialog();
    ASSERT_TRUE(d);
    // One paisa above Ali's payable profit but far below the 100,000 of capital he may withdraw,
    // so a change of type alone turns the refusal into an accepted amount.
    type(d, "30000.01");
    EXPECT_EQ(d->balanceCaption()->text(), "Available Profit Balance:");
    EXPECT_FALSE(d->amountField()->error().isEmpty());
    EXPECT_FALSE(d->saveButton()->isEnabled());

    // No further typing: the label, the figure, the error and the button follow the choice.
    choose(d->typeChoice(), "capital_withdrawal");
    EXPECT_EQ(d->balanceCaption()->text(), "Available Capital Balance:");
    EXPECT_EQ(d->balanceFigure()->text(), "USD 100,000.00");
    EXPECT_EQ(d->amountField()->error(), QString());
    EXPECT_TRUE(d->saveButton()->isEnabled());

    // The type is still a capital withdrawal. Sara's capital of -5,000 is offered as 0.00, so the
    // amount accepted a moment ago is refused again.
    choose(d->partnerChoice(), sara.id);
    EXPECT_EQ(d->balanceFigure()->text(), "USD 0.00");
    EXPECT_EQ(d->amountField()->error(), "Amount exceeds available balance of USD 0.00");
    EXPECT_FALSE(d->saveButton()->isEnabled());

    // Back to the starting pair in two switches. The field still holds 30000.01, so the button has
    // to go off again.
    choose(d->typeChoice(), "profit_payout");
    choose(d->partnerChoice(), ali.id);
    EXPECT_EQ(d->balanceCaption()->text(), "Available Profit Balance:");
    EXPECT_EQ(d->balanceFigure()->text(), "USD 30,000.00");
    EXPECT_FALSE(d->saveButton()->isEnabled());
    d->reject();
}

TEST_F(PartnershipPayoutsTest, WithoutPartnersItAsksForAPartnerFirst)
{
    // A partnership without addBook(), so it has neither partners nor payouts.
    partnership = addPartnership();
    auto* tab = shown->showTab<PayoutsTab>(partnership);
    ASSERT_TRUE(test::waitUntil([&] { return tab->pages()->emptyLabel()->isVisible(); }));
    EXPECT_EQ(tab->pages()->emptyLabel()->text(), "No payout disbursements recorded.");
    tab->disburseButton()->click();
    ASSERT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "Please add a partner first."; }));
    // Gives a dialog that would open late, after the message, the time to appear before its
    // absence is checked.
    test::settle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(test::waitUntil([&] { return tab->disburseButton()->isEnabled(); })) << "the button comes back";
}

TEST_F(PartnershipPayoutsTest, TheListLabelsEachPayoutNewestFirst)
{
    addBook(QStringLiteral("AED"));
    const QDateTime day(QDate(2026, 12, 1), QTime(10, 0));
    // The payouts are stored out of date order, at days 2, 3, 1 and 0, so neither the order of
    // storing nor its reverse gives the expected list.
    const PayoutModel profit =
        addPayoutRow(partnership, ali, Money::fromRupees(1500), "profit_payout", QStringLiteral("TXN-77"), day.addDays(2), "easypaisa");
    // 250,050 paisas is 2,500.50, which shows that the card keeps the fraction. The reference is
    // absent here, while the capital payout below has an empty one.
    const PayoutModel advance = addPayoutRow(partnership, zain, Money::fromPaisas(250050), "advance", std::nullopt, day.addDays(3), "cash");
    const PayoutModel loan = addPayoutRow(partnership, zain, Money::fromRupees(700), "loan", QStringLiteral("CHQ-1"), day.addDays(1));
    const PayoutModel capital = addPayoutRow(partnership, ali, Money::fromRupees(900), "capital_withdrawal", QString(), day);
    auto* tab = shown->showTab<PayoutsTab>(partnership);
    ASSERT_TRUE(test::waitUntil([&] { return tab->pages()->shown() == PartnershipTabStates::content; }));
    test::settle();

    struct Row {
        // Put together at run time, because the voucher numbers are known only from the models
        // that addPayoutRow() returns.
        QString title;
        const char* detail;
        const char* amount;
        const char* date;
    };
    const Row expected[] = {
        {"Zain • " + advance.voucherNo, "Partner Advance • CASH (Direct)", "AED 2,500.50", "04 Dec 2026"},  // no reference: Direct
        {"Ali • " + profit.voucherNo, "Profit Share Disbursement • EASYPAISA (TXN-77)", "AED 1,500.00", "03 Dec 2026"},
        {"Zain • " + loan.voucherNo, "loan • BANK_TRANSFER (CHQ-1)", "AED 700.00", "02 Dec 2026"},  // a type outside the table, as stored
        {"Ali • " + capital.voucherNo, "Capital Withdrawal • BANK_TRANSFER ()", "AED 900.00", "01 Dec 2026"},  // an empty reference is one
    };
    const QList<QWidget*> cards = tab->list()->shownCards();
    // Asserted, because the loop reads four cards by index.
    ASSERT_EQ(cards.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(test::textShownBy(test::namedChild(cards[i], "payoutCardTitle")), expected[i].title);
        EXPECT_EQ(test::textShownBy(test::namedChild(cards[i], "payoutCardDetail")), expected[i].detail);
        EXPECT_EQ(test::labelText(cards[i], "payoutCardAmount"), expected[i].amount);
        EXPECT_EQ(test::labelText(cards[i], "payoutCardDate"), expected[i].date);
    }
}

TEST_F(PartnershipPayoutsTest, FiveHundredPayoutsBindOnlyTheCardsInSight)
{
    partnership = addPartnership();
    ali = addPartner(partnership, QStringLiteral("Ali"), Money::fromRupees(100000));
    // The amounts rise from 10 to 509 rupees, one day apart, so the newest payout is the last one
    // stored: 10 + 499 = 509.
    for (int i = 0; i < 500; ++i)
        addPayoutRow(partnership, ali, Money::fromRupees(10 + i), "profit_payout", QStringLiteral("R%1").arg(i),
                     QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addDays(i));
    auto* tab = shown->showTab<PayoutsTab>(partnership);
    ASSERT_TRUE(test::waitUntil([&] { return tab->pages()->shown() == PartnershipTabStates::content; }));
    test::settle();
    // payoutCount() covers the whole list, while cardCount() counts the card widgets made for it.
    // The limit of 30 is a ceiling and not the number expected.
    EXPECT_EQ(tab->list()->payoutCount(), 500);
    EXPECT_LT(tab->list()->cardCount(), 30) << "a screenful of cards, not one per payout";
    EXPECT_EQ(test::labelText(tab->list()->shownCards().first(), "payoutCardAmount"), "PKR 509.00") << "the newest first";
}

TEST_F(PartnershipPayoutsTest, ADoublePressPaysOnceAndTheListsReload)
{
    addBook(QStringLiteral("PKR"));
    auto* tab = shown->showTab<PayoutsTab>(partnership);
    ASSERT_TRUE(test::waitUntil([&] { return tab->pages()->emptyLabel()->isVisible(); }));
    // Taken from the same scope as the tab and waited for before the payout, so the figures
    // checked at the end come from a later read and not from the first one.
    ProfitAccountsNotifier& accounts = profitAccountsProvider(shown->scope());
    AuditLogsNotifier& audit = auditLogsProvider(shown->scope());
    ASSERT_TRUE(test::waitUntil([&] { return accounts.state().loaded() && audit.state().loaded(); }));

    tab->disburseButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
    EXPECT_FALSE(tab->disburseButton()->isEnabled()) << "one dialog at a time";
    // Used only up to the save: the dialog closes after that, and the pointer may no longer be
    // valid.
    PayoutDialog* d = dialog();
    choose(d->methodChoice(), "easypaisa");
    type(d, "10000");
    // Typed with blanks on both sides; the stored reference has to be "TX-9" without them.
    QTest::keyClicks(d->referenceField()->lineEdit(), "  TX-9 ");
    ASSERT_TRUE(d->saveButton()->isEnabled());
    // Two presses on their way before the first is handled.
    QPointer<KitButton> disburse(d->saveButton());
    // Queued calls run from the event loop, so both are posted before either is handled; with
    // direct calls the first click would be handled before the second was made. Qt discards a
    // queued call whose receiver has been deleted, so the second may also find no button.
    QMetaObject::invokeMethod(disburse, "click", Qt::QueuedConnection);
    QMetaObject::invokeMethod(disburse, "click", Qt::QueuedConnection);
    ASSERT_TRUE(test::waitUntil([&] { return dialog() == nullptr; }));
    test::settle();

    // Asserted, because first() below needs a row.
    ASSERT_EQ(count("SELECT COUNT(*) FROM partnership_payouts WHERE partnership_id = ?", {partnership.id}), 1) << "paid once";
    const QVariantMap row = db().query("SELECT * FROM partnership_payouts WHERE partnership_id = ?", {partnership.id}).first();
    EXPECT_TRUE(row.value("id").toString().startsWith("PAY_")) << row.value("id").toString().toStdString();
    EXPECT_TRUE(row.value("voucher_no").toString().startsWith("PAY-")) << row.value("voucher_no").toString().toStdString();
    EXPECT_EQ(row.value("partner_id").toString(), ali.id);
    EXPECT_EQ(row.value("payment_method").toString(), "easypaisa");
    EXPECT_EQ(row.value("reference_no").toString(), "TX-9");
    EXPECT_EQ(row.value("status").toString(), "approved");
    // The payout was of profit, yet it is also booked as a withdrawal in the capital ledger: Ali's
    // share had been credited to his capital.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE partner_id = ? AND transaction_type = 'withdrawal'", {ali.id}), 1);

    // The tab, the partner's account and the audit trail read the book again.
    ASSERT_TRUE(test::waitUntil([&] { return tab->pages()->shown() == PartnershipTabStates::content && tab->list()->payoutCount() == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return accounts.state().loaded() && audit.state().loaded(); }));
    // 30,000 was payable and 10,000 has been paid, which leaves 20,000.
    EXPECT_EQ(accounts.state().value->first().account.netProfitPayable, Money::fromRupees(20000));
    // The payout's entry is expected at the head of the audit trail.
    EXPECT_EQ(audit.state().value->first().action, "RECORD_PAYOUT");
    EXPECT_TRUE(test::waitUntil([&] { return tab->disburseButton()->isEnabled(); }));
}

TEST_F(PartnershipPayoutsTest, ARefusalOfTheBookStaysInTheDialog)
{
    addBook(QStringLiteral("PKR"));
    PayoutDialog* d = openDialog();
    ASSERT_TRUE(d);
    // Exactly what was payable when the dialog opened, so the dialog itself has no objection and
    // the save reaches the book.
    type(d, "30000");
    ASSERT_TRUE(d->saveButton()->isEnabled());
    // Meanwhile another payout of Ali's profit is stored: the figures of the opened dialog are
    // now more than the book allows.
    PayoutModel other;
    // The type is left at the model's default, which the book takes as a payout of profit, as the
    // refusal below shows.
    other.id = QStringLiteral("PAY_OTHER");
    other.partnershipId = partnership.id;
    other.businessId = business;
    other.partnerId = ali.id;
    other.partnerName = ali.fullName;
    other.voucherNo = QStringLiteral("PAY-202612-X-001");
    // Leaves 30,000 - 10,000 = 20,000 payable, so the 30,000 typed in the open dialog is now too
    // much.
    other.amount = Money::fromRupees(10000);
    other.payoutDate = QDateTime::currentDateTime();
    other.createdAt = other.payoutDate;
    // Has to succeed: without this payout the dialog's own would be allowed, and the test would
    // wait for a refusal that never comes.
    ASSERT_TRUE(test::run(repo().recordPayout(other)).ok());

    d->saveButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return d->errorLine()->isVisible(); }));
    EXPECT_EQ(d->errorLine()->text(), "At most PKR 20,000.00 of profit is still payable to Ali.");
    EXPECT_EQ(dialog(), d) << "the dialog stays open";
    EXPECT_EQ(d->amountField()->text(), "30000") << "with what was typed";
    EXPECT_TRUE(d->saveButton()->isEnabled());
    // The one row is the payout stored directly; the refused one left nothing behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_payouts WHERE partnership_id = ?", {partnership.id}), 1);
    d->reject();
}

TEST_F(PartnershipPayoutsTest, AFailedReadIsSaidAndTheDialogStillOpens)
{
    addBook(QStringLiteral("PKR"));
    // A book whose payouts cannot be read: neither the list nor the profit still payable.
    db().run("DROP TABLE partnership_payouts");
    // Shown only after the table is gone, so the tab's very first read fails and no earlier list
    // can stand in for the error.
    auto* tab = shown->showTab<PayoutsTab>(partnership);
    ASSERT_TRUE(test::waitUntil([&] { return tab->pages()->errorLabel()->isVisible(); }));
    EXPECT_TRUE(tab->pages()->errorLabel()->text().startsWith("Error: ")) << tab->pages()->errorLabel()->text().toStdString();
    // SQLite names the missing table in its message, and the label has to pass that on.
    EXPECT_TRUE(tab->pages()->errorLabel()->text().contains("partnership_payouts")) << "the reason is said";

    PayoutDialog* d = openDialog();
    ASSERT_TRUE(d) << "a failed account read counts as nothing payable, and the dialog opens";
    EXPECT_EQ(d->balanceFigure()->text(), "PKR 0.00");
    // The smallest whole amount is already above a balance of 0.00, so the button stays off.
    type(d, "1");
    EXPECT_FALSE(d->saveButton()->isEnabled());
    d->reject();
}

// Renders the list, the empty tab and the dialog, first in English and then in Urdu, and ends by
// checking two Urdu texts on a live tab.
TEST_F(PartnershipPayoutsTest, Pictures)
{
    addBook(QStringLiteral("PKR"));
    const QDateTime day(QDate(2026, 12, 1), QTime(10, 0));
    addPayoutRow(partnership, ali, Money::fromRupees(15000), "profit_payout", QStringLiteral("TXN-77"), day.addDays(2), "easypaisa");
    addPayoutRow(partnership, zain, Money::fromRupees(2500), "capital_withdrawal", std::nullopt, day, "cash");
    const PartnershipModel loaded = partnership;
    // A second partnership, copied under its own id and inserted as a bare row, so it has no
    // partners or payouts. It is dated an hour before the first, which gives the two a definite
    // order.
    const PartnershipModel empty = [&] {
        PartnershipModel p = loaded;
        p.id = QStringLiteral("PSHIP_EMPTY");
        p.createdAt = p.createdAt.addSecs(-3600);
        PartnershipRepository::insertRow(db(), QStringLiteral("partnerships"), p.toMap());
        return p;
    }();
    // The fixture's own window goes first, so that it does not stand beside the windows built
    // below.
    shown.reset();
    const auto build = [] { return new test::StandInWorkspace; };
    const auto listed = [&](const PartnershipModel& p) {
        // The returned function keeps a reference to p, so the partnership passed in has to
        // outlive it. Both loaded and empty live until the test ends.
        return [&p](QWidget& window) -> QWidget* {
            auto& workspace = static_cast<test::StandInWorkspace&>(window);
            // The book holds two partnerships here, so the one to read is selected before the tab
            // is shown. The cast above holds because build makes only StandInWorkspace windows.
            selectedPartnershipIdProvider(workspace.scope()).select(p.id);
            auto* tab = workspace.showTab<PayoutsTab>(p);
            // Waits for the end of loading and not for a given state, so the same function serves
            // the filled list and the empty tab.
            EXPECT_TRUE(test::waitUntil([tab] { return tab->pages()->shown() != PartnershipTabStates::loading; }));
            return nullptr;
        };
    };
    const auto withDialog = [&](QWidget& window) -> QWidget* {
        // Fills the tab first, so the dialog is pictured over a loaded list.
        listed(loaded)(window);
        auto& workspace = static_cast<test::StandInWorkspace&>(window);
        startDetached(openRecordPayoutDialog(workspace, loaded));
        PayoutDialog* d = nullptr;
        EXPECT_TRUE(test::waitUntil([&] { return (d = window.findChild<PayoutDialog*>("payoutDialog")) && d->isVisible(); }));
        // The wait does not stop the function when it fails, so d may be null here. The 40,000
        // typed is more than the 30,000 of profit Ali was ever credited, so the pictures show the
        // dialog with its error.
        if (d)
            QTest::keyClicks(d->amountField()->lineEdit(), "40000");
        return d;
    };
    renderLooks(QStringLiteral("partnership_payouts"), build, listed(loaded), kWindowLooks);
    renderLooks(QStringLiteral("partnership_payouts_empty"), build, listed(empty), kWindowLooks);
    // The dialog is rendered in the first three looks only. subspan() needs kWindowLooks to hold
    // at least that many.
    renderLooks(QStringLiteral("partnership_payout_dialog"), build, withDialog, std::span(kWindowLooks).subspan(0, 3));

    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("partnership_payouts_urdu"), build, listed(loaded), kUrdu);
    renderLooks(QStringLiteral("partnership_payout_dialog_urdu"), build, withDialog, kUrdu);
    // Built after the switch to Urdu, so its texts are made in that language, and with the width
    // and height of the phone look.
    test::StandInWorkspace workspace;
    workspace.resize(400, 800);
    workspace.show();
    // The empty partnership is selected, so that the tab comes to the empty state whose text is
    // compared below.
    selectedPartnershipIdProvider(workspace.scope()).select(empty.id);
    auto* tab = workspace.showTab<PayoutsTab>(empty);
    ASSERT_TRUE(test::waitUntil([tab] { return tab->pages()->emptyLabel()->isVisible(); }));
    EXPECT_EQ(tab->pages()->emptyLabel()->text(), u"ادائیگی کا کوئی اندراج نہیں۔"_qs);
    EXPECT_EQ(tab->disburseButton()->text(), u"ادائیگی کریں"_qs);
    // English is chosen again because the other tests here compare English texts.
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
