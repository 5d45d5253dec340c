#pragma once
// The partnership workspace on a real local book: a shop with its business, partnerships with
// partners and capital movements written through the repository, the workspace page opened on
// them, a tab picked as its chip picks it, and pictures of it in every window look.
#include "core/documents/report_theme.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "features/business/state/business_notifier.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/screens/partnership_main_screen.h"
#include "features/partnerships/screens/partnership_tabs.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/partnerships/services/partnership_sample_seeder.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_category_strip.h"
#include "features/partnerships/widgets/partnership_tab.h"
#include "core/widgets/spinner.h"
#include "support/fake_plugins.h"
#include "support/test_paths.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QPushButton>

#include <memory>

namespace tv::test {

class PartnershipWorkspaceTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        fakeConnectivity().set(false);
        setReportFontDirectory(binDir() + QStringLiteral("/data/fonts"));
        business = run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
        ASSERT_TRUE(run(repo().ensureTablesCreated()).ok());
        printing().jobs.clear();
    }
    void TearDown() override
    {
        screen.reset();
        settle();
        run(repo().mirror().settled());
        chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }

    PartnershipRepository& repo() { return context().service<PartnershipRepository>(); }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    ProviderScope& scope() { return context().scope(); }
    static FakePrinting& printing() { return *PluginRegistry::instance().get<FakePrinting>(plugin_names::printing); }

    // A partnership of the active business, made `daysAgo` days back (the list is newest first).
    PartnershipModel addPartnership(const QString& name, int daysAgo = 0, const QString& currency = QStringLiteral("PKR"))
    {
        PartnershipModel p;
        p.id = partnership_ids::newId(QStringLiteral("PSHIP_"));
        p.businessId = business;
        p.name = name;
        p.businessName = QStringLiteral("Madina Traders");
        const QueryOutcome<QString> code = run(repo().generatePartnershipCode(business));
        EXPECT_TRUE(code.ok()) << code.error.toStdString();
        p.code = code.value.value_or(QString());
        p.currency = currency;
        p.startDate = QDateTime::currentDateTime().addDays(-daysAgo - 30);
        p.financialYear = QString::number(p.startDate.date().year());
        p.createdAt = QDateTime::currentDateTime().addDays(-daysAgo);
        const PartnershipWrite made = run(repo().createPartnership(p));
        EXPECT_TRUE(made.ok()) << made.error.toStdString();
        return p;
    }
    // A partner with its opening capital (rupees) and agreed share.
    PartnerModel addPartner(const PartnershipModel& p, const QString& name, qint64 openingRupees, double share)
    {
        PartnerModel partner;
        partner.id = partnership_ids::newId(QStringLiteral("PTR_"));
        partner.partnershipId = p.id;
        partner.businessId = p.businessId;
        partner.code = run(repo().generatePartnerCode(p.id)).value.value_or(QString());
        partner.fullName = name;
        partner.joiningDate = p.startDate;
        partner.initialInvestment = Money::fromRupees(openingRupees);
        partner.currentCapitalBalance = partner.initialInvestment;
        partner.profitSharePercent = share;
        partner.lossSharePercent = share;
        partner.createdAt = p.startDate;
        const PartnershipWrite made = run(repo().createPartner(partner, partner.initialInvestment));
        EXPECT_TRUE(made.ok()) << made.error.toStdString();
        return partner;
    }
    // `count` further investments of `rupees` each, a day apart, the last one today.
    void addInvestments(const PartnerModel& partner, int count, qint64 rupees)
    {
        for (int i = 0; i < count; ++i) {
            CapitalTransactionModel m;
            m.id = partnership_ids::newId(QStringLiteral("CAP_"));
            m.partnershipId = partner.partnershipId;
            m.partnerId = partner.id;
            m.partnerName = partner.fullName;
            m.businessId = partner.businessId;
            m.transactionType = QStringLiteral("additional_investment");
            m.amount = Money::fromRupees(rupees);
            m.transactionDate = QDateTime::currentDateTime().addDays(i - count + 1);
            m.createdAt = m.transactionDate;
            const PartnershipWrite stored = run(repo().recordCapitalTransaction(m));
            EXPECT_TRUE(stored.ok()) << stored.error.toStdString();
        }
    }
    // A partnership with three partners (60,000 / 40,000 / 20,000 at 50 / 30 / 20 %) and a few
    // further investments.
    PartnershipModel addBook(const QString& name = QStringLiteral("Madina Partners"), int daysAgo = 0)
    {
        const PartnershipModel p = addPartnership(name, daysAgo);
        addInvestments(addPartner(p, QStringLiteral("Ahmed Khan"), 60000, 50), 2, 5000);
        addPartner(p, QStringLiteral("Bilal Hussain"), 40000, 30);
        addInvestments(addPartner(p, QStringLiteral("Sana Iqbal"), 20000, 20), 1, 2500);
        return p;
    }
    // The demo book (a distributed profit, payouts, an agreement) in its own business, which then
    // is the active one.
    QString useDemoBook()
    {
        const QueryOutcome<partnership_sample_seeder::SeededDemo> seeded =
            run(partnership_sample_seeder::seedDemoPartnership(repo(), business));
        EXPECT_TRUE(seeded.ok()) << seeded.error.toStdString();
        if (!seeded.ok())
            return {};
        run(businessProvider().switchBusiness(seeded.value->businessId));
        business = seeded.value->businessId;
        return seeded.value->partnershipId;
    }

    // The page, shown at the size, once it shows what it read.
    PartnershipMainScreen& open(QSize size = QSize(1366, 768))
    {
        screen = std::make_unique<PartnershipMainScreen>();
        screen->resize(size);
        screen->show();
        EXPECT_TRUE(waitUntilShown(*screen));
        return *screen;
    }
    static bool waitUntilShown(PartnershipMainScreen& s)
    {
        return waitUntil([&] { return s.area() != PartnershipMainScreen::loadingArea; });
    }
    // The tab is made and shows what it read: no spinner left in it.
    static bool tabSettled(PartnershipMainScreen& s, int index)
    {
        PartnershipTab* tab = s.tab(index);
        if (!tab)
            return false;
        for (Spinner* spinner : tab->findChildren<Spinner*>())
            if (spinner->isVisibleTo(tab))
                return false;
        return true;
    }
    // Presses the tab's chip.
    static void pickTab(PartnershipMainScreen& s, int index)
    {
        s.strip()->chip(index)->click();
        settle();
    }
    // The page's pictures on the tab in the window looks (phone and desktop, English and Urdu),
    // each checked for layout faults; ready waits for what the tab shows.
    void renderWorkspace(const QString& name, int tab, const std::function<bool(PartnershipMainScreen&)>& ready = {},
                         std::span<const Look> looks = kWindowLooks, std::span<const LayoutAllowance> allowed = {})
    {
        renderLooks(
            name, [] { return new PartnershipMainScreen; },
            [tab, ready](QWidget& w) -> QWidget* {
                auto& s = static_cast<PartnershipMainScreen&>(w);
                EXPECT_TRUE(waitUntilShown(s));
                s.showTab(tab);
                if (ready)
                    EXPECT_TRUE(waitUntil([&] { return ready(s); })) << "the tab shows what it read";
                settle();
                return nullptr;
            },
            looks, allowed);
    }

    // Urdu on a phone and a shop PC, for pictures taken after chooseLanguage("ur").
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};

    QString business;
    std::unique_ptr<PartnershipMainScreen> screen;
};

} // namespace tv::test
