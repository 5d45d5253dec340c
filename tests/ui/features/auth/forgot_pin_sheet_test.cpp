/*
 * Checks the entry that asks for a recovery code by e-mail: first the address rule alone, then the
 * sheet built around it. The sheet tests drive the shared auth store, router and snack bar
 * directly: a test sets the signed-in user and the route, builds the sheet over the fixture's
 * window, then reads the field, the bar and the route. Because that state is shared, the fixture
 * clears the last bar before each test and removes the domain variable after it.
 */
#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/services/recovery_email.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/forgot_pin_sheet.h"
#include "ui/core/widgets/kit_test.h"

#include <QtTest/QTest>

namespace tv {
namespace {

TEST(RecoveryEmail, WhichAddressesGetACode)
{
    struct Case {
        const char* address;
        bool valid;
    };
    // Blanks around an address are ignored, blanks inside it are not. The last part passes with
    // two to four letters (co, pk, info) and fails with one (p) or five (store). A plus sign is
    // refused too, though many mail services take it.
    const Case cases[] = {
        {"ali@shop.pk", true},
        {"ali.raza_01-x@mail.bazaar.com.pk", true},
        {"  ali@shop.pk  ", true},
        {"sara@my-shop.info", true},
        {"a@b.co", true},
        {"ali+ledger@shop.pk", false},
        {"ali@localhost", false},
        {"ali@shop.store", false},
        {"ali@shop.p", false},
        {"ali shop@shop.pk", false},
        {"@shop.pk", false},
        {"ali@", false},
        {"ali@@shop.pk", false},
        {"ali@.pk", false},
        {"", false},
        {"   ", false},
    };
    // The quotes in the failure text keep the empty address and the blank one apart.
    for (const Case& c : cases)
        EXPECT_EQ(isValidRecoveryEmail(c.address), c.valid) << '"' << c.address << '"';
}

class ForgotPinSheetTest : public test::KitTest {
protected:
    // The start-up load of the auth store is waited out first: one that ended later could replace
    // the user a test has just set.
    void SetUp() override
    {
        KitTest::SetUp();
        SnackBar::clearLast();
        auto& auth = authProvider();
        ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
        window.resize(400, 800);
        window.show();
    }
    // The domain variable belongs to the whole process, so a value left by one test would change
    // which addresses the next one sees as service accounts.
    void TearDown() override
    {
        SnackBar::dismiss();
        qunsetenv("TALVORO_ACCOUNT_DOMAIN");
        KitTest::TearDown();
    }
    // Puts a user straight into the store, with no sign-in request.
    void signInAs(const QString& email)
    {
        authProvider().setState(AuthState{}.copyWith({.currentUser = UserProfile{.id = "u1", .fullName = "Ali Raza", .email = email}}));
    }
    QWidget window;
};

TEST_F(ForgotPinSheetTest, WhatTheAddressFieldStartsWith)
{
    using V = ForgotPinSheet::Variant;
    struct Case {
        const char* name;
        V variant;
        std::optional<QString> email; // unset: nobody signed in
        const char* domain;           // of the service accounts; nullptr: the default
        QString expected;
    };
    const Case cases[] = {
        {"the signed-in user's address", V::unlock, "ali@shop.pk", nullptr, "ali@shop.pk"},
        {"a mobile-number account's address", V::unlock, "923001234567@talvoro.app", nullptr, ""},
        {"the domain in other letters", V::unlock, "923001234567@Talvoro.APP", nullptr, ""},
        {"a look-alike domain is a real one", V::unlock, "ali@mytalvoro.app", nullptr, "ali@mytalvoro.app"},
        {"a domain of this build", V::unlock, "923001234567@ledger.example.pk", "ledger.example.pk", ""},
        {"the default domain is then a real one", V::unlock, "ali@talvoro.app", "ledger.example.pk", "ali@talvoro.app"},
        {"nobody signed in", V::unlock, std::nullopt, nullptr, ""},
        {"the sign-in sheet offers nothing", V::signIn, "ali@shop.pk", nullptr, ""},
    };
    // Domain and user are both set anew in each round and before the sheet is built, since the
    // field is read right after the constructor, with no events run in between.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.domain)
            qputenv("TALVORO_ACCOUNT_DOMAIN", c.domain);
        else
            qunsetenv("TALVORO_ACCOUNT_DOMAIN");
        if (c.email)
            signInAs(*c.email);
        else
            authProvider().setState(AuthState{});
        ForgotPinSheet sheet(c.variant, &window);
        EXPECT_EQ(sheet.emailField()->text(), c.expected);
    }
}

TEST_F(ForgotPinSheetTest, AnInvalidAddressKeepsTheSheetOpen)
{
    signInAs("ali@shop.pk");
    routerProvider().go("/pin-unlock");
    ForgotPinSheet* sheet = ForgotPinSheet::open(&window, ForgotPinSheet::Variant::unlock);
    // A QPointer turns null when its object is deleted, so the ASSERT on it guards the uses of the
    // raw pointer that follow.
    QPointer<ForgotPinSheet> alive(sheet);
    test::settle();
    sheet->emailField()->setText("ali+ledger@shop.pk");
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), "Please enter a valid email address");
    ASSERT_TRUE(alive);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->isSending());
    EXPECT_EQ(routerProvider().location(), "/pin-unlock");
    sheet->close();
}

TEST_F(ForgotPinSheetTest, AFailedSendClosesTheSheetWithTheStoresReason)
{
    // No backend is configured: the send fails.
    signInAs("ali@shop.pk");
    routerProvider().go("/pin-unlock");
    QPointer<ForgotPinSheet> sheet(ForgotPinSheet::open(&window, ForgotPinSheet::Variant::unlock));
    test::settle();
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    // The sheet may be hidden or already deleted when the failure arrives; either counts as
    // closed, and the null test has to come first.
    ASSERT_TRUE(test::waitUntil([&] { return !sheet || !sheet->isVisible(); }));
    EXPECT_TRUE(SnackBar::lastText().startsWith("Failed to send recovery OTP: ")) << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(routerProvider().location(), "/pin-unlock");
}

} // namespace
} // namespace tv
