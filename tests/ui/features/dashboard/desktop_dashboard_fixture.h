#pragma once
// The desktop home's tests share this: a business with customers, a supplier and ledger entries
// written through the stores, the home's figures put in as the figures' worker would publish
// them, and the home built at a desktop size.
#include "app_main.h"
#include "core/app_context.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "features/customers/state/customer_notifier.h"
#include "features/dashboard/state/home_figures_notifier.h"
#include "features/dashboard/widgets/desktop_dashboard_view.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/ledger_listed.h"
#include "ui/features/screen_test.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QLabel>

#include <memory>

namespace tv::test {

class DesktopDashboardTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerPages();
        fakeConnectivity().set(false);
        ASSERT_TRUE(waitUntil([] {
            return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading()
                && test::ledgerListed();
        }));
    }

    // Each party has a phone of its own: the ledger takes two parties of one phone for one person.
    QString addCustomer(const QString& name)
    {
        EXPECT_TRUE(run(customersProvider().addCustomer({.name = name, .phone = QStringLiteral("0300 12345%1").arg(++m_phones, 2, 10, QLatin1Char('0'))})));
        for (const CustomerModel& c : customersProvider().state().listOrEmpty())
            if (c.name == name)
                return *c.id;
        return {};
    }
    QString addSupplier(const QString& name)
    {
        EXPECT_TRUE(run(suppliersProvider().addSupplier({.name = name, .phone = QStringLiteral("0321 76543%1").arg(++m_phones, 2, 10, QLatin1Char('0'))})));
        for (const SupplierModel& s : suppliersProvider().state().listOrEmpty())
            if (s.name == name)
                return *s.id;
        return {};
    }
    // An entry of paisas, at 10:00 the given number of days ago (minutes make same-day entries
    // follow each other).
    void add(qint64 paisas, TransactionSubType subType, int daysAgo, std::optional<QString> customer = {},
             std::optional<QString> supplier = {}, std::optional<QString> notes = {}, int minute = 0)
    {
        const QDateTime when(QDate::currentDate().addDays(-daysAgo), QTime(10, minute));
        ASSERT_TRUE(run(transactionsProvider().addTransaction({.amount = Money::fromPaisas(paisas),
                                                               .customerId = customer,
                                                               .supplierId = supplier,
                                                               .notes = notes,
                                                               .subType = subType,
                                                               .date = when})));
    }

    // The figures as the worker publishes them once they are in.
    static void publishFigures(HomeFigures figures)
    {
        homeFiguresProvider(AppContext::current().scope()).setState(QueryState<HomeFigures>::data(std::move(figures)));
    }
    static DashboardChartSeries series(const QStringList& labels, const QList<qint64>& rupees)
    {
        DashboardChartSeries s;
        s.labels = labels;
        double top = 0;
        for (qint64 r : rupees) {
            s.amounts << Money::fromRupees(r);
            s.total += Money::fromRupees(r);
            top = std::max(top, double(r));
        }
        s.maxY = top > 0 ? std::ceil(top * 1.25) : 100;
        return s;
    }

    std::unique_ptr<DesktopDashboardView> openView(int width = 1366, int height = 768)
    {
        routerProvider().go(QStringLiteral("/dashboard"));
        settle();
        auto view = std::make_unique<DesktopDashboardView>();
        view->resize(width, height);
        view->show();
        settle();
        waitForFigures();
        settleLayout();
        return view;
    }
    // The figures are worked out on a worker: a test that puts its own in waits for the real ones
    // first, so they cannot land over its own.
    static void waitForFigures()
    {
        EXPECT_TRUE(test::waitUntil([] {
            const HomeFiguresNotifier& n = homeFiguresProvider(AppContext::current().scope());
            return n.state().loaded() && n.state().value->period == n.period();
        }));
        settle();
    }

    int m_phones = 0;

    // Every text a label of the view shows, hidden ones too.
    static QStringList allLabelTexts(const QWidget& root)
    {
        QStringList out;
        for (const QLabel* l : root.findChildren<QLabel*>())
            out << l->text() << l->toolTip();
        return out;
    }
};

} // namespace tv::test
