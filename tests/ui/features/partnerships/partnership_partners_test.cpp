// The partners tab and the partner dialog: each partner's capital and share of the total, the
// dialog's inputs refused where they would corrupt the book, and a partner copied from a
// customer or supplier.
#include "core/utils/async.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/labeled_field.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partner_dialog.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_partners_tab.h"
#include "ui/features/chosen_language.h"
#include "ui/features/partnerships/partnership_partners_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

// Drives the partner dialog and the partners tab against the fixture's local database, and
// compares what the widgets show with the partners stored. A dialog test opens the dialog over the
// shared workspace, fills its fields by object name, presses save and reads the book back through
// the repository. The tab tests inherit those helpers and lay a tab out in the same workspace, so
// a partner saved in the dialog can be followed to its card. Dialogs and lists appear
// asynchronously, so a test waits for a visible state before it reads or types.
class PartnersTest : public test::PartnershipBookScreenTest {
protected:
    // Looked up anew on each call, so it turns null once the dialog is hidden or gone, and the
    // waits below can poll it.
    PartnershipDialog* dialog() const { return shownDialog("partnerDialog"); }
    // The opening runs detached, so the dialog may not be there yet when that call returns; the
    // wait polls for it. After a timeout the expectation fails and null comes back, which is why
    // callers assert on the result.
    PartnershipDialog* openDialog()
    {
        workspace.resize(900, 760);
        workspace.show();
        startDetached(openAddPartnerDialog(workspace, partnership));
        EXPECT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
        return dialog();
    }
    // Null when no dialog is visible or when it has no field of that name, so a test needs an open
    // dialog before it chains a call onto the result.
    LabeledField* field(const char* name) const { return dialog() ? dialog()->findChild<LabeledField*>(name) : nullptr; }
    bool save() { return pressSave(dialog()); }
};

TEST_F(PartnersTest, DialogSavesOrRefusesWhatIsTyped)
{
    // Active shares start at 60: Bilal's 20 is stored too, but he is inactive, so a sum that
    // wrongly took him in would be 20 too high in every row.
    addPartner(QStringLiteral("Ahmed"), 100'000, 60);
    addPartner(QStringLiteral("Bilal"), 50'000, 20, QStringLiteral("inactive"));
    struct Case {
        const char* what;
        QString name, capital, share;
        // Empty: saved.
        QString refusal;
        // In paisas, a hundredth of a rupee: the typed " 25000.50 " has to be stored as 2,500,050.
        qint64 savedPaisas = 0;
        // The share total shown while the dialog is still open, with the typed share included.
        QString sum;
    };
    // The rows share one book and a saved row stays in it, so their order matters. The refused
    // rows leave the base at 60: 60 + 150 shows 210.0% and 60 - 1 shows 59.0%. Sana's 30 is then
    // saved and makes 90, so Kamran's 5 shows 95.0% and not 65.0%.
    const Case cases[] = {
        {"a negative opening capital", "Sana", "-100", "10", "The opening capital cannot be below zero.", 0, "70.0%"},
        {"a share of 150", "Sana", "1000", "150", "The agreed share must be between 0 and 100.", 0, "210.0%"},
        {"a share below zero", "Sana", "1000", "-1", "The agreed share must be between 0 and 100.", 0, "59.0%"},
        {"a name of blanks", "   ", "1000", "10", "Enter the partner's name.", 0, "70.0%"},
        {"shares not adding to 100 are saved, their sum shown", "Sana", " 25000.50 ", "30", "", 2'500'050, "90.0%"},
        {"letters as capital count as none", "Kamran", "abc", "5", "", 0, "95.0%"},
    };
    for (const Case& c : cases) {
        // The ids known before the save let the new partner be found by exclusion, whatever order
        // the list comes in.
        QStringList before;
        for (const PartnerModel& p : stored())
            before.append(p.id);
        ASSERT_TRUE(openDialog()) << c.what;
        field("partnerNameField")->setText(c.name);
        field("partnerInvestmentField")->setText(c.capital);
        field("partnerShareField")->setText(c.share);
        // Only the active partners' shares count: Ahmed's 60, not inactive Bilal's 20.
        EXPECT_TRUE(test::labelText(dialog(), "partnerShareSum").remove(QChar(0x2066)).remove(QChar(0x2069)).endsWith(c.sum)) << c.what << ": " << test::labelText(dialog(), "partnerShareSum").toStdString();
        // Kept rather than asserted at once, because staying open and closing are both right
        // outcomes here, depending on the row.
        const bool closed = save();
        const QList<PartnerModel> after = stored();
        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(closed) << c.what;
            EXPECT_EQ(dialog()->errorLine()->text(), c.refusal) << c.what;
            EXPECT_EQ(after.size(), before.size()) << c.what << ": nothing stored";
            // A refused dialog is still open, and the next row's openDialog() would find it
            // instead of a fresh one. It is rejected and waited out first.
            dialog()->reject();
            test::waitUntil([&] { return dialog() == nullptr; });
            continue;
        }
        EXPECT_TRUE(closed) << c.what;
        // Asserted, because the search below dereferences its result: with no new partner it would
        // read past the end of the list.
        ASSERT_EQ(after.size(), before.size() + 1) << c.what;
        const PartnerModel p = *std::find_if(after.begin(), after.end(), [&](const PartnerModel& q) { return !before.contains(q.id); });
        EXPECT_EQ(p.fullName, c.name.trimmed()) << c.what;
        EXPECT_EQ(p.currentCapitalBalance.paisas(), c.savedPaisas) << c.what;
        EXPECT_EQ(p.profitSharePercent, partnership_amounts::numberInput(c.share)) << c.what;
        // The one typed share is stored for profit and for loss alike.
        EXPECT_EQ(p.lossSharePercent, p.profitSharePercent) << c.what;
        EXPECT_TRUE(p.id.startsWith("PTR_")) << c.what;
        EXPECT_TRUE(p.code.startsWith("PTR-")) << c.what;
        EXPECT_EQ(p.paymentMethod, "bank_transfer");
        EXPECT_EQ(p.paymentDetails, QString()) << "blank payment details are an empty text";
        // Counts the ledger rows of this partner alone, so openings from earlier rows do not add
        // up: Sana's 25,000.50 expects one row, Kamran's zero expects none.
        const qint64 openings =
            db().scalar("SELECT COUNT(*) FROM partnership_capital_transactions WHERE partner_id = ?", {p.id}).toLongLong();
        EXPECT_EQ(openings, c.savedPaisas > 0 ? 1 : 0) << c.what << ": an opening row only for capital above zero";
        EXPECT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "Partner added."; })) << c.what << ": said after the write";
        // Emptied so that the next saved row cannot pass on the message left by this one.
        SnackBar::clearLast();
    }
}

TEST_F(PartnersTest, ChoosingACustomerOrSupplierFillsTheInputs)
{
    db().run("INSERT INTO customers (id, business_id, name, phone_number, cnic) VALUES ('c1', ?, 'Zahid Khan', '03001234567', '35202-1234567-1')",
             {test::kShop});
    // The supplier's phone is stored as an empty text, which the picker has to word as "No phone"
    // just as it would name a number.
    db().run("INSERT INTO suppliers (id, business_id, name, phone_number) VALUES ('s1', ?, 'Lahore Traders', '')", {test::kShop});
    ASSERT_TRUE(openDialog());
    auto* picker = dialog()->findChild<QComboBox*>("partnerPartyPicker");
    ASSERT_TRUE(picker);
    // The manual entry, one customer and one supplier. Asserted, since the entries are read by
    // index from here on.
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), "+ Enter Custom Partner Manually");
    EXPECT_EQ(picker->itemText(1), "Zahid Khan (Customer • 03001234567)");
    EXPECT_EQ(picker->itemText(2), "Lahore Traders (Supplier • No phone)");

    // Setting the index in code does not emit the signal for a user's pick, activated, so the
    // filling has to follow index changes as such.
    picker->setCurrentIndex(1);
    EXPECT_EQ(field("partnerNameField")->text(), "Zahid Khan");
    EXPECT_EQ(field("partnerPhoneField")->text(), "03001234567");
    EXPECT_EQ(field("partnerCnicField")->text(), "35202-1234567-1");
    EXPECT_EQ(field("partnerPaymentField")->text(), "Imported from Customer ledger");

    // A supplier has no CNIC: the customer's goes, and the import note replaces what was typed.
    field("partnerPaymentField")->setText("Meezan 0123");
    picker->setCurrentIndex(2);
    EXPECT_EQ(field("partnerNameField")->text(), "Lahore Traders");
    EXPECT_EQ(field("partnerCnicField")->text(), "");
    EXPECT_EQ(field("partnerPaymentField")->text(), "Imported from Supplier ledger");
    // Back to the manual entry: the inputs stay as they are.
    picker->setCurrentIndex(0);
    EXPECT_EQ(field("partnerNameField")->text(), "Lahore Traders");

    // The customer is chosen once more, so that the partner saved has a phone and a CNIC to
    // compare; the supplier has neither.
    picker->setCurrentIndex(1);
    ASSERT_TRUE(save());
    const QList<PartnerModel> after = stored();
    // The fixture's set-up stores no partner, so the one just saved is alone in the list.
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].phone, "03001234567");
    EXPECT_EQ(after[0].cnic, "35202-1234567-1");
    EXPECT_EQ(after[0].paymentDetails, "Imported from Customer ledger");
}

TEST_F(PartnersTest, ADoublePressSavesOnce)
{
    ASSERT_TRUE(openDialog());
    field("partnerNameField")->setText("Sana");
    field("partnerInvestmentField")->setText("1000");
    // Returns only after the dialog is gone and pending work has settled, so a second save started
    // by the second press would already show in the count.
    doublePressSave(dialog());
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(PartnersTest, EquityShareIsTheBalanceOverAllListedCapital)
{
    struct Case {
        qint64 balance, total;
        double share;
    };
    // The share is balance / total * 100: 300,000 of 400,000 is 75.0. A total of zero or below
    // gives 0.0 instead of a division, while a negative balance under a positive total keeps its
    // sign: -50,000 of 100,000 is -50.0.
    const Case cases[] = {{300'000, 400'000, 75.0}, {100'000, 400'000, 25.0}, {50'000, 0, 0.0}, {50'000, -10'000, 0.0}, {-50'000, 100'000, -50.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PartnersTab::equityShare(Money::fromRupees(c.balance), Money::fromRupees(c.total)), c.share)
            << c.balance << " of " << c.total;
}

class PartnersTabTest : public PartnersTest {
protected:
    // To be called once per test, because a widget takes only one layout. The workspace owns the
    // tab and the layout until the fixture's TearDown deletes them. A test that wants another
    // partnership, such as one with a different currency, changes the member before this call.
    PartnersTab* showTab()
    {
        auto* tab = new PartnersTab(workspace, &workspace);
        auto* column = new QVBoxLayout(&workspace);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(tab);
        workspace.resize(1366, 768);
        workspace.show();
        tab->setPartnership(partnership);
        tab->setOnScreen(true);
        return tab;
    }
    // Reads the labels in the order findChildren meets them, which the comparisons below rely on.
    // The direction isolates U+2066 and U+2069 are stripped, so the expected figures can be
    // written as plain text.
    QStringList cardTexts(const char* name) const
    {
        QStringList out;
        for (QLabel* l : workspace.findChildren<QLabel*>(name))
            out.append(l->text().remove(QChar(0x2066)).remove(QChar(0x2069)));
        return out;
    }
};

TEST_F(PartnersTabTest, EmptyThenEachPartnersCapitalAndShare)
{
    PartnersTab* tab = showTab();
    // The empty state has to be seen before any partner is added, or the tab's first load might
    // already find them.
    ASSERT_TRUE(test::waitUntil([&] { return !test::namedChild(tab, "partnersEmpty")->isHidden(); }));
    EXPECT_EQ(test::labelText(tab, "partnersEmptyText"), "No partners registered yet.");
    EXPECT_TRUE(test::namedChild(tab, "partnersAddButton")->isVisible()) << "the add button is there in every state";

    // An inactive partner's capital still counts in the total.
    addPartner(QStringLiteral("ahmed"), 300'000, 50, QStringLiteral("active"), QString());
    addPartner(QStringLiteral("Bilal"), 100'000, 50, QStringLiteral("inactive"));
    // These partners were written through the repository and not through the dialog, so the test
    // itself asks the list to read again.
    partnersListProvider(workspace.scope()).invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return cardTexts("partnerCardEquity").size() == 2; }));
    // The capital adds up to 400,000, so 300,000 is 75.0% and 100,000 is 25.0%, although both
    // partners agreed on 50.
    EXPECT_EQ(cardTexts("partnerCardEquity"), (QStringList{"75.0%", "25.0%"}));
    EXPECT_EQ(cardTexts("partnerCardCapital"), (QStringList{"PKR 300,000.00", "PKR 100,000.00"}));
    EXPECT_EQ(cardTexts("partnerCardAgreed"), (QStringList{"50.0%", "50.0%"}));
    // The avatar is the upper-case initial: the first partner was stored as "ahmed".
    EXPECT_EQ(cardTexts("partnerCardAvatar"), (QStringList{"A", "B"}));
    EXPECT_EQ(cardTexts("partnerCardStatus"), (QStringList{"ACTIVE", "INACTIVE"}));
    QStringList subs;
    // Read through fullText(), because the text an elided label displays can be cut short to its
    // width.
    for (auto* l : workspace.findChildren<ElidedLabel*>("partnerCardCodePhone"))
        subs.append(l->fullText());
    EXPECT_EQ(subs, (QStringList{"PTR-001 • ", "PTR-002 • No phone"})) << "a blank phone shows nothing after the bullet";
}

TEST_F(PartnersTabTest, AZeroTotalShowsNoShareAndTheCurrencyIsThePartnerships)
{
    // Changed only in memory, before showTab() hands the partnership over; the row stored by the
    // fixture keeps PKR.
    partnership.currency = QStringLiteral("USD");
    addPartner(QStringLiteral("Ahmed"), 0, 50);
    addPartner(QStringLiteral("Bilal"), 0, 50);
    showTab();
    ASSERT_TRUE(test::waitUntil([&] { return cardTexts("partnerCardEquity").size() == 2; }));
    EXPECT_EQ(cardTexts("partnerCardEquity"), (QStringList{"0.0%", "0.0%"}));
    EXPECT_EQ(cardTexts("partnerCardCapital"), (QStringList{"USD 0.00", "USD 0.00"}));
}

TEST_F(PartnersTabTest, ASavedPartnerShowsOnTheTabWithItsPaymentLine)
{
    PartnersTab* tab = showTab();
    ASSERT_TRUE(test::waitUntil([&] { return !test::namedChild(tab, "partnersEmpty")->isHidden(); }));
    // The empty state has an add button of its own, which opens the same dialog.
    test::namedChild<QPushButton>(tab, "partnersAddFirstButton")->click();
    ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
    field("partnerNameField")->setText("Sana Malik");
    field("partnerInvestmentField")->setText("250000");
    field("partnerShareField")->setText("100");
    ASSERT_TRUE(save());
    // Nothing is invalidated here: the card has to appear as a result of the save alone.
    ASSERT_TRUE(test::waitUntil([&] { return cardTexts("partnerCardCapital").size() == 1; }));
    EXPECT_EQ(cardTexts("partnerCardCapital"), QStringList{"PKR 250,000.00"});
    EXPECT_EQ(cardTexts("partnerCardEquity"), QStringList{"100.0%"});
    // The payment method was left as the dialog offers it, and the parentheses stay empty because
    // no details were typed.
    EXPECT_EQ(cardTexts("partnerCardPayment"), QStringList{"Payment: BANK_TRANSFER ()"});
}

// The order of the pictures matters: the empty tab is rendered first, while the book has no
// partners, and the filled tab, the dialog and the Urdu looks follow once two are stored.
TEST_F(PartnersTabTest, Pictures)
{
    // Builds a new page on each call instead of using the fixture's workspace. The page owns its
    // tab and layout, and the caller gets the page.
    const auto emptyTab = [this]() -> QWidget* {
        auto* page = new test::TestWorkspace;
        auto* tab = new PartnersTab(*page, page);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(tab);
        tab->setPartnership(partnership);
        tab->setOnScreen(true);
        return page;
    };
    const auto empty = [](QWidget& page) -> QWidget* {
        EXPECT_TRUE(test::waitUntil([&] { return page.findChild<QWidget*>("partnersEmpty")->isVisible(); }));
        return nullptr;
    };
    renderLooks(QStringLiteral("partnership_partners_tab_empty"), emptyTab, empty, kWindowLooks);
    addPartner(QStringLiteral("Ahmed Raza Khan of Gulberg Lahore Traders"), 300'000, 60, QStringLiteral("active"), QStringLiteral("03001234567"));
    addPartner(QStringLiteral("Bilal"), 100'000, 40, QStringLiteral("inactive"));
    // The provider scope is the app's, shared by every TestWorkspace, so invalidating it here also
    // counts for the pages built afterwards.
    partnersListProvider(workspace.scope()).invalidate();
    // The same builder under a fitting name: the book now holds two partners, so the page it makes
    // is no longer empty.
    const auto& build = emptyTab;
    const auto loaded = [](QWidget& page) -> QWidget* {
        EXPECT_TRUE(test::waitUntil([&] { return page.findChildren<QLabel*>("partnerCardEquity").size() == 2; }));
        return nullptr;
    };
    renderLooks(QStringLiteral("partnership_partners_tab"), build, loaded, kWindowLooks);
    // The cast back to TestWorkspace holds only for pages made by the builder above.
    const auto withDialog = [this](QWidget& page) -> QWidget* {
        startDetached(openAddPartnerDialog(static_cast<test::TestWorkspace&>(page), partnership));
        PartnershipDialog* d = nullptr;
        // The polled condition sets d itself, so after a timeout it may be null or a dialog that
        // is still hidden.
        EXPECT_TRUE(test::waitUntil([&] { return (d = page.findChild<PartnershipDialog*>("partnerDialog")) && d->isVisible(); }));
        return d;
    };
    renderLooks(QStringLiteral("partnership_partner_dialog"), build, withDialog, kWindowLooks);
    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("partnership_partners_tab_urdu"), build, loaded, kUrdu);
    renderLooks(QStringLiteral("partnership_partner_dialog_urdu"), build, withDialog, kUrdu);
    std::unique_ptr<QWidget> shown(build());
    shown->resize(1366, 768);
    shown->show();
    loaded(*shown);
    // The page is built and loaded after the switch to Urdu, so a text left untranslated on the
    // tab or its cards would be listed in the failure.
    EXPECT_EQ(test::englishTextsShown(shown.get()), QStringList());
    // English is chosen again because the other tests here compare English texts.
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
