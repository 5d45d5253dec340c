#pragma once
// The partners' and the capital ledger's screen tests: a page standing in for the workspace, and
// the active business with one partnership and its partners on a real local database.
#include "core/app_context.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/partnerships/data/partnership_mirror.h"
#include "features/partnerships/data/partnership_repository.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/services/partnership_ids.h"
#include "support/fake_plugins.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "ui/features/screen_test.h"

#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

namespace tv::test {

const QString kShop = QStringLiteral("3c1f7e2a-5b4d-4e6f-8a9b-0c1d2e3f4a5b");

// The page a tab and its dialogs live on, with the app's provider scope.
class TestWorkspace : public QWidget, public PartnershipWorkspace {
public:
    QWidget* page() override { return this; }
    ProviderScope& scope() override { return AppContext::current().scope(); }
    QString businessName() const override { return QStringLiteral("Madina Store"); }
    bool periodLocked() const override { return true; }
    bool setPeriodLocked(bool) override { return true; }
    bool isSeeding() const override { return false; }
    void seedDemoData() override {}
    void printPartnershipSummary() override {}
};

class PartnershipBookScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        db().run("INSERT INTO businesses (id, name) VALUES (?, 'Madina Store')", {kShop});
        test::run(BusinessService::instance().setActiveBusinessId(kShop));
        ASSERT_TRUE(test::run(repo().ensureTablesCreated()).ok());
        partnership.id = partnership_ids::newId(QStringLiteral("PSHIP_"));
        partnership.businessId = kShop;
        partnership.name = QStringLiteral("Madina Partners");
        partnership.code = QStringLiteral("PART-202603-001");
        partnership.currency = QStringLiteral("PKR");
        partnership.createdAt = QDateTime::currentDateTime();
        partnership.startDate = partnership.createdAt;
        ASSERT_TRUE(test::run(repo().createPartnership(partnership)).ok());
    }
    void TearDown() override
    {
        // The tabs follow the app's providers: they go before the app does.
        qDeleteAll(workspace.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        delete workspace.layout();
        test::run(repo().mirror().settled());
        ScreenTest::TearDown();
    }

    PartnershipRepository& repo() { return PartnershipRepository::instance(); }
    SqliteConnection& db() { return *test::run(context().service<OfflineDatabase>().database()); }

    PartnerModel addPartner(const QString& name, qint64 rupees, double share, const QString& status = QStringLiteral("active"),
                            std::optional<QString> phone = std::nullopt)
    {
        PartnerModel p;
        p.id = partnership_ids::newId(QStringLiteral("PTR_"));
        p.partnershipId = partnership.id;
        p.businessId = kShop;
        p.code = QStringLiteral("PTR-%1").arg(++m_partners, 3, 10, QChar(u'0'));
        p.fullName = name;
        p.phone = std::move(phone);
        p.profitSharePercent = share;
        p.lossSharePercent = share;
        p.status = status;
        // Joined in the past, in the order added: the newest movement a test records is its own.
        p.joiningDate = p.createdAt = QDateTime::currentDateTime().addSecs(m_partners - 1000);
        EXPECT_TRUE(test::run(repo().createPartner(p, Money::fromRupees(rupees))).ok());
        return p;
    }
    QList<PartnerModel> stored() { return test::run(repo().getPartners(partnership.id)).value.value_or(QList<PartnerModel>{}); }

    // The named dialog open over the workspace, or null.
    PartnershipDialog* shownDialog(const char* name) const
    {
        for (auto* d : workspace.findChildren<PartnershipDialog*>(name))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Presses the dialog's save button and waits until it closed or said why it did not; true
    // when it closed.
    static bool pressSave(PartnershipDialog* dialog)
    {
        QPointer<PartnershipDialog> open(dialog);
        dialog->saveButton()->click();
        EXPECT_TRUE(waitUntil([&] { return !open || !open->isVisible() || (!open->isRunning() && !open->errorLine()->isHidden()); }));
        return !open || !open->isVisible();
    }

    // Two presses in quick succession where the save button is, as a hurried user gives them:
    // the second lands on whatever the window shows there by then.
    void doublePressSave(PartnershipDialog* dialog)
    {
        QPointer<PartnershipDialog> open(dialog);
        QWidget* save = dialog->saveButton();
        QWindow* window = save->window()->windowHandle();
        const QPoint at = save->mapTo(save->window(), save->rect().center());
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        EXPECT_TRUE(waitUntil([&] { return !open || !open->isVisible(); }));
        settle();
    }

    TestWorkspace workspace;
    PartnershipModel partnership;
    int m_partners = 0;
};

} // namespace tv::test
