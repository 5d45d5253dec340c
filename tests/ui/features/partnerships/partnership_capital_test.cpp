// The capital ledger: each movement's tile, the tab over the ledger, and the dialog that records a
// further investment or a withdrawal within what the partner may take out.
#include "core/utils/async.h"
#include "core/widgets/labeled_field.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/capital_entry_dialog.h"
#include "features/partnerships/widgets/capital_tx_tile.h"
#include "features/partnerships/widgets/partnership_capital_tab.h"
#include "ui/features/chosen_language.h"
#include "ui/features/partnerships/partnership_partners_fixture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

// The tile's texts without the isolate marks that keep figures left to right in Urdu.
QString plain(QString text)
{
    // The marks are U+2066 to U+2068, which open an isolated run, and U+2069, which closes it.
    // They are invisible, so without this step a comparison with a plain literal would fail on two
    // texts that look the same.
    text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
    return text;
}

// Amounts are in paisas so that a case can carry a fraction: 25'000'050 is 250,000.50 rupees. The
// payment method is left as the model makes it, and the date is fixed so that the subtitles can be
// compared whole.
CapitalTransactionModel movement(const QString& type, qint64 paisas, qint64 balancePaisas, std::optional<QString> narration)
{
    CapitalTransactionModel m;
    m.id = QStringLiteral("CAP_1");
    m.partnerName = QStringLiteral("Ahmed Raza");
    m.transactionType = type;
    m.amount = Money::fromPaisas(paisas);
    m.balanceAfter = Money::fromPaisas(balancePaisas);
    m.narration = std::move(narration);
    m.transactionDate = QDateTime(QDate(2026, 3, 5), QTime(10, 30));
    return m;
}

class CapitalTxTileTest : public test::ScreenTest {};

TEST_F(CapitalTxTileTest, ShowsDirectionKindAmountAndWholeBalance)
{
    struct Case {
        const char* what;
        CapitalTransactionModel movement;
        QString currency;
        QString title, subtitle, amount, balance;
    };
    // The amount keeps two decimals while the balance is rounded to whole rupees: 25'000'050
    // paisas reads 250,000.50 as an amount and 250,001 as a balance. The sign of the amount comes
    // from the kind of movement, since a withdrawal is passed in as a positive 7'000'000 and shown
    // with a minus. A balance below zero has its minus before the currency. An empty narration and
    // a missing one are separate cases with different subtitles.
    const Case cases[] = {
        {"an opening credit, two decimals beside a whole balance", movement("initial_investment", 25'000'050, 25'000'050, QStringLiteral("Opening")),
         "PKR", "Ahmed Raza • Initial Investment", "05 Mar 2026 • Opening", "+ PKR 250,000.50", "Bal: PKR 250,001"},
        {"a withdrawal beyond the balance", movement("withdrawal", 7'000'000, -2'000'000, QStringLiteral("Shop rent")), "PKR",
         "Ahmed Raza • Capital Withdrawal", "05 Mar 2026 • Shop rent", "- PKR 70,000.00", "Bal: -PKR 20,000"},
        {"a narration left blank shows nothing after the bullet", movement("additional_investment", 100'000, 100'000, QString()), "PKR",
         "Ahmed Raza • Additional Capital", "05 Mar 2026 • ", "+ PKR 1,000.00", "Bal: PKR 1,000"},
        {"no narration at all shows the method", movement("loss_debit", 50'000, 0, std::nullopt), "USD",
         "Ahmed Raza • Loss Absorption", "05 Mar 2026 • cash", "- USD 500.00", "Bal: USD 0"},
        {"a profit credit", movement("profit_credit", 1'234'500, 5'000'000, QStringLiteral("March")), "PKR",
         "Ahmed Raza • Profit Allocation", "05 Mar 2026 • March", "+ PKR 12,345.00", "Bal: PKR 50,000"},
    };
    // One tile goes through all the cases, so setMovement has to replace every text the case
    // before it left.
    CapitalTxTile tile;
    for (const Case& c : cases) {
        tile.setMovement(c.movement, c.currency);
        EXPECT_EQ(tile.titleText(), c.title) << c.what;
        EXPECT_EQ(tile.subtitleText(), c.subtitle) << c.what;
        EXPECT_EQ(plain(tile.amountText()), c.amount) << c.what;
        EXPECT_EQ(plain(tile.balanceText()), c.balance) << c.what;
    }
}

// Drives the ledger tab and the entry dialog over one book. The workspace, the partnership, repo()
// and db() come from the base fixture; the helpers here open the widgets, and ledger() reads the
// stored movements so that the screen and the book can be checked apart.
class CapitalLedgerTest : public test::PartnershipBookScreenTest {
protected:
    // Puts a layout on workspace, and a Qt widget takes only one, so call it once in a test. The
    // workspace owns the tab through the parent link. The partnership is set before the tab is
    // told that it is on screen, so the tab knows its book by then.
    CapitalLedgerTab* showTab()
    {
        auto* tab = new CapitalLedgerTab(workspace, &workspace);
        auto* column = new QVBoxLayout(&workspace);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(tab);
        workspace.resize(1366, 768);
        workspace.show();
        tab->setPartnership(partnership);
        tab->setOnScreen(true);
        return tab;
    }
    PartnershipDialog* dialog() const { return shownDialog("capitalEntryDialog"); }
    // The coroutine is started detached so that the test can go on and fill in the dialog while it
    // is open. If no dialog appears the result is null, which the tests catch with ASSERT_TRUE.
    // The workspace is resized here even when a tab is already shown in it.
    PartnershipDialog* openDialog()
    {
        workspace.resize(900, 760);
        workspace.show();
        startDetached(openRecordCapitalDialog(workspace, partnership));
        EXPECT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
        return dialog();
    }
    // The dialog is looked up again on each call, so a test that opens several in a row gets the
    // field of the one now open, or null when there is none.
    LabeledField* field(const char* name) const { return dialog() ? dialog()->findChild<LabeledField*>(name) : nullptr; }
    QComboBox* picker(const char* name) const { return dialog() ? dialog()->findChild<QComboBox*>(name) : nullptr; }
    // Reads through the repository and not from the tab, so the checks do not wait on a widget. A
    // failed read also comes back as an empty list; only the counts in the tests would show it.
    QList<CapitalTransactionModel> ledger()
    {
        return test::run(repo().getCapitalLedger(partnership.id)).value.value_or(QList<CapitalTransactionModel>{});
    }
    // Profit credited to the partner and not paid out yet: it stays in the capital but goes out as
    // a profit payout, not as a withdrawal.
    void creditProfit(const PartnerModel& partner, qint64 rupees)
    {
        // Only a distribution row is written, with no movement in the capital ledger, so the
        // partner's balance stays as it was while less of it is free. With 50,000 of capital and
        // 20,000 credited, 30,000 can be withdrawn. The row's id is fixed, so the helper is meant
        // for one call in a test.
        db().run("INSERT INTO partnership_profit_distributions (id, calculation_id, partnership_id, partner_id, business_id, partner_name, "
                 "distribution_method, partner_capital, share_percentage, allocated_amount, net_distributable, distributed_date, created_at) "
                 "VALUES ('d1', 'calc1', ?, ?, ?, ?, 'proportional', 0, 100, ?, ?, '2026-03-01', '2026-03-01')",
                 {partnership.id, partner.id, test::kShop, partner.fullName, double(rupees), double(rupees)});
    }
};

TEST_F(CapitalLedgerTest, WithoutPartnersTheButtonOnlyAsksForOne)
{
    CapitalLedgerTab* tab = showTab();
    ASSERT_TRUE(test::waitUntil([&] { return test::labelText(tab, "capitalLedgerEmpty") == "No capital transactions in ledger."; }));
    test::namedChild<QPushButton>(tab, "capitalRecordButton")->click();
    EXPECT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "Please add a partner first."; }));
    // Gives a dialog that opens late the time to appear; checked at once, its absence would prove
    // little.
    test::settle();
    EXPECT_EQ(dialog(), nullptr) << "no dialog opens";
}

TEST_F(CapitalLedgerTest, AmountsAreRefusedOrSavedWithinWhatThePartnerMayTakeOut)
{
    const PartnerModel ahmed = addPartner(QStringLiteral("Ahmed"), 50'000, 50);
    addPartner(QStringLiteral("Bilal"), 10'000, 50, QStringLiteral("inactive"));
    creditProfit(ahmed, 20'000);
    struct Case {
        const char* what;
        // The row in the partner picker: 0 is Ahmed and 1 is the inactive Bilal.
        int partner;
        const char* type;
        QString amount;
        // Empty: saved.
        QString refusal;
        qint64 balanceAfterPaisas = 0;
    };
    // The order matters, because the cases share one book. The refused ones store nothing and run
    // first, while 30,000 is still free, so 30000.01 is one paisa too much. Taking out the full
    // 30,000 then leaves Ahmed 20,000, which is 2'000'000 paisas. Bilal goes from 10,000 to
    // 12,500.50, which is 1'250'050 paisas, and his typed amount has spaces around it that must
    // not matter.
    const Case cases[] = {
        {"a zero amount", 0, "additional_investment", "0", "Enter an amount above zero."},
        {"letters", 0, "additional_investment", "abc", "Enter an amount above zero."},
        {"a negative amount", 0, "withdrawal", "-5", "Enter an amount above zero."},
        {"a withdrawal into the profit still payable", 0, "withdrawal", "30000.01", "A withdrawal can be at most PKR 30,000.00."},
        {"a withdrawal of all that is free", 0, "withdrawal", "30000", "", 2'000'000},
        {"a further investment of an inactive partner", 1, "additional_investment", " 2500.50 ", "", 1'250'050},
    };
    for (const Case& c : cases) {
        // The ids are kept, not just their number, so that the new movement can be found below
        // whatever order the ledger comes in.
        QStringList before;
        for (const CapitalTransactionModel& m : ledger())
            before.append(m.id);
        ASSERT_TRUE(openDialog()) << c.what;
        EXPECT_EQ(dialog()->titleLabel()->text(), "Record Capital Transaction");
        EXPECT_EQ(field("capitalAmountField")->label()->text(), "Amount (PKR) *");
        picker("capitalPartnerPicker")->setCurrentIndex(c.partner);
        QComboBox* type = picker("capitalTypePicker");
        type->setCurrentIndex(type->findData(QString::fromLatin1(c.type)));
        // The free amount arrives some time after the partner and type are picked. Waiting for it
        // means the limit is known before the amount is typed and saved.
        if (QLatin1String(c.type) == QLatin1String("withdrawal") && c.partner == 0) {
            EXPECT_TRUE(test::waitUntil([&] { return test::labelText(dialog(), "capitalAvailable").contains("30,000.00"); }))
                << c.what << ": " << test::labelText(dialog(), "capitalAvailable").toStdString();
        }
        field("capitalAmountField")->setText(c.amount);
        const bool closed = pressSave(dialog());
        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(closed) << c.what;
            EXPECT_EQ(dialog()->errorLine()->text(), c.refusal) << c.what;
            EXPECT_EQ(ledger().size(), before.size()) << c.what << ": nothing stored";
            // A refusal leaves the dialog open. Unless it is closed and waited for, the next
            // openDialog() would take this one for its own and the test would fill in the wrong
            // form.
            dialog()->reject();
            test::waitUntil([&] { return dialog() == nullptr; });
            continue;
        }
        EXPECT_TRUE(closed) << c.what;
        const QList<CapitalTransactionModel> after = ledger();
        // The assert also guards the dereference below: with no new movement in the list, find_if
        // would return end().
        ASSERT_EQ(after.size(), before.size() + 1) << c.what;
        const CapitalTransactionModel newest =
            *std::find_if(after.begin(), after.end(), [&](const CapitalTransactionModel& m) { return !before.contains(m.id); });
        EXPECT_TRUE(newest.id.startsWith("CAP_")) << c.what;
        EXPECT_EQ(newest.transactionType, QString::fromLatin1(c.type)) << c.what;
        EXPECT_EQ(newest.paymentMethod, "cash");
        // narration is an optional, and one without a value is not equal to any QString, so the
        // check also proves that a text was stored.
        EXPECT_EQ(newest.narration, QString()) << "a blank narration is an empty text";
        EXPECT_EQ(newest.balanceAfter.paisas(), c.balanceAfterPaisas) << c.what;
        EXPECT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "Capital entry saved."; })) << c.what;
        // The saved cases give the same message, so without this the next one could pass on the
        // text left by the one before.
        SnackBar::clearLast();
    }
}

TEST_F(CapitalLedgerTest, TheTabShowsEachMovementNewestFirstAndFollowsASave)
{
    const PartnerModel ahmed = addPartner(QStringLiteral("Ahmed"), 50'000, 100);
    CapitalLedgerTab* tab = showTab();
    // The one movement is the opening of 50,000 that came with the partner.
    ASSERT_TRUE(test::waitUntil([&] { return tab->list()->movementCount() == 1 && tab->list()->isVisible(); }));
    ASSERT_TRUE(openDialog());
    // Partner and type are left as the dialog proposes them, which the tile's title below confirms
    // as Ahmed and an additional investment.
    field("capitalNarrationField")->setText("Eid stock");
    field("capitalAmountField")->setText("70000");
    ASSERT_TRUE(pressSave(dialog()));
    // The test does not ask the tab to read again; the save itself has to bring the second
    // movement in. Its balance is the 50,000 opening plus 70,000.
    ASSERT_TRUE(test::waitUntil([&] { return tab->list()->movementCount() == 2; }));
    test::settle();
    const QList<CapitalTxTile*> tiles = tab->list()->shownTiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->titleText(), "Ahmed • Additional Capital");
    EXPECT_TRUE(tiles[0]->subtitleText().endsWith(" • Eid stock"));
    EXPECT_EQ(plain(tiles[0]->balanceText()), "Bal: PKR 120,000");
    EXPECT_EQ(tiles[1]->titleText(), "Ahmed • Initial Investment");
    Q_UNUSED(ahmed);
}

TEST_F(CapitalLedgerTest, ALongLedgerBuildsOnlyTheTilesInSight)
{
    const PartnerModel ahmed = addPartner(QStringLiteral("Ahmed"), 1'000, 100);
    SqliteConnection& c = db();
    // One transaction around the loop, since SQLite would otherwise commit every insert by itself,
    // which is slow for 2'000 rows.
    c.run("BEGIN");
    // Movement i lies i hours after 1 January 2024, 9:00, with a balance of 1'000 + 10 * (i + 1).
    // The last, i = 1'999, falls on 24 March 2024 and holds 21,000, so the whole series is older
    // than the opening made by addPartner and its end is easy to recognise.
    for (int i = 0; i < 2'000; ++i)
        c.run("INSERT INTO partnership_capital_transactions (id, partnership_id, partner_id, partner_name, business_id, transaction_type, amount, "
              "balance_after, payment_method, transaction_date, created_at) VALUES (?, ?, ?, 'Ahmed', ?, 'additional_investment', 10, ?, 'cash', ?, ?)",
              {QStringLiteral("CAP_%1").arg(i), partnership.id, ahmed.id, test::kShop, double(1'000 + 10 * (i + 1)),
               QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(3600 * i).toString(Qt::ISODate),
               QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(3600 * i).toString(Qt::ISODate)});
    c.run("COMMIT");
    CapitalLedgerTab* tab = showTab();
    constexpr int page = CapitalLedgerNotifier::kPage;
    ASSERT_TRUE(test::waitUntil([&] { return tab->list()->movementCount() == page; })) << "the newest page first";
    test::settle();
    EXPECT_LT(tab->list()->cardCount(), 30) << "a screenful of tiles, not one per movement";
    const QList<CapitalTxTile*> tiles = tab->list()->shownTiles();
    ASSERT_GE(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->titleText(), "Ahmed • Initial Investment") << "newest first: the opening of today";
    EXPECT_EQ(plain(tiles[1]->balanceText()), "Bal: PKR 21,000") << "then the latest of the older movements";

    // Near the end of what is read, the next page comes; at the top nothing more is read.
    test::settle();
    EXPECT_EQ(tab->list()->movementCount(), page);
    // Five rows short of the end is already near enough to bring the next page; the very last row
    // need not be reached.
    tab->list()->scrollToRow(page - 5);
    ASSERT_TRUE(test::waitUntil([&] { return tab->list()->movementCount() == 2 * page; }));
    // Each round jumps to the last row read and waits until the read has ended. The limit of 20
    // rounds lets a ledger that stops growing fail the count below instead of looping for ever.
    // The total of 2'001 is the 2'000 inserted rows and the opening.
    for (int i = 0; i < 20 && tab->list()->movementCount() < 2'001; ++i) {
        tab->list()->scrollToRow(tab->list()->movementCount() - 1);
        test::waitUntil([&] { return !capitalLedgerProvider(workspace.scope()).readingMore(); });
    }
    EXPECT_EQ(tab->list()->movementCount(), 2'001) << "every movement can be reached";
    EXPECT_FALSE(capitalLedgerProvider(workspace.scope()).hasMore());
    EXPECT_LT(tab->list()->cardCount(), 30);
}

TEST_F(CapitalLedgerTest, ADoublePressSavesOnce)
{
    addPartner(QStringLiteral("Ahmed"), 50'000, 100);
    ASSERT_TRUE(openDialog());
    field("capitalAmountField")->setText("1000");
    doublePressSave(dialog());
    EXPECT_EQ(ledger().size(), 2) << "the opening and one entry";
}

TEST_F(CapitalLedgerTest, Pictures)
{
    // Makes a new page with its own tab on each call and leaves the fixture's workspace alone, so
    // one picture cannot carry widget state into the next.
    const auto build = [this]() -> QWidget* {
        auto* page = new test::TestWorkspace;
        auto* tab = new CapitalLedgerTab(*page, page);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(tab);
        tab->setPartnership(partnership);
        tab->setOnScreen(true);
        return page;
    };
    // The callbacks handed to renderLooks wait until the page is ready for its picture. They
    // return null for the page alone and the dialog when they have opened one.
    const auto empty = [](QWidget& page) -> QWidget* {
        EXPECT_TRUE(test::waitUntil([&] { return page.findChild<QLabel*>("capitalLedgerEmpty")->isVisible(); }));
        return nullptr;
    };
    renderLooks(QStringLiteral("partnership_capital_tab_empty"), build, empty, kWindowLooks);
    const PartnerModel ahmed = addPartner(QStringLiteral("Ahmed Raza"), 250'000, 60);
    addPartner(QStringLiteral("Bilal"), 100'000, 40);
    CapitalTransactionModel out;
    out.id = partnership_ids::newId(QStringLiteral("CAP_"));
    out.partnershipId = partnership.id;
    out.businessId = test::kShop;
    out.partnerId = ahmed.id;
    out.partnerName = ahmed.fullName;
    out.transactionType = QStringLiteral("withdrawal");
    out.amount = Money::fromRupees(70'000);
    out.narration = QStringLiteral("Shop rent for the Anarkali branch, March");
    // A minute ahead of the clock, so that the withdrawal is later than the openings made just
    // before it and comes first in the ledger.
    out.transactionDate = out.createdAt = QDateTime::currentDateTime().addSecs(60);
    ASSERT_TRUE(test::run(repo().recordCapitalTransaction(out)).ok());
    // The withdrawal was written through the repository after the empty pictures had been taken,
    // so the ledger is made to read again. The loaded pictures then wait for three movements: two
    // openings and this one.
    capitalLedgerProvider(workspace.scope()).invalidate();
    const auto loaded = [](QWidget& page) -> QWidget* {
        EXPECT_TRUE(test::waitUntil([&] { return page.findChild<CapitalLedgerTab*>()->list()->movementCount() == 3; }));
        return nullptr;
    };
    const auto withDialog = [this](QWidget& page) -> QWidget* {
        // The cast holds because build makes each page as a TestWorkspace.
        startDetached(openRecordCapitalDialog(static_cast<test::TestWorkspace&>(page), partnership));
        PartnershipDialog* d = nullptr;
        EXPECT_TRUE(test::waitUntil([&] { return (d = page.findChild<PartnershipDialog*>("capitalEntryDialog")) && d->isVisible(); }));
        if (d) {
            QComboBox* type = d->findChild<QComboBox*>("capitalTypePicker");
            type->setCurrentIndex(1);
            // The free amount is filled in after the type is picked; waiting for it keeps the
            // picture from depending on timing.
            test::waitUntil([&] { return !d->findChild<QLabel*>("capitalAvailable")->text().isEmpty(); });
        }
        return d;
    };
    renderLooks(QStringLiteral("partnership_capital_tab"), build, loaded, kWindowLooks);
    renderLooks(QStringLiteral("partnership_capital_dialog"), build, withDialog, kWindowLooks);
    test::chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("partnership_capital_tab_urdu"), build, loaded, kUrdu);
    renderLooks(QStringLiteral("partnership_capital_dialog_urdu"), build, withDialog, kUrdu);
    // Put back because the other tests here compare English texts.
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
