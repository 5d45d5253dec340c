// The login screen's pairing sheet: what it refuses before asking the server, a scanned code
// filling the fields and pairing at once, and where a pairing that succeeded leads.
#include "core/app_context.h"
#include "core/providers/device_permission_notifier.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/pair_device_sheet.h"
#include "support/fake_plugins.h"
#include "ui/core/widgets/kit_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedLayout>

#include <algorithm>

namespace tv {
namespace {

// Holds just the parent window; each test makes its own sheet, because some need one that is open
// and others call its methods directly.
class PairDeviceSheetTest : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(test::waitUntil([&] { return !authProvider().state().isLoading; }));
        window.resize(400, 800);
        window.show();
    }
    // The scanner is static and outlives the sheet, so one set by a test would still answer in the
    // next.
    void TearDown() override
    {
        PairDeviceSheet::setScanner({});
        KitTest::TearDown();
    }
    QWidget window;
};

TEST_F(PairDeviceSheetTest, WhatIsRefusedBeforeAnyRequest)
{
    struct Case {
        const char* name;
        const char* mobile;
        const char* pin;
        const char* message;
    };
    // The first three cases have a good number, so the PIN alone can be at fault; "48a1" has the
    // right length but a letter in it. The last case has a good PIN and a short number.
    const Case cases[] = {
        {"a 3-digit PIN", "03001234567", "482", "Please enter a valid 4-digit pairing PIN."},
        {"no PIN", "03001234567", "", "Please enter a valid 4-digit pairing PIN."},
        {"letters", "03001234567", "48a1", "Please enter a valid 4-digit pairing PIN."},
        {"a short number", "0300", "4821", "Invalid owner mobile number format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairDeviceSheet sheet(&window);
        // The texts are passed as arguments, so the form's fields play no part here. A new sheet
        // in each round means the message cannot be left over from the case before.
        test::run(sheet.submitPairing(QString::fromUtf8(c.mobile), QString::fromUtf8(c.pin)));
        EXPECT_EQ(sheet.message(), QString::fromUtf8(c.message));
        EXPECT_FALSE(sheet.isBusy()) << "back to the form";
        EXPECT_EQ(routerProvider().location(), QString());
    }
}

TEST_F(PairDeviceSheetTest, AScannedCodeFillsTheFormOrIsRefused)
{
    PairDeviceSheet sheet(&window);
    test::run(sheet.useScannedText("not a pairing code"));
    EXPECT_EQ(sheet.message(), "Invalid pairing QR code. Enter Owner Mobile + PIN below.");

    // No scanner has been set yet, so the button can only point to the form.
    sheet.scanButton()->click();
    test::settle();
    EXPECT_EQ(sheet.message(), "No camera scanner is available on this PC. Enter Owner Mobile + PIN below.");

    PairDeviceSheet::setScanner([](QWidget*, QString, QString) -> QCoro::Task<QString> { co_return QStringLiteral("0300|4821"); });
    sheet.scanButton()->click();
    test::settle();
    EXPECT_EQ(sheet.message(), "Invalid pairing QR code. Enter Owner Mobile + PIN below.") << "four digits are no owner number";

    // A real code pairs at once; offline, the pairing itself says why it failed.
    PairDeviceSheet::setScanner([](QWidget*, QString, QString) -> QCoro::Task<QString> { co_return QStringLiteral("03001234567|4821"); });
    sheet.scanButton()->click();
    // The message of the previous scan is still there when the click returns, so not being busy is
    // no proof that this pairing has run. The wait also needs that message to be gone.
    ASSERT_TRUE(test::waitUntil([&] { return !sheet.isBusy() && !sheet.message().startsWith("Invalid pairing QR"); }));
    EXPECT_EQ(sheet.mobileField()->text(), "03001234567");
    EXPECT_EQ(sheet.pinField()->text(), "4821");
    EXPECT_TRUE(sheet.message().startsWith("Connection failed")) << sheet.message().toStdString();
}

// A code that names the shop server pairs there; an older code pairs at the address typed, or at
// this PC's own server when none is; a code naming plain HTTP on the network pairs nowhere; a
// server's certificate comes with its code, or as typed.
TEST_F(PairDeviceSheetTest, ACodeThatNamesTheShopServerPairsThere)
{
    PairDeviceSheet sheet(&window);
    QStringList asked;
    // Replaces the real pairing with one that notes its five arguments, joined by bars, and
    // refuses. Since it never succeeds, the sheet stays and its fields carry over to the next
    // step.
    sheet.setPairing([&asked](QString mobile, QString pin, QString url, QString key, QString certificate) -> QCoro::Task<QVariantMap> {
        asked << QStringList{mobile, pin, url, key, certificate}.join('|');
        co_return QVariantMap{{"success", false}, {"message", "not this time"}};
    });
    // Plain HTTP is accepted here because the address is this PC itself. Address and key from the
    // code end up in the fields.
    const QString named = DeviceSessionService::buildPairingQrData("03001234567", "4821", "cashier", "Raza Store", "http://127.0.0.1:54321", "pk-shop");
    test::run(sheet.useScannedText(named));
    EXPECT_EQ(sheet.serverField()->text(), "http://127.0.0.1:54321");
    EXPECT_EQ(sheet.serverKeyField()->text(), "pk-shop");

    // The next code names no server, so the address and key typed here must reach the pairing
    // unchanged.
    sheet.serverField()->setText("https://192.168.1.10:54321");
    sheet.serverKeyField()->setText("pk-typed");
    test::run(sheet.useScannedText(DeviceSessionService::buildPairingQrData("03001234567", "4822", "cashier", "Raza Store")));

    // With the fields empty and a code of number and PIN alone, the last three arguments are
    // empty: "03001234567|4823|||".
    sheet.serverField()->setText({});
    sheet.serverKeyField()->setText({});
    test::run(sheet.useScannedText("03001234567|4823"));

    // 4 and 60 make 64 characters, and the fingerprint travels inside the code to its own field.
    const QString fp = "09fc" + QString(60, u'a');
    test::run(sheet.useScannedText(DeviceSessionService::buildPairingQrData("03001234567", "4825", "cashier", {}, "https://192.168.1.10:54321", "pk", fp)));
    EXPECT_EQ(sheet.serverCertificateField()->text(), fp);
    // Typed with a blank and in capitals, and expected that way in the list below: the sheet hands
    // the text on and does not tidy it. Address and key are those the scan before left in the
    // fields.
    sheet.serverCertificateField()->setText("09FC " + QString(60, u'A'));
    test::run(sheet.submitPairing("03001234567", "4826"));

    // Plain HTTP again, but to another machine on the network: the code is refused as invalid.
    test::run(sheet.useScannedText(DeviceSessionService::buildPairingQrData("03001234567", "4824", "cashier", {}, "http://192.168.1.10:54321", "pk")));
    EXPECT_EQ(sheet.message(), "Invalid pairing QR code. Enter Owner Mobile + PIN below.");
    // Five entries for six codes and submissions. PIN 4824 is absent, which shows that the HTTP
    // code was turned away before the pairing was called.
    EXPECT_EQ(asked, (QStringList{"03001234567|4821|http://127.0.0.1:54321|pk-shop|", "03001234567|4822|https://192.168.1.10:54321|pk-typed|",
                                  "03001234567|4823|||", "03001234567|4825|https://192.168.1.10:54321|pk|" + fp,
                                  "03001234567|4826|https://192.168.1.10:54321|pk|09FC " + QString(60, u'A')}));
}

// A pairing that succeeded signs the device in as the owner's follower with the PIN step passed,
// and opens the counter for a cashier, the dashboard for everyone else; no role is a staff device.
TEST_F(PairDeviceSheetTest, APairingThatSucceededSignsInAndOpensTheLevelsScreen)
{
    struct Case {
        const char* name;
        std::optional<QString> role;
        bool cashierCached; // this device's permission state says cashier (level 5)
        const char* snack;
        const char* route;
    };
    // The bar shows the role in capitals, and "Cashier" opens the counter although it is not
    // written in small letters. The last case separates the two results: the answer names no role,
    // so the bar says STAFF, while the stored level 5 still opens the counter.
    const Case cases[] = {
        {"a cashier", QStringLiteral("Cashier"), false, "Paired as CASHIER!", "/pos"},
        {"a manager", QStringLiteral("manager"), false, "Paired as MANAGER!", "/dashboard"},
        {"no role: a staff device", std::nullopt, false, "Paired as STAFF!", "/dashboard"},
        {"no role, but a level-5 device", std::nullopt, true, "Paired as STAFF!", "/pos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts signed out and on "/login", because the wait further down ends when
        // the route leaves that page.
        authProvider().setState(AuthState{});
        routerProvider().go("/login");
        SnackBar::clearLast();
        auto& prefs = AppContext::current().preferences();
        // The stored role is written or removed in each round, so that no case depends on what an
        // earlier one left.
        if (c.cashierCached) {
            test::fakeSecureStorage().values.insert("is_sub_device", "true");
            prefs.setValue("cached_is_sub_device", true);
            prefs.setValue("cached_device_role", "cashier");
            prefs.setValue("cached_device_perm", 5);
        } else {
            test::fakeSecureStorage().values.remove("is_sub_device");
            prefs.remove("cached_is_sub_device");
            prefs.remove("cached_device_role");
            prefs.remove("cached_device_perm");
        }
        // Comes after the values above are in place, in both branches; called earlier it would
        // load the state of the round before.
        test::run(DeviceSessionService::preloadCachedRole());

        // Held by a QPointer because a pairing that succeeds closes the sheet and deletes it; the
        // last check of the round reads it after that.
        QPointer<PairDeviceSheet> sheet = PairDeviceSheet::open(&window);
        QStringList asked;
        QVariantMap answer{{"success", true},
                           {"profile", QVariantMap{{"id", "owner-1"}, {"full_name", "Ali Raza"}, {"mobile_number", "03001234567"}}}};
        // Without a role the key is missing from the answer altogether, which is a different thing
        // from an empty role.
        if (c.role)
            answer.insert("role", *c.role);
        sheet->setPairing([&asked, answer](QString mobile, QString pin, QString, QString, QString) -> QCoro::Task<QVariantMap> {
            asked << mobile + "|" + pin;
            co_return answer;
        });
        // The blanks around number and PIN must be gone when the pairing is called, as the
        // recorded "03001234567|4821" shows.
        sheet->mobileField()->setText(" 03001234567 ");
        sheet->pinField()->setText("4821 ");
        sheet->pairButton()->click();
        // The user, the flags and the bar are checked as soon as the route has changed, so they
        // must be in place by then. The closing of the sheet gets a further settle() below.
        ASSERT_TRUE(test::waitUntil([&] { return routerProvider().location() != "/login"; }));
        EXPECT_EQ(asked, QStringList{"03001234567|4821"});

        const AuthState& signedIn = authProvider().state();
        EXPECT_TRUE(signedIn.isAuthenticated);
        EXPECT_TRUE(signedIn.isPinVerified) << "a follower is not asked for the owner's app PIN";
        EXPECT_TRUE(signedIn.isDeviceVerified);
        ASSERT_TRUE(signedIn.currentUser);
        EXPECT_EQ(signedIn.currentUser->fullName, "Ali Raza");
        EXPECT_EQ(SnackBar::lastText(), QString::fromUtf8(c.snack));
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
        EXPECT_EQ(routerProvider().location(), QString::fromUtf8(c.route));
        test::settle();
        EXPECT_FALSE(sheet) << "the sheet closed";
    }
    // The last case stored this value, so it is taken out again here.
    test::fakeSecureStorage().values.remove("is_sub_device");
}

TEST_F(PairDeviceSheetTest, TextsStartOnTheReadingSideAndTheBusyLinesStayTogether)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        // Set before the sheet is built, so that texts aligned in its constructor already follow
        // the new direction.
        qApp->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        PairDeviceSheet sheet(&window);
        sheet.show();
        test::settle();
        auto* title = sheet.findChild<QLabel*>("sheetTitle");
        ASSERT_TRUE(title);
        // The flag for absolute alignment is part of the comparison because Qt swaps left and
        // right in a right-to-left layout when it is absent. Here the title must name its real
        // side: right for right-to-left, left otherwise.
        EXPECT_EQ(title->alignment() & (Qt::AlignAbsolute | Qt::AlignHorizontal_Mask),
                  Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));

        // Shows the busy page without a pairing. The events run afterwards give its children their
        // positions before these are read.
        sheet.findChild<QStackedLayout*>()->setCurrentIndex(1);
        test::settle();
        QList<int> tops;
        // Direct children alone are collected, so widgets nested inside them cannot change the
        // count of three.
        for (QWidget* w : sheet.findChild<QStackedLayout*>()->currentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            tops.append(w->geometry().top());
        ASSERT_EQ(tops.size(), 3) << "spinner, title and line";
        std::sort(tops.begin(), tops.end());
        // Compares the highest and the lowest top edge: a layout that shared out the spare height
        // between the three would push them much further apart.
        EXPECT_LT(tops.last() - tops.first(), 120) << "not spread over the form's height";
    }
    // The direction belongs to the whole application and would otherwise stay right-to-left for
    // the tests that follow.
    qApp->setLayoutDirection(Qt::LeftToRight);
}

} // namespace
} // namespace tv
