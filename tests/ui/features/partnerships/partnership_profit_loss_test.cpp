// The profit and loss tab: its statement cards follow the calculation's own rules in the
// partnership's currency; the calculation dialog stores what it shows (the books' figures when
// asked, the reserve held to 0-100 where it is typed); the distribution dialog shares a profit or
// a loss by the partnership's methods, says why it cannot post, posts once, and keeps to the
// period lock; and its pictures on a desktop, a phone and in Urdu.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_periods.h"
#include "features/partnerships/data/partnership_refusals.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "features/partnerships/widgets/partnership_profit_loss_tab.h"
#include "features/partnerships/widgets/profit_calculation_dialog.h"
#include "features/partnerships/widgets/profit_distribution_dialog.h"
#include "l10n/translate.h"
#include "support/fake_plugins.h"
#include "support/held_pool.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace tv {
namespace {

// SetUp inserts this business and makes it the active one, and the partnerships, partners,
// calculations and vouchers of the tests carry the same id. A row written under another id would
// belong to a business the tests never set up.
const QString kProfitLossTabBusiness = QStringLiteral("5c4d3e2f-1a0b-4c9d-8e7f-6a5b4c3d2e1f");

// The page the tab lives on, as the workspace gives it: the app's providers and the device's lock.
class ProfitLossTabWorkspace : public QWidget, public PartnershipWorkspace {
public:
    // The tab is given its partnership before it is told that it is on screen, so it has something
    // to show by then. It receives this page as its workspace while the page is still being built.
    // That works because both base classes are complete and the overrides below are already in
    // effect in the constructor's body.
    explicit ProfitLossTabWorkspace(const PartnershipModel& partnership)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        tab = new ProfitLossTab(*this, this);
        layout->addWidget(tab);
        tab->setPartnership(partnership);
        tab->setOnScreen(true);
    }
    QWidget* page() override { return this; }
    // Looked up at each call rather than kept, so a page built after restartApp() works with the
    // providers of the app that is running now.
    ProviderScope& scope() override { return AppContext::current().scope(); }
    QString businessName() const override { return QStringLiteral("Madina Store"); }
    // The lock is read and written through partnership_periods, not through a flag of this page,
    // so what a test sets here is also what other callers of partnership_periods read.
    bool periodLocked() const override { return partnership_periods::periodLocked(); }
    bool setPeriodLocked(bool locked) override { return partnership_periods::setPeriodLocked(locked); }
    bool isSeeding() const override { return false; }
    void seedDemoData() override {}
    void printPartnershipSummary() override {}

    // Owned by the page as its Qt parent, so it must not be deleted by hand or used after the page
    // is gone.
    ProfitLossTab* tab = nullptr;
};

// One partner of a test partnership, written as a braced list. The capital is in whole rupees and
// the shares are percentages. The shares may be left at 0 where the method is proportional or
// equal, because those split by capital or by head. For example {"Ayesha Khan", 60'000, 50, 70}
// has 50% of a profit and 70% of a loss under the agreement method.
struct Partner {
    const char* name;
    qint64 capital;
    double profitShare = 0;
    double lossShare = 0;
    const char* status = "active";
};

class ProfitLossTest : public test::ScreenTest {
protected:
    // The base comes first because the database and services used below belong to the app it
    // starts. The business row is written before it is made active, and the partnership tables are
    // ensured before any test calls partnership(). A failed ASSERT here keeps the test's body from
    // running at all.
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kProfitLossTabBusiness});
        test::run(BusinessService::instance().setActiveBusinessId(kProfitLossTabBusiness));
        ASSERT_TRUE(test::run(repo().ensureTablesCreated()).ok());
    }
    // The reverse of the set-up: the page goes first, so no widget is left listening to providers,
    // then pending events and the repository's mirror are allowed to finish, and only then does
    // the base take the app down. Taking the app down earlier would pull the services from under
    // work still in progress.
    void TearDown() override
    {
        m_page.reset();
        test::settle();
        test::run(repo().mirror().settled());
        ScreenTest::TearDown();
    }

    static ProviderScope& scope() { return AppContext::current().scope(); }
    PartnershipRepository& repo() { return context().service<PartnershipRepository>(); }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    // A result that is null or not a number reads as 0, so an expected count of 0 cannot tell an
    // empty table from a query that gave nothing.
    qint64 count(const char* sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toLongLong(); }

    // A partnership of the business, the one the workspace works on from now.
    PartnershipModel partnership(const QString& currency = QStringLiteral("PKR"), const QString& profitMethod = QStringLiteral("proportional"),
                                 const QString& lossMethod = QStringLiteral("proportional"), const QList<Partner>& partners = {})
    {
        // Writes the partnership, then its partners, through the repository as the app would, and
        // last makes it the selected one. Failures are reported with EXPECT because ASSERT cannot
        // be used in a function that returns a value, so the caller gets the model back even when
        // a write failed.
        PartnershipModel p;
        p.id = partnership_ids::newId(QStringLiteral("PSHIP_"));
        p.businessId = kProfitLossTabBusiness;
        p.name = QStringLiteral("Madina Traders");
        p.code = QStringLiteral("PART-202612-001");
        p.currency = currency;
        p.profitSharingMethod = profitMethod;
        p.lossSharingMethod = lossMethod;
        p.startDate = QDateTime(QDate(2025, 1, 1), QTime(9, 0));
        p.createdAt = p.startDate;
        EXPECT_TRUE(test::run(repo().createPartnership(p)).ok());
        for (const Partner& partner : partners) {
            PartnerModel m;
            m.id = partnership_ids::newId(QStringLiteral("PTR_"));
            m.partnershipId = p.id;
            m.businessId = kProfitLossTabBusiness;
            // The counter runs on across all partnerships of one test, so codes never repeat when
            // a loop creates the same names again. It is raised here and read again for createdAt:
            // the first partner gets PTR-1 and 09:00:01, the second PTR-2 and 09:00:02, so no two
            // partners tie on creation time.
            m.code = QStringLiteral("PTR-%1").arg(++m_partners);
            m.fullName = QString::fromUtf8(partner.name);
            m.profitSharePercent = partner.profitShare;
            m.lossSharePercent = partner.lossShare;
            m.status = QString::fromLatin1(partner.status);
            m.createdAt = p.startDate.addSecs(m_partners);
            // The opening capital is passed beside the model, not in it. The proportional splits
            // and the balances checked later start from this amount.
            const PartnershipWrite written = test::run(repo().createPartner(m, Money::fromRupees(partner.capital)));
            EXPECT_TRUE(written.ok()) << written.error.toStdString();
        }
        // A test may call this several times, so the selection moves to the newest partnership,
        // and the invalidation drops whatever the provider still holds from an earlier one.
        selectedPartnershipIdProvider(scope()).select(p.id);
        selectedPartnershipProvider(scope()).invalidate();
        return p;
    }

    // A calculation of one month of 2025, stored as the book's other writers store it.
    ProfitCalculationModel calculation(const PartnershipModel& p, int month, qint64 revenue, qint64 cogs, qint64 expenses, double reserve,
                                       qint64 otherExpenses = 0, const QString& type = QStringLiteral("manual"))
    {
        // Builds one month's calculation and stores it directly, past the dialog. This lets a test
        // use fixed months of 2025, while the dialog works on the current month. The amounts are
        // whole rupees and the reserve is a percentage.
        ProfitCalculationModel c;
        c.id = partnership_ids::newId(QStringLiteral("CALC_"));
        c.partnershipId = p.id;
        c.businessId = p.businessId;
        c.startDate = QDateTime(QDate(2025, month, 1), QTime(0, 0));
        // The last day is found by going to the first of the next month and one day back, which
        // needs no table of month lengths: for month 2 that is 1 March 2025 less a day, 28
        // February, at 18:00.
        c.endDate = QDateTime(QDate(2025, month, 1).addMonths(1).addDays(-1), QTime(18, 0));
        // The English locale is named so that month 3 gives "Profit Period (Mar 2025)" on any
        // machine, whatever its own language.
        c.periodTitle = QStringLiteral("Profit Period (%1)").arg(QLocale(QLocale::English).toString(c.startDate, "MMM yyyy"));
        c.calculationType = type;
        c.revenue = Money::fromRupees(revenue);
        c.cogs = Money::fromRupees(cogs);
        c.operatingExpenses = Money::fromRupees(expenses);
        c.otherExpenses = Money::fromRupees(otherExpenses);
        c.retainedProfitPercent = reserve;
        c.status = QStringLiteral("approved");
        // Creation time follows the period, so a later month is also the newer calculation. The
        // test of the cards' order relies on this, since both of its rows are really written
        // moments apart.
        c.createdAt = c.endDate;
        const PartnershipWrite written = test::run(repo().saveProfitCalculation(c));
        EXPECT_TRUE(written.ok()) << written.error.toStdString();
        // Makes a page that is already open read the list again, since this write did not go
        // through the tab.
        profitCalculationsProvider(scope()).invalidate();
        return c;
    }

    // Puts a page for this partnership on screen and returns once its calculations are loaded. The
    // reference holds until the next call or TearDown, whichever comes first.
    ProfitLossTabWorkspace& show(const PartnershipModel& p, QSize size = {1366, 768})
    {
        // The new page is built before the old one is destroyed, so for a moment both exist. A
        // card or dialog pointer taken from the old page must not be used after this.
        m_page = std::make_unique<ProfitLossTabWorkspace>(p);
        m_page->resize(size);
        m_page->show();
        // Waiting only for the load to end is not enough to look for cards: settle() then lets the
        // tab turn the loaded list into widgets.
        EXPECT_TRUE(test::waitUntil([&] { return !profitCalculationsProvider(scope()).state().isLoading(); }));
        test::settle();
        return *m_page;
    }

    // Finds a card by the calculation it stands for, not by position. It returns null when there
    // is none, so tests also use it as the condition to wait on. Ask again after anything that
    // refreshes the list, because the old card may have been replaced.
    QWidget* card(const QString& calculationId)
    {
        for (QWidget* c : m_page->findChildren<QWidget*>("pnlCard"))
            if (c->property("calculationId").toString() == calculationId)
                return c;
        return nullptr;
    }
    // Takes a null card and answers "<no row>" when the card or the row is missing. A failed check
    // then prints a readable difference instead of crashing, and a missing row is not mistaken for
    // an empty one.
    static QString rowValue(QWidget* card, const char* row)
    {
        auto* r = card ? card->findChild<QWidget*>(QLatin1String(row)) : nullptr;
        return r ? test::labelText(r, "pnlRowValue") : QStringLiteral("<no row>");
    }
    // Reads the tone property of the value's label, which is how the tests check the look of an
    // amount without comparing colours.
    static QString rowTone(QWidget* card, const char* row)
    {
        auto* r = card ? card->findChild<QWidget*>(QLatin1String(row)) : nullptr;
        auto* value = r ? r->findChild<QLabel*>("pnlRowValue") : nullptr;
        return value ? value->property("tone").toString() : QStringLiteral("<no row>");
    }

    // Only a visible dialog counts, because a closed one can stay among the page's children until
    // it is deleted. It follows that this finds nothing on a page that is not shown itself.
    PartnershipDialog* dialog(const char* name)
    {
        for (auto* d : m_page->findChildren<PartnershipDialog*>(QLatin1String(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // True once no dialog of that name is visible. A dialog that refused its input stays open, so
    // after a refusal this would wait in vain and return false.
    bool closed(const char* name)
    {
        return test::waitUntil([&] { return dialog(name) == nullptr; });
    }
    // The distribution dialog of a calculation, opened as a card's button opens it.
    PartnershipDialog* openDistribution(const PartnershipModel& p, const ProfitCalculationModel& c)
    {
        // Started without waiting for its result, so the test can go on and press the dialog's
        // buttons. Opening it directly also reaches a calculation already distributed, whose card
        // has no button to press; the period lock test needs that.
        startDetached(openDistributeProfitDialog(*m_page, p, c));
        EXPECT_TRUE(test::waitUntil([&] { return dialog("profitDistributionDialog") != nullptr; }));
        return dialog("profitDistributionDialog");
    }
    // The button is a parameter because the empty tab has one of its own beside the one shown in
    // every state. A missing button is reported and gives null, so callers assert on the result
    // before using it.
    PartnershipDialog* openCalculationFrom(const char* button)
    {
        auto* b = test::namedChild<QPushButton>(m_page.get(), button);
        EXPECT_TRUE(b) << button;
        if (!b)
            return nullptr;
        b->click();
        EXPECT_TRUE(test::waitUntil([&] { return dialog("profitCalculationDialog") != nullptr; }));
        return dialog("profitCalculationDialog");
    }
    // Joins each row's label and value with one space, for example "Ayesha Khan (60.0%): PKR
    // 16,200.00", so one comparison covers names, percentages, amounts and their order.
    static QStringList distributionRows(QWidget* d)
    {
        QStringList rows;
        for (QWidget* r : d->findChildren<QWidget*>("pnlDistRow"))
            rows << test::labelText(r, "pnlRowLabel") + u' ' + test::labelText(r, "pnlRowValue");
        return rows;
    }
    // The partner is found by name within the partnership, since the looping tests create the same
    // names again in each round. A failed read comes back as zero, which no caller expects, so it
    // still fails the check.
    Money balance(const PartnershipModel& p, const char* name)
    {
        return test::run(repo().getPartnerCapitalBalance(
                                 db().scalar("SELECT id FROM partners WHERE partnership_id = ? AND full_name = ?", {p.id, QString::fromUtf8(name)})
                                     .toString()))
            .value.value_or(Money());
    }

    // The one page under test. The card and dialog helpers read it without a check, so they may
    // only be called after show() or after a test has set it itself.
    std::unique_ptr<ProfitLossTabWorkspace> m_page;
    // Partners created so far in this test. It starts at 0 for each test, because each runs on a
    // fixture object of its own.
    int m_partners = 0;
};

// ---- the statement cards ----

struct CardCase {
    const char* name;
    const char* currency;
    // Whole units of the case's currency. The net is revenue less cogs, expenses and
    // otherExpenses: in the "other expenses" case 100,000 - 60,000 - 10,000 - 5,000 = 25,000.
    qint64 revenue, cogs, expenses;
    double reserve;
    qint64 otherExpenses;
    const char* net;
    // The card has only two tones for the net, and a net of exactly zero takes the one of a loss,
    // as the first case expects.
    const char* netTone;
    const char* reserveLabel; // null: no reserve rows
    const char* reserveValue;
    // Read only when reserveLabel is set, so the two must be null together.
    const char* distributable;
};

// The reserve is taken from a profit only. With a net of 30,000, 10% keeps 3,000 and leaves
// 27,000, and 12.5% keeps 3,750 and leaves 26,250. The zero case and the loss case also store a
// reserve of 10, yet expect no reserve rows, which separates "no profit" from "no reserve".
constexpr CardCase kCards[] = {
    {"nothing entered", "PKR", 0, 0, 0, 10, 0, "PKR 0.00", "loss", nullptr, nullptr, nullptr},
    {"profit with a reserve", "PKR", 100'000, 60'000, 10'000, 10, 0, "PKR 30,000.00", "profit", "Retained Reserve (10.0%)", "- PKR 3,000.00",
     "PKR 27,000.00"},
    {"profit with no reserve", "PKR", 100'000, 60'000, 10'000, 0, 0, "PKR 30,000.00", "profit", nullptr, nullptr, nullptr},
    {"a loss", "PKR", 50'000, 60'000, 5'000, 10, 0, "-PKR 15,000.00", "loss", nullptr, nullptr, nullptr},
    // Costs with no row of their own still count in the net.
    {"other expenses", "PKR", 100'000, 60'000, 10'000, 0, 5'000, "PKR 25,000.00", "profit", nullptr, nullptr, nullptr},
    {"the partnership's currency", "USD", 100'000, 60'000, 10'000, 12.5, 0, "USD 30,000.00", "profit", "Retained Reserve (12.5%)",
     "- USD 3,750.00", "USD 26,250.00"},
};

TEST_F(ProfitLossTest, StatementCardsShowEachCalculationByItsOwnRules)
{
    for (const CardCase& k : kCards) {
        // Names the case in any failure below. Without it, a failing line would not say which
        // round of the loop it came from.
        SCOPED_TRACE(k.name);
        const PartnershipModel p = partnership(QString::fromLatin1(k.currency));
        const ProfitCalculationModel c = calculation(p, 3, k.revenue, k.cogs, k.expenses, k.reserve, k.otherExpenses);
        show(p);
        QWidget* shown = card(c.id);
        ASSERT_TRUE(shown);
        EXPECT_EQ(test::labelText(shown, "pnlCardTitle"), "Profit Period (Mar 2025)");
        EXPECT_EQ(test::labelText(shown, "pnlCardStatus"), "APPROVED");
        // The stored type "manual" is shown in capitals, and the dates are day first. The end is
        // the 31st, as calculation() works it out for March.
        EXPECT_EQ(test::labelText(shown, "pnlCardMethod"), "Method: MANUAL • Dates: 01/03/2025 to 31/03/2025");
        const QString code = QString::fromLatin1(k.currency);
        EXPECT_EQ(rowValue(shown, "pnlRowRevenue"), code + " " + QLocale(QLocale::English).toString(double(k.revenue), 'f', 2));
        // Costs are written with a minus and a space before the currency, even when they are zero,
        // while a negative net has the minus directly before it: "- PKR 60,000.00" against "-PKR
        // 15,000.00".
        EXPECT_EQ(rowValue(shown, "pnlRowCogs"), "- " + code + " " + QLocale(QLocale::English).toString(double(k.cogs), 'f', 2));
        EXPECT_EQ(rowValue(shown, "pnlRowNet"), k.net);
        EXPECT_EQ(rowTone(shown, "pnlRowNet"), k.netTone);
        // Looked up directly instead of through rowValue(), because for half of the rules the
        // point is that the row does not exist at all.
        auto* reserve = shown->findChild<QWidget*>("pnlRowReserve");
        if (k.reserveLabel) {
            ASSERT_TRUE(reserve);
            EXPECT_EQ(test::labelText(reserve, "pnlRowLabel"), k.reserveLabel);
            EXPECT_EQ(rowValue(shown, "pnlRowReserve"), k.reserveValue);
            EXPECT_EQ(rowValue(shown, "pnlRowDistributable"), k.distributable);
            EXPECT_EQ(rowTone(shown, "pnlRowDistributable"), "distributable");
        } else {
            EXPECT_FALSE(reserve);
            EXPECT_FALSE(shown->findChild<QWidget*>("pnlRowDistributable"));
        }
        // Until it is distributed, a profit, a break-even and a loss alike can be shared out.
        EXPECT_TRUE(shown->findChild<QPushButton*>("pnlDistributeButton"));

        // The currency changed in the settings: the workspace hands the fresher copy, shown at once.
        m_page->tab->setPartnership(p.copyWith(QStringLiteral("AED")));
        // The card is looked up afresh: the pointer in shown may belong to a card that the new
        // partnership has replaced.
        ASSERT_TRUE(card(c.id));
        EXPECT_TRUE(rowValue(card(c.id), "pnlRowRevenue").startsWith("AED ")) << rowValue(card(c.id), "pnlRowRevenue").toStdString();
    }
}

TEST_F(ProfitLossTest, CardsComeNewestFirstAndADistributedOneOffersNoPosting)
{
    // Posting needs partners to share among. Their capitals of 60,000 and 40,000 are all a
    // proportional split requires, so no agreed shares are given.
    const PartnershipModel p = partnership(QStringLiteral("PKR"), QStringLiteral("proportional"), QStringLiteral("proportional"),
                                           {{"Ayesha Khan", 60'000}, {"Bilal Ahmed", 40'000}});
    // Shown before any calculation exists, so the same page is seen first in its empty state and
    // then following the list as it fills.
    show(p);
    EXPECT_EQ(test::labelText(m_page.get(), "pnlEmptyText"), "No profit calculations performed yet.");
    EXPECT_TRUE(test::namedChild<QPushButton>(m_page.get(), "pnlEmptyCalculateButton"));

    const ProfitCalculationModel older = calculation(p, 1, 100'000, 60'000, 10'000, 10);
    const ProfitCalculationModel newer = calculation(p, 2, 80'000, 50'000, 10'000, 0);
    // Each calculation() call triggers a reading of its own, so the tab may for a while show just
    // the first. Both cards are waited for before they are counted.
    ASSERT_TRUE(test::waitUntil([&] { return card(older.id) && card(newer.id); })) << "the tab follows the calculations";
    test::settle();
    QList<QWidget*> cards = m_page->findChildren<QWidget*>("pnlCard");
    ASSERT_EQ(cards.size(), 2);
    // Each card's own y is relative to its parent, so both are mapped to the page before they are
    // compared. The next check then shows that the upper one is the February calculation.
    EXPECT_LT(cards[0]->mapTo(m_page.get(), QPoint()).y(), cards[1]->mapTo(m_page.get(), QPoint()).y());
    EXPECT_EQ(cards[0]->property("calculationId").toString(), newer.id);
    EXPECT_TRUE(test::namedChild<QPushButton>(m_page.get(), "pnlNewCalculationButton")->isVisible()) << "in every state";

    // The older calculation is the one distributed, so its new status is found on the lower card
    // and the newer card must stay as it was.
    card(older.id)->findChild<QPushButton*>("pnlDistributeButton")->click();
    ASSERT_TRUE(test::waitUntil([&] { return dialog("profitDistributionDialog") != nullptr; }));
    dialog("profitDistributionDialog")->saveButton()->click();
    ASSERT_TRUE(closed("profitDistributionDialog"));
    // The card is looked up on each attempt, since the refreshed list may replace it at any moment
    // while this waits.
    ASSERT_TRUE(test::waitUntil([&] { return card(older.id) && test::labelText(card(older.id), "pnlCardStatus") == "DISTRIBUTED"; }));
    EXPECT_EQ(card(older.id)->findChild<QLabel*>("pnlCardStatus")->property("tone").toString(), "profit");
    EXPECT_FALSE(card(older.id)->findChild<QPushButton*>("pnlDistributeButton"));
    EXPECT_EQ(card(newer.id)->findChild<QLabel*>("pnlCardStatus")->property("tone").toString(), "pending");
    EXPECT_TRUE(card(newer.id)->findChild<QPushButton*>("pnlDistributeButton"));
    EXPECT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "The profit has been distributed to the partners."; })) << "said after the write";
}

// ---- the calculation dialog ----

TEST_F(ProfitLossTest, SavingAtOnceStoresAnAutomaticZeroCalculationOnce)
{
    // No partners are created: storing a calculation does not need any, only distributing one
    // does.
    const PartnershipModel p = partnership();
    show(p);
    PartnershipDialog* d = openCalculationFrom("pnlEmptyCalculateButton");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->titleLabel()->text(), "Profit & Loss Calculation");
    EXPECT_EQ(d->findChild<QComboBox*>("pnlCalcMode")->currentText(), "Automatic (Talvoro Live Data)");
    EXPECT_EQ(d->findChild<LabeledField*>("pnlCalcRevenue")->label()->text(), "Revenue / Total Sales (PKR)");
    for (const char* field : {"pnlCalcRevenue", "pnlCalcCogs", "pnlCalcExpenses"})
        EXPECT_EQ(d->findChild<LabeledField*>(field)->text(), "0") << field << ": opening reads nothing";
    EXPECT_EQ(d->findChild<LabeledField*>("pnlCalcReserve")->text(), "10");

    // Two presses store one calculation.
    d->saveButton()->click();
    // Both clicks are delivered straight away, with no waiting between them, so the second arrives
    // while the first save may still be running. The dialog has to ignore it by itself.
    d->saveButton()->click();
    ASSERT_TRUE(closed("profitCalculationDialog"));
    EXPECT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "Profit calculation saved."; })) << "said after the write";
    const QList<ProfitCalculationModel> stored = *test::run(repo().getProfitCalculations(p.id)).value;
    ASSERT_EQ(stored.size(), 1);
    const ProfitCalculationModel& c = stored.first();
    EXPECT_TRUE(c.id.startsWith("CALC_")) << c.id.toStdString();
    EXPECT_EQ(c.calculationType, "automatic");
    EXPECT_EQ(c.status, "approved");
    EXPECT_EQ(c.revenue, Money());
    EXPECT_EQ(c.retainedProfitPercent, 10.0);
    // The dialog takes its period from the current month, so the expected values come from the
    // same clock. They are compared by month and first day, so the time that passed since the save
    // makes no difference.
    const QDateTime now = Clock::instance().now();
    EXPECT_EQ(c.periodTitle, "Profit Period (" + QLocale(QLocale::English).toString(now, "MMM yyyy") + ")");
    EXPECT_EQ(c.startDate, QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0)));
    // The audit log is counted as well as the calculations, since a second save of the same id
    // could leave one calculation but two log entries.
    EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs WHERE partnership_id = ? AND entity_id = ?", {p.id, c.id}), 1);

    ASSERT_TRUE(test::waitUntil([&] { return card(c.id) != nullptr; })) << "the list is read again after the save";
    EXPECT_EQ(rowValue(card(c.id), "pnlRowNet"), "PKR 0.00");
    EXPECT_EQ(rowTone(card(c.id), "pnlRowNet"), "loss");
    EXPECT_FALSE(card(c.id)->findChild<QWidget*>("pnlRowReserve"));
    EXPECT_TRUE(card(c.id)->findChild<QPushButton*>("pnlDistributeButton"));
}

TEST_F(ProfitLossTest, TheReserveIsHeldToZeroToHundredWhereItIsTyped)
{
    struct Case {
        const char* typed;
        bool saved;
        // The percentage expected in the database. It means nothing where saved is false.
        double stored;
    };
    // One value over the range and one under it are refused. The upper bound itself is accepted,
    // spaces around a number are ignored, and text that is not a number is stored as a reserve of
    // 0 without an error.
    const Case cases[] = {{"150", false, 0}, {"-5", false, 0}, {"100", true, 100}, {" 12.5 ", true, 12.5}, {"ten", true, 0}};
    const PartnershipModel p = partnership();
    show(p);
    // How many calculations should exist after each round. It grows only for accepted values, so
    // it ends at 3 and a refused value that was stored anyway would show at once.
    int stored = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        PartnershipDialog* d = openCalculationFrom("pnlNewCalculationButton");
        ASSERT_TRUE(d);
        auto* reserve = d->findChild<LabeledField*>("pnlCalcReserve");
        // The field opens with "10" in it, so it is selected first and the typing replaces it;
        // otherwise "150" would be added to the old text. Real key presses are used because the
        // error must appear while typing, before Save is pressed.
        reserve->lineEdit()->selectAll();
        QTest::keyClicks(reserve->lineEdit(), QString::fromLatin1(k.typed));
        d->findChild<LabeledField*>("pnlCalcRevenue")->setText("5000");
        if (!k.saved)
            EXPECT_EQ(reserve->error(), "The retained reserve must be between 0 and 100%.") << "said as it is typed";
        else
            EXPECT_EQ(reserve->error(), "");
        d->saveButton()->click();
        if (!k.saved) {
            // The refusal is now said a second time, on the dialog's own error line, after Save.
            ASSERT_TRUE(test::waitUntil([&] { return d->errorLine()->isVisible(); }));
            EXPECT_EQ(d->errorLine()->text(), "The retained reserve must be between 0 and 100%.");
            EXPECT_TRUE(d->isVisible()) << "the dialog stays open with its inputs";
            EXPECT_EQ(reserve->text(), QString::fromLatin1(k.typed));
            // A refused dialog must be closed by hand before the next round, or dialog() would
            // find this one again instead of the newly opened one.
            d->findChild<QPushButton*>("partnershipDialogCancel")->click();
            ASSERT_TRUE(closed("profitCalculationDialog"));
        } else {
            ASSERT_TRUE(closed("profitCalculationDialog"));
            ++stored;
        }
        const QList<ProfitCalculationModel> all = *test::run(repo().getProfitCalculations(p.id)).value;
        ASSERT_EQ(all.size(), stored) << "nothing stored for a refused reserve";
        // The first entry is taken as the one just saved, which relies on the repository listing
        // the newest first: the accepted rounds store 100, then 12.5, then 0.
        if (k.saved)
            EXPECT_EQ(all.first().retainedProfitPercent, k.stored);
        // Each saved month overlaps no distributed one: nothing here is distributed.
    }
}

TEST_F(ProfitLossTest, AutomaticModeFillsTheBooksFiguresAndManualKeepsThem)
{
    const QDate today = Clock::instance().now().date();
    const QString thisMonth = QDate(today.year(), today.month(), 1).toString(Qt::ISODate);
    // Three days before the first of the month is in the previous month whatever today is: from 1
    // March 2025 it gives 26 February. The current month's vouchers are dated on the 1st for the
    // same reason, so they are never in the future.
    const QString lastMonth = QDate(today.year(), today.month(), 1).addDays(-3).toString(Qt::ISODate);
    int n = 0;
    const auto voucher = [&](const char* type, double amount, const QString& date) {
        // The values in a braced list are evaluated from left to right, so the id raises n first
        // and the voucher number then reads the same value: V1 goes with JV-1.
        db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, total_amount) "
                 "VALUES (?, ?, ?, ?, ?, 'approved', ?)",
                 {QString("V%1").arg(++n), kProfitLossTabBusiness, QString("JV-%1").arg(n), QString::fromLatin1(type), date, amount});
    };
    voucher("sales", 12'500, thisMonth);
    voucher("purchase", 4'000, thisMonth);
    voucher("expense", 1'500.5, thisMonth);
    // This one must be left out. If last month were counted too, the revenue would come to
    // 111500.00 instead of 12500.00.
    voucher("sales", 99'000, lastMonth);

    const PartnershipModel p = partnership();
    show(p);
    PartnershipDialog* d = openCalculationFrom("pnlNewCalculationButton");
    ASSERT_TRUE(d);
    auto* mode = d->findChild<QComboBox*>("pnlCalcMode");
    // Changed from the default of 10 before the books are asked, so that a fill which reset the
    // reserve would be noticed.
    d->findChild<LabeledField*>("pnlCalcReserve")->setText("20");
    // Choosing the mode already shown asks the books too.
    Q_EMIT mode->activated(0);
    // The figures are read in the background, so the revenue is waited for. The other fields can
    // be checked straight after it.
    ASSERT_TRUE(test::waitUntil([&] { return d->findChild<LabeledField*>("pnlCalcRevenue")->text() == "12500.00"; }));
    EXPECT_EQ(d->findChild<LabeledField*>("pnlCalcCogs")->text(), "4000.00");
    EXPECT_EQ(d->findChild<LabeledField*>("pnlCalcExpenses")->text(), "1500.50");
    EXPECT_EQ(d->findChild<LabeledField*>("pnlCalcReserve")->text(), "20") << "the reserve keeps what was typed";

    // Setting the index from code does not emit activated, which a combo box sends only for a
    // user's choice. The signal is therefore sent by hand as well.
    mode->setCurrentIndex(1);
    Q_EMIT mode->activated(1);
    // Gives a refill or a clearing of the fields time to arrive. Checking at once would pass even
    // if the mode change had started one.
    test::settle();
    EXPECT_EQ(d->findChild<LabeledField*>("pnlCalcRevenue")->text(), "12500.00") << "manual keeps the figures";
    // One figure is corrected by hand, so the stored calculation must hold what the dialog shows
    // (4,500) and not what the books say (4,000).
    d->findChild<LabeledField*>("pnlCalcCogs")->setText("4500");
    d->saveButton()->click();
    ASSERT_TRUE(closed("profitCalculationDialog"));
    const ProfitCalculationModel c = test::run(repo().getProfitCalculations(p.id)).value->first();
    EXPECT_EQ(c.calculationType, "manual");
    EXPECT_EQ(c.revenue, Money::fromRupees(12'500));
    EXPECT_EQ(c.cogs, Money::fromRupees(4'500));
    // The books' 1500.50 is 1,500 rupees and 50 paisas, or 150,050 paisas. Comparing in paisas
    // shows that the half rupee survived the way through the text field.
    EXPECT_EQ(c.operatingExpenses, Money::fromPaisas(150'050));
    EXPECT_EQ(c.retainedProfitPercent, 20.0);
}

TEST_F(ProfitLossTest, BooksFiguresArrivingAfterTheDialogClosedAreDropped)
{
    const QDate today = Clock::instance().now().date();
    db().run("INSERT INTO vouchers (id, business_id, voucher_number, voucher_type, voucher_date, status, total_amount) "
             "VALUES ('V1', ?, 'JV-1', 'sales', ?, 'approved', 12500)",
             {kProfitLossTabBusiness, QDate(today.year(), today.month(), 1).toString(Qt::ISODate)});
    // Written before the restart and before the pool is held, because from then on the first use
    // of the database has to wait.
    const PartnershipModel p = partnership();
    // Opened again, a file never checked is checked on the thread pool before its first read:
    // held here, the books' figures come only once the test lets go. A file the last run closed
    // cleanly, unchanged since and checked this week, opens at once without it, and whether the
    // close's checkpoint left the stamp as stored is up to timing, so the check is made due. The
    // pool also paints big windows, so the page stays off screen meanwhile (its buttons still
    // answer a click).
    restartApp();
    context().preferences().remove(QStringLiteral("offline/last_file_check"));
    test::HeldPool held;
    // The page is made here and not through show(), which waits for the calculations to load. With
    // the pool held, that load cannot finish.
    m_page = std::make_unique<ProfitLossTabWorkspace>(p);
    const auto open = [&] {
        // The dialogs already there are noted so that the new one can be told apart from one still
        // waiting to be deleted. The dialog() helper is no use here: it accepts only visible
        // dialogs, and nothing on an unshown page is visible.
        const QList<PartnershipDialog*> before = m_page->findChildren<PartnershipDialog*>("profitCalculationDialog");
        startDetached(openCalculateProfitDialog(*m_page, p));
        // A QPointer turns null when the dialog is deleted. The test waits for exactly that, as
        // closed() would be true from the start on a hidden page.
        QPointer<PartnershipDialog> d;
        for (PartnershipDialog* found : m_page->findChildren<PartnershipDialog*>("profitCalculationDialog"))
            if (!before.contains(found))
                d = found;
        EXPECT_TRUE(d);
        if (d)
            Q_EMIT d->findChild<QComboBox*>("pnlCalcMode")->activated(0);
        return d;
    };
    QPointer<PartnershipDialog> closedEarly = open();
    ASSERT_TRUE(closedEarly);
    ASSERT_EQ(closedEarly->findChild<LabeledField*>("pnlCalcRevenue")->text(), "0") << "the figures are not in yet";
    // Closed while its request for the figures is still waiting, which is the situation this test
    // is about.
    closedEarly->findChild<QPushButton*>("partnershipDialogCancel")->click();
    ASSERT_TRUE(test::waitUntil([&] { return closedEarly.isNull(); })) << "a closed dialog goes";

    // A second dialog with a request of its own. Once it is filled, the release below is known to
    // have let the books' figures through, so the first request had its chance to arrive as well.
    QPointer<PartnershipDialog> stays = open();
    ASSERT_TRUE(stays);
    // The inputs stay editable while the figures are on their way.
    stays->findChild<LabeledField*>("pnlCalcReserve")->setText("15");
    // From here the held work runs. The answer for the deleted dialog must be dropped without
    // touching it, and the one for the open dialog must fill its fields.
    held.release();
    ASSERT_TRUE(test::waitUntil([&] { return stays && stays->findChild<LabeledField*>("pnlCalcRevenue")->text() == "12500.00"; }));
    EXPECT_EQ(stays->findChild<LabeledField*>("pnlCalcReserve")->text(), "15");
    stays->findChild<QPushButton*>("partnershipDialogCancel")->click();
    ASSERT_TRUE(test::waitUntil([&] { return stays.isNull(); }));
    EXPECT_EQ(test::run(repo().getProfitCalculations(p.id)).value->size(), 0) << "nothing stored by a cancelled dialog";
}

// ---- the distribution dialog ----

struct LossCase {
    // The partnership's loss sharing method. The profit method stays proportional in all the
    // cases.
    const char* method;
    const char* first;
    const char* second;
    // What each partner's capital goes down by, in whole rupees. The two add up to the loss of
    // 15,000 in each case.
    qint64 firstDebit, secondDebit;
};

TEST_F(ProfitLossTest, ALossIsSharedByTheLossMethodAndPostedAsLossDebits)
{
    // The same loss of 15,000 is split three ways: by capital, 60,000 to 40,000, it is 9,000 and
    // 6,000; equally it is 7,500 each; by the agreed loss shares of 70 and 30 it is 10,500 and
    // 4,500.
    const LossCase cases[] = {
        {"proportional", "Ayesha Khan (60.0%): -PKR 9,000.00", "Bilal Ahmed (40.0%): -PKR 6,000.00", 9'000, 6'000},
        {"equal", "Ayesha Khan (50.0%): -PKR 7,500.00", "Bilal Ahmed (50.0%): -PKR 7,500.00", 7'500, 7'500},
        {"agreement", "Ayesha Khan (70.0%): -PKR 10,500.00", "Bilal Ahmed (30.0%): -PKR 4,500.00", 10'500, 4'500},
    };
    for (const LossCase& k : cases) {
        SCOPED_TRACE(k.method);
        // The agreed profit shares are 50 and 50 while the loss shares are 70 and 30. A dialog
        // that took the profit shares for a loss would show 7,500 each in the agreement case and
        // fail.
        const PartnershipModel p = partnership(QStringLiteral("PKR"), QStringLiteral("proportional"), QString::fromLatin1(k.method),
                                               {{"Ayesha Khan", 60'000, 50, 70}, {"Bilal Ahmed", 40'000, 50, 30}});
        // The net is 50,000 - 60,000 - 5,000 = -15,000. The reserve of 10% is stored too but must
        // not reduce the loss, so the dialog shows the full amount.
        const ProfitCalculationModel c = calculation(p, 4, 50'000, 60'000, 5'000, 10);
        show(p);
        card(c.id)->findChild<QPushButton*>("pnlDistributeButton")->click();
        ASSERT_TRUE(test::waitUntil([&] { return dialog("profitDistributionDialog") != nullptr; }));
        PartnershipDialog* d = dialog("profitDistributionDialog");
        EXPECT_EQ(d->titleLabel()->text(), "Distribute Profit to Partners");
        EXPECT_EQ(test::labelText(d, "pnlDistTotal"), "Total Loss to Share: -PKR 15,000.00");
        EXPECT_EQ(test::labelText(d, "pnlDistHeading"), "Loss Sharing Breakdown:");
        EXPECT_EQ(distributionRows(d), (QStringList{k.first, k.second}));
        EXPECT_FALSE(d->findChild<QLabel*>("pnlDistNotice"));
        ASSERT_TRUE(d->saveButton()->isEnabled()) << "a loss is posted as loss shares";

        // Counted after the set-up, which may have logged entries of its own, so that the
        // difference is the posting alone.
        const qint64 audits = count("SELECT COUNT(*) FROM partnership_audit_logs WHERE partnership_id = ?", {p.id});
        d->saveButton()->click();
        d->saveButton()->click();
        ASSERT_TRUE(closed("profitDistributionDialog"));
        EXPECT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "The loss has been shared among the partners."; })) << "said after the write";
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_audit_logs WHERE partnership_id = ?", {p.id}), audits + 1) << "two presses post once";
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE partnership_id = ? AND transaction_type = 'loss_debit'", {p.id}),
                  2);
        // The capital after posting is the opening capital less the share: in the proportional
        // case 60,000 - 9,000 = 51,000.
        EXPECT_EQ(balance(p, "Ayesha Khan"), Money::fromRupees(60'000 - k.firstDebit));
        EXPECT_EQ(balance(p, "Bilal Ahmed"), Money::fromRupees(40'000 - k.secondDebit));
        EXPECT_EQ(db().scalar("SELECT status FROM partnership_profit_calculations WHERE id = ?", {c.id}).toString(), "distributed");
        ASSERT_TRUE(test::waitUntil([&] { return card(c.id) && !card(c.id)->findChild<QPushButton*>("pnlDistributeButton"); }));
        // What the other tabs show is read again.
        EXPECT_EQ(distributionsListProvider(scope()).state().value.value_or(QList<ProfitDistributionModel>()).size(), 2);
    }
}

TEST_F(ProfitLossTest, TheDistributionDialogSaysWhyItCannotPost)
{
    // Written out in full because this notice is checked as the dialog words it. The other two
    // expected notices are taken from the repository's refusal texts, so dialog and repository
    // must agree on them.
    const QString breakEven = QStringLiteral(
        "This period calculation has no distributable profit and no loss (break-even, or all of the profit is kept as reserve). There is "
        "nothing to distribute.");
    struct Case {
        const char* name;
        const char* profitMethod;
        QList<Partner> partners;
        qint64 revenue;
        double reserve;
        QString total;
        QString notice;
    };
    // The agreed shares add up to 50 + 30 = 80, and the notice names that sum. The inactive
    // partner has capital but does not count. At break-even 70,000 - 60,000 - 10,000 leaves 0, and
    // in the last case the whole profit of 30,000 goes into a reserve of 100%.
    const Case cases[] = {
        {"agreed shares short of 100", "agreement", {{"Ayesha Khan", 60'000, 50}, {"Bilal Ahmed", 40'000, 30}}, 100'000, 10,
         "Total Distributable: PKR 27,000.00", translate(partnership_refusals::kProfitSharesNot100).arg("80")},
        {"no active partner", "proportional", {{"Ayesha Khan", 60'000, 0, 0, "inactive"}}, 100'000, 10, "Total Distributable: PKR 27,000.00",
         translate(partnership_refusals::kNoActivePartner)},
        {"break-even", "proportional", {{"Ayesha Khan", 60'000}}, 70'000, 10, "Total Distributable: PKR 0.00", breakEven},
        {"all of it kept", "proportional", {{"Ayesha Khan", 60'000}}, 100'000, 100, "Total Distributable: PKR 0.00", breakEven},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const PartnershipModel p = partnership(QStringLiteral("PKR"), QString::fromLatin1(k.profitMethod), QStringLiteral("proportional"), k.partners);
        const ProfitCalculationModel c = calculation(p, 5, k.revenue, 60'000, 10'000, k.reserve);
        show(p);
        PartnershipDialog* d = openDistribution(p, c);
        ASSERT_TRUE(d);
        EXPECT_EQ(test::labelText(d, "pnlDistTotal"), k.total);
        // The total has this tone in all four cases, also in the two where 27,000 is there to
        // share but cannot be posted.
        EXPECT_EQ(d->findChild<QLabel*>("pnlDistTotal")->property("tone").toString(), "pending");
        EXPECT_EQ(test::labelText(d, "pnlDistNotice"), k.notice);
        EXPECT_TRUE(distributionRows(d).isEmpty());
        EXPECT_FALSE(d->saveButton()->isEnabled());
        d->findChild<QPushButton*>("partnershipDialogCancel")->click();
        ASSERT_TRUE(closed("profitDistributionDialog"));
        // Opening the dialog, reading its notice and cancelling must leave no distribution rows
        // behind.
        EXPECT_EQ(count("SELECT COUNT(*) FROM partnership_profit_distributions WHERE calculation_id = ?", {c.id}), 0);
    }
}

TEST_F(ProfitLossTest, ThePeriodLockKeepsADistributedCalculationAsPosted)
{
    const PartnershipModel p = partnership(QStringLiteral("PKR"), QStringLiteral("proportional"), QStringLiteral("proportional"),
                                           {{"Ayesha Khan", 60'000}, {"Bilal Ahmed", 40'000}});
    show(p);
    // This month's calculation, saved through the dialog and posted.
    PartnershipDialog* calc = openCalculationFrom("pnlNewCalculationButton");
    ASSERT_TRUE(calc);
    // With the reserve left at its default of 10, the net of 30,000 gives 27,000 to share, 16,200
    // and 10,800 by capital. It goes through the dialog and not calculation(), so that the second
    // calculation made further down falls in the same month.
    calc->findChild<LabeledField*>("pnlCalcRevenue")->setText("100000");
    calc->findChild<LabeledField*>("pnlCalcCogs")->setText("60000");
    calc->findChild<LabeledField*>("pnlCalcExpenses")->setText("10000");
    calc->saveButton()->click();
    ASSERT_TRUE(closed("profitCalculationDialog"));
    const ProfitCalculationModel c = test::run(repo().getProfitCalculations(p.id)).value->first();
    PartnershipDialog* d = openDistribution(p, c);
    ASSERT_TRUE(d);
    EXPECT_EQ(test::labelText(d, "pnlDistTotal"), "Total Distributable: PKR 27,000.00");
    EXPECT_EQ(test::labelText(d, "pnlDistHeading"), "Distribution Breakdown:");
    EXPECT_EQ(distributionRows(d), (QStringList{"Ayesha Khan (60.0%): PKR 16,200.00", "Bilal Ahmed (40.0%): PKR 10,800.00"}));
    d->saveButton()->click();
    ASSERT_TRUE(closed("profitDistributionDialog"));
    // Credits are counted for the whole partnership and distribution rows for the one calculation.
    // A second posting that did not replace the first would raise either count from 2 to 4.
    const auto credits = [&] {
        return count("SELECT COUNT(*) FROM partnership_capital_transactions WHERE partnership_id = ? AND transaction_type = 'profit_credit'", {p.id});
    };
    const auto rows = [&] { return count("SELECT COUNT(*) FROM partnership_profit_distributions WHERE calculation_id = ?", {c.id}); };
    ASSERT_EQ(rows(), 2);
    ASSERT_EQ(credits(), 2);

    // Locked (as it is until changed): posting it again is refused, and said.
    ASSERT_TRUE(m_page->periodLocked());
    // The card no longer offers a button for this calculation, so the dialog is opened directly.
    // It opens as usual, and the refusal comes only when posting is tried.
    d = openDistribution(p, c);
    ASSERT_TRUE(d);
    d->saveButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return d->errorLine()->isVisible(); }));
    EXPECT_EQ(d->errorLine()->text(), translate(partnership_refusals::kAlreadyDistributed).arg(c.periodTitle));
    EXPECT_TRUE(d->isVisible());
    d->findChild<QPushButton*>("partnershipDialogCancel")->click();
    ASSERT_TRUE(closed("profitDistributionDialog"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(credits(), 2);
    // The opening 60,000 plus the one share of 16,200; the refused attempt has added nothing.
    EXPECT_EQ(balance(p, "Ayesha Khan"), Money::fromRupees(76'200));

    // A new calculation of the same month would share its days: refused, and said.
    calc = openCalculationFrom("pnlNewCalculationButton");
    ASSERT_TRUE(calc);
    // Saved with its figures untouched, so the period alone is the reason for the refusal. The
    // message names the distributed calculation it collides with.
    calc->saveButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return calc->errorLine()->isVisible(); }));
    EXPECT_TRUE(calc->errorLine()->text().contains(c.periodTitle)) << calc->errorLine()->text().toStdString();
    EXPECT_TRUE(calc->isVisible());
    calc->findChild<QPushButton*>("partnershipDialogCancel")->click();
    ASSERT_TRUE(closed("profitCalculationDialog"));
    EXPECT_EQ(test::run(repo().getProfitCalculations(p.id)).value->size(), 1);

    // Unlocked: posting again replaces its own rows, the capitals credited once.
    m_page->setPeriodLocked(false);
    d = openDistribution(p, c);
    ASSERT_TRUE(d);
    d->saveButton()->click();
    ASSERT_TRUE(closed("profitDistributionDialog"));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(credits(), 2);
    // Had the first credit stayed when the second was written, this would be 92,400. Replacing it
    // leaves 60,000 + 16,200 = 76,200, and for the other partner 40,000 + 10,800 = 50,800.
    EXPECT_EQ(balance(p, "Ayesha Khan"), Money::fromRupees(76'200));
    EXPECT_EQ(balance(p, "Bilal Ahmed"), Money::fromRupees(50'800));
}

// ---- pictures ----

TEST_F(ProfitLossTest, Pictures)
{
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    const PartnershipModel empty = partnership();
    // Makes a new page on each call, because every picture needs one of its own. m_page stays
    // empty in this test, so the fixture's card() and dialog() helpers cannot be used here.
    const auto build = [&] { return new ProfitLossTabWorkspace(empty); };
    renderLooks(QStringLiteral("partnership_pnl_empty"), build, {}, kWindowLooks);
    test::chooseLanguage(QStringLiteral("ur"));
    renderLooks(QStringLiteral("partnership_pnl_empty_urdu"), build, {}, kUrdu);
    test::chooseLanguage(QStringLiteral("en"));

    const PartnershipModel p = partnership(QStringLiteral("PKR"), QStringLiteral("proportional"), QStringLiteral("proportional"),
                                           {{"Ayesha Khan", 60'000}, {"Bilal Ahmed Qureshi", 40'000}, {"Chaudhry Muhammad Saleem", 25'000}});
    // The net is 1,250,000 - 760,000 - 110,500 = 379,500; the 10% reserve keeps 37,950 and 341,550
    // is left to share. The capitals of 60,000, 40,000 and 25,000 make 48%, 32% and 20% of it.
    const ProfitCalculationModel profit = calculation(p, 6, 1'250'000, 760'000, 110'500, 10);
    // A loss of 15,000, so the pictures show both kinds of card. Its model is not kept, as only
    // the profit is opened in the distribution dialog.
    calculation(p, 7, 50'000, 60'000, 5'000, 10);
    const auto loaded = [&] {
        auto* page = new ProfitLossTabWorkspace(p);
        // Without this wait a picture could catch the tab while it is still loading, with no cards
        // in it.
        test::waitUntil([] { return !profitCalculationsProvider(scope()).state().isLoading(); });
        return page;
    };
    // Opens the dialog on the page it is given and returns it once it exists. Both this and the
    // next function take the page as an argument because each picture has a different one.
    const auto calculationDialog = [](QWidget& page) -> QWidget* {
        test::namedChild<QPushButton>(&page, "pnlNewCalculationButton")->click();
        test::waitUntil([&] { return test::namedChild<QWidget>(&page, "profitCalculationDialog") != nullptr; });
        return test::namedChild<QWidget>(&page, "profitCalculationDialog");
    };
    const auto distributionDialog = [&](QWidget& page) -> QWidget* {
        // The page arrives as a plain QWidget, but the dialog needs the workspace interface. The
        // cast holds because these functions are only ever given pages made by loaded(), which are
        // of this type.
        startDetached(openDistributeProfitDialog(static_cast<ProfitLossTabWorkspace&>(page), p, profit));
        test::waitUntil([&] { return test::namedChild<QWidget>(&page, "profitDistributionDialog") != nullptr; });
        return test::namedChild<QWidget>(&page, "profitDistributionDialog");
    };
    renderLooks(QStringLiteral("partnership_pnl"), loaded, {}, kWindowLooks);
    // Light and dark, phone and desktop.
    renderLooks(QStringLiteral("partnership_pnl_theme"), loaded);
    renderLooks(QStringLiteral("partnership_pnl_calculation"), loaded, calculationDialog, kWindowLooks);
    renderLooks(QStringLiteral("partnership_pnl_distribution"), loaded, distributionDialog, kWindowLooks);

    test::chooseLanguage(QStringLiteral("ur"));
    renderLooks(QStringLiteral("partnership_pnl_urdu"), loaded, {}, kUrdu);
    renderLooks(QStringLiteral("partnership_pnl_calculation_urdu"), loaded, calculationDialog, kUrdu);
    renderLooks(QStringLiteral("partnership_pnl_distribution_urdu"), loaded, distributionDialog, kUrdu);
    {
        // This page belongs to the test itself and is destroyed at the end of the block, together
        // with the two dialogs opened on it and before the language goes back to English.
        std::unique_ptr<ProfitLossTabWorkspace> page(loaded());
        page->resize(1366, 768);
        page->show();
        test::settle();
        EXPECT_EQ(test::englishTextsShown(page.get()), QStringList());
        // The page and each dialog are searched separately, so a failure tells which of them still
        // shows English text. The calculation dialog is left open while the distribution dialog is
        // opened and searched.
        EXPECT_EQ(test::englishTextsShown(calculationDialog(*page)), QStringList());
        EXPECT_EQ(test::englishTextsShown(distributionDialog(*page)), QStringList());
    }
    test::chooseLanguage(QStringLiteral("en"));
}

} // namespace
} // namespace tv
