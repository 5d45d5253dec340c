#pragma once
// A small partnership book on the real local database for the distribution, profit accounts and
// payouts tabs and the payout dialog, with a stand-in workspace page: the providers read the
// book as the workspace would, and the rows a test names are written straight to the tables.
#include "core/app_context.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "features/partnerships/data/partnership_ledger.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_tab.h"
#include "l10n/locale_notifier.h"
#include "support/fake_plugins.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv::test {

// The page the tabs and dialogs live on, holding one tab.
class StandInWorkspace : public QWidget, public PartnershipWorkspace {
public:
    // Laid out as the application is (right to left in Urdu), as the workspace page is.
    StandInWorkspace()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }
    // Makes the tab for the partnership and puts it on screen, as the workspace does when its
    // chip is chosen.
    template <typename Tab>
    Tab* showTab(const PartnershipModel& partnership)
    {
        auto* tab = new Tab(*this, this);
        layout()->addWidget(tab);
        tab->setPartnership(partnership);
        tab->setOnScreen(true);
        return tab;
    }

    QWidget* page() override { return this; }
    ProviderScope& scope() override { return AppContext::current().scope(); }
    QString businessName() const override { return QStringLiteral("My Business"); }
    bool periodLocked() const override { return m_locked; }
    bool setPeriodLocked(bool locked) override
    {
        m_locked = locked;
        return true;
    }
    bool isSeeding() const override { return false; }
    void seedDemoData() override {}
    void printPartnershipSummary() override {}

private:
    bool m_locked = true;
};

class PayoutTabsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        fakeConnectivity().set(false);
        business = run(context().service<BusinessService>().getActiveBusinessId());
        ASSERT_FALSE(business.isEmpty());
        ASSERT_TRUE(run(repo().ensureTablesCreated()).ok());
    }
    void TearDown() override
    {
        run(repo().mirror().settled());
        ScreenTest::TearDown();
    }

    static PartnershipRepository& repo() { return PartnershipRepository::instance(); }
    static SqliteConnection& db() { return *run(repo().connection()); }
    static int count(const QByteArray& sql, const QVariantList& binds = {}) { return db().scalar(sql, binds).toInt(); }

    PartnershipModel addPartnership(const QString& currency = QStringLiteral("PKR"))
    {
        PartnershipModel p;
        p.id = QStringLiteral("PSHIP_T1");
        p.businessId = business;
        p.name = QStringLiteral("Ali & Khalid Traders");
        p.code = QStringLiteral("PART-202612-T-001");
        p.currency = currency;
        p.startDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.financialYear = QStringLiteral("2026");
        p.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0));
        PartnershipRepository::insertRow(db(), QStringLiteral("partnerships"), p.toMap());
        return p;
    }

    // Partners are listed oldest first: each one is made a minute after the one before. A
    // negative capital stands for losses that took it below zero.
    PartnerModel addPartner(const PartnershipModel& in, const QString& name, Money capital, const QString& status = QStringLiteral("active"),
                            std::optional<QString> phone = QStringLiteral("0300-1234567"))
    {
        PartnerModel p;
        p.id = in.id + QStringLiteral("_PTR_") + name;
        p.partnershipId = in.id;
        p.businessId = in.businessId;
        p.code = QStringLiteral("PTR-T-%1").arg(++m_partners, 3, 10, QLatin1Char('0'));
        p.fullName = name;
        p.phone = std::move(phone);
        p.joiningDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        p.status = status;
        p.createdAt = QDateTime(QDate(2026, 1, 1), QTime(10, 0)).addSecs(60 * m_partners);
        PartnershipRepository::insertRow(db(), QStringLiteral("partners"), p.toMap());
        if (!capital.isZero())
            post(p, capital.isNegative() ? QStringLiteral("loss_debit") : QStringLiteral("initial_investment"), capital.abs(), p.createdAt);
        p.currentCapitalBalance = capital;
        return p;
    }

    // A share of a distributed profit: the distribution row and the credit to the capital.
    void addShare(const PartnershipModel& in, const PartnerModel& partner, Money amount, const QDateTime& when, double share = 50,
                  const QString& method = QStringLiteral("proportional"))
    {
        ProfitDistributionModel d;
        d.id = QStringLiteral("DIST_%1").arg(++m_rows);
        d.calculationId = QStringLiteral("CALC_") + when.toString(QStringLiteral("yyyyMM"));
        d.partnershipId = in.id;
        d.partnerId = partner.id;
        d.businessId = in.businessId;
        d.partnerName = partner.fullName;
        d.distributionMethod = method;
        d.sharePercentage = share;
        d.allocatedAmount = amount;
        d.netDistributable = amount;
        d.distributedDate = when;
        d.createdAt = when;
        PartnershipRepository::insertRow(db(), QStringLiteral("partnership_profit_distributions"), d.toMap());
        post(partner, QStringLiteral("profit_credit"), amount, when);
    }

    // A payout row as another counter's book brought it: nothing else is posted.
    PayoutModel addPayoutRow(const PartnershipModel& in, const PartnerModel& partner, Money amount, const QString& type, std::optional<QString> reference,
                      const QDateTime& when, const QString& method = QStringLiteral("bank_transfer"))
    {
        PayoutModel p;
        p.id = QStringLiteral("PAY_T%1").arg(++m_rows, 4, 10, QLatin1Char('0'));
        p.partnershipId = in.id;
        p.partnerId = partner.id;
        p.partnerName = partner.fullName;
        p.businessId = in.businessId;
        p.voucherNo = QStringLiteral("PAY-202612-T-%1").arg(m_rows, 3, 10, QLatin1Char('0'));
        p.payoutType = type;
        p.amount = amount;
        p.paymentMethod = method;
        p.referenceNo = std::move(reference);
        p.payoutDate = when;
        p.createdAt = when;
        PartnershipRepository::insertRow(db(), QStringLiteral("partnership_payouts"), p.toMap());
        return p;
    }

    void post(const PartnerModel& partner, const QString& type, Money amount, const QDateTime& when)
    {
        CapitalTransactionModel m;
        m.id = QStringLiteral("CAP_T%1").arg(++m_rows);
        m.partnershipId = partner.partnershipId;
        m.partnerId = partner.id;
        m.partnerName = partner.fullName;
        m.businessId = partner.businessId;
        m.transactionType = type;
        m.amount = amount;
        m.transactionDate = when;
        m.createdAt = when;
        partnership_ledger::postWithin(db(), m);
    }

    // The page, shown at a phone's width unless told otherwise.
    std::unique_ptr<StandInWorkspace> page(int width = 400, int height = 800)
    {
        auto shown = std::make_unique<StandInWorkspace>();
        shown->resize(width, height);
        shown->show();
        return shown;
    }

    QString business;
    // Number the rows and the partners a test writes.
    int m_rows = 0;
    int m_partners = 0;
};

} // namespace tv::test
