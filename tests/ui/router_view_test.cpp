#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/utils/notice_log.h"
#include "core/widgets/error_view.h"
#include "core/widgets/not_found_page.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/placeholder_page.h"
#include "core/widgets/router_view.h"
#include "features/vouchers/screens/voucher_detail_screen.h"
#include "support/test_app.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

class RouterViewTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerPages();
        view = std::make_unique<RouterView>(routerProvider());
    }
    void TearDown() override
    {
        view.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<RouterView> view;
};

TEST_F(RouterViewTest, APageOpensWithTheKeysInItsFirstField)
{
    view->resize(900, 700);
    view->show();
    for (const char* location : {"/login", "/signup"}) {
        SCOPED_TRACE(location);
        routerProvider().go(location);
        test::settle();
        QWidget* page = view->currentPage();
        ASSERT_TRUE(page && page->focusProxy());
        EXPECT_EQ(view->focusWidget(), page->focusProxy()->focusProxy() ? page->focusProxy()->focusProxy() : page->focusProxy());
        EXPECT_TRUE(qobject_cast<QLineEdit*>(view->focusWidget())) << "a text field, ready for typing";
    }
}

TEST_F(RouterViewTest, PlaceholderPagesAreTitledForReadersNotWithTheirClass)
{
    // Every routed page is built now; the route stands in as one still to come.
    PageRegistry::instance().add("NotificationCenterScreen",
                                 [](const QVariantMap& a) { return PageRegistry::instance().createPlaceholder("NotificationCenterScreen", a); });
    routerProvider().go("/notifications");
    auto* page = qobject_cast<PlaceholderPage*>(view->currentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageName(), "NotificationCenterScreen");
    auto* title = page->findChild<QLabel*>("comingLaterTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Notifications");
    for (QLabel* l : page->findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains("Screen")) << l->text().toStdString();
}

TEST_F(RouterViewTest, PushedPagesStackAndPopBack)
{
    routerProvider().go("/dashboard");
    QWidget* dashboard = view->currentPage();
    // The page is built with the route's argument.
    routerProvider().push("/vouchers/detail/v1");
    EXPECT_EQ(view->count(), 2);
    auto* pushed = qobject_cast<VoucherDetailScreen*>(view->currentPage());
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->voucherId(), "v1");
    routerProvider().pop();
    EXPECT_EQ(view->currentPage(), dashboard) << "the page underneath is the same widget";
}

TEST_F(RouterViewTest, AFailingRouteShowsTheErrorViewAndItsButtonGoesBack)
{
    routerProvider().go("/dashboard");
    routerProvider().push("/add_expense_entry");
    ASSERT_TRUE(qobject_cast<ErrorView*>(view->currentPage()));
    EXPECT_EQ(view->currentPage()->findChild<QLabel*>("errorTitle")->text(), "View Recovered");
    EXPECT_EQ(notice_log::withPrefix("Caught framework error: Missing account extra for /add_expense_entry").size(), 1);

    QTest::mouseClick(view->currentPage()->findChild<QPushButton*>("returnToDashboard"), Qt::LeftButton);
    EXPECT_EQ(routerProvider().location(), "/dashboard");
    EXPECT_EQ(routerProvider().stack().size(), 1);
}

TEST_F(RouterViewTest, ErrorViewWithNothingToGoBackToOpensTheDashboard)
{
    routerProvider().go("/pos_payment", 12);
    ASSERT_TRUE(qobject_cast<ErrorView*>(view->currentPage()));
    QTest::mouseClick(view->currentPage()->findChild<QPushButton*>("returnToDashboard"), Qt::LeftButton);
    EXPECT_EQ(routerProvider().location(), "/dashboard");
}

TEST_F(RouterViewTest, APageThatThrowsWhileBuildingIsReplaced)
{
    PageRegistry::instance().add("NotificationCenterScreen", [](const QVariantMap&) -> QWidget* { throw std::runtime_error("bad layout"); });
    routerProvider().go("/notifications");
    EXPECT_TRUE(qobject_cast<ErrorView*>(view->currentPage()));
    EXPECT_EQ(notice_log::withPrefix("Caught framework error: bad layout").size(), 1);
    PageRegistry::instance().add("NotificationCenterScreen",
                                 [](const QVariantMap& a) { return new PlaceholderPage("NotificationCenterScreen", "Coming Soon", a); });
}

TEST_F(RouterViewTest, UnknownLocationShowsNotFound)
{
    routerProvider().go("/no/such/page");
    EXPECT_TRUE(qobject_cast<NotFoundPage*>(view->currentPage()));
}

} // namespace
} // namespace tv
