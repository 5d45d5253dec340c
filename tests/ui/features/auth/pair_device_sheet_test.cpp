// The login screen's pairing sheet: what it refuses before asking the server, and a scanned
// code filling the fields and pairing at once.
#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/pair_device_sheet.h"
#include "ui/core/widgets/kit_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedLayout>

#include <algorithm>

namespace tv {
namespace {

class PairDeviceSheetTest : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ASSERT_TRUE(test::waitUntil([&] { return !authProvider().state().isLoading; }));
        window.resize(400, 800);
        window.show();
    }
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
    const Case cases[] = {
        {"a 3-digit PIN", "03001234567", "482", "Please enter a valid 4-digit pairing PIN."},
        {"no PIN", "03001234567", "", "Please enter a valid 4-digit pairing PIN."},
        {"letters", "03001234567", "48a1", "Please enter a valid 4-digit pairing PIN."},
        {"a short number", "0300", "4821", "Invalid owner mobile number format."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairDeviceSheet sheet(&window);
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
    ASSERT_TRUE(test::waitUntil([&] { return !sheet.isBusy() && !sheet.message().startsWith("Invalid pairing QR"); }));
    EXPECT_EQ(sheet.mobileField()->text(), "03001234567");
    EXPECT_EQ(sheet.pinField()->text(), "4821");
    EXPECT_TRUE(sheet.message().startsWith("Connection failed")) << sheet.message().toStdString();
}

TEST_F(PairDeviceSheetTest, TextsStartOnTheReadingSideAndTheBusyLinesStayTogether)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        qApp->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        PairDeviceSheet sheet(&window);
        sheet.show();
        test::settle();
        auto* title = sheet.findChild<QLabel*>("sheetTitle");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->alignment() & (Qt::AlignAbsolute | Qt::AlignHorizontal_Mask),
                  Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));

        sheet.findChild<QStackedLayout*>()->setCurrentIndex(1);
        test::settle();
        QList<int> tops;
        for (QWidget* w : sheet.findChild<QStackedLayout*>()->currentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            tops.append(w->geometry().top());
        ASSERT_EQ(tops.size(), 3) << "spinner, title and line";
        std::sort(tops.begin(), tops.end());
        EXPECT_LT(tops.last() - tops.first(), 120) << "not spread over the form's height";
    }
    qApp->setLayoutDirection(Qt::LeftToRight);
}

} // namespace
} // namespace tv
