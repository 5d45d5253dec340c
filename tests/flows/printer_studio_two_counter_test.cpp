// One receipt for the whole shop: what the printer studio settles on counter A is the profile
// counter B prints with, once the mirror tells it of the change.
#include "core/offline/sync_engine.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "features/printer_studio/screens/printer_studio_screen.h"
#include "features/printer_studio/widgets/studio_margins_tab.h"
#include "support/pdf_tools.h"
#include "support/two_counter_test.h"

#include <QtCore/QBuffer>
#include <QtPdf/QPdfDocument>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Sends a run of studio edits through counter A's store and the backend to counter B, then renders
// a receipt from B's copy and measures the PDF. Loads, edits and pulls act on whichever counter is
// current, so the makeCurrent() calls must keep their places.
class PrinterStudioTwoCounterTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("studio", "Bismillah Kiryana");
    }
};

TEST_F(PrinterStudioTwoCounterTest, WhatTheStudioSettlesOnOneCounterIsPrintedOnTheOther)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openCounterB();
    test::run(printerStudioProvider().loadSettings(true));
    // Pins the starting width on B, so the 58 awaited later can only have come from A.
    ASSERT_EQ(printerStudioProvider().state().paperWidthMm, 80);

    counterA->makeCurrent();
    test::run(printerStudioProvider().loadSettings(true));
    {
        PrinterStudioScreen screen;
        screen.show();
        test::settle();
        auto* margins = screen.findChild<StudioMarginsTab*>();
        ASSERT_TRUE(margins);
        // A drag of the paper width from 80 down to 58 mm, one step at a time.
        for (int width = 79; width >= 58; --width) {
            PrinterStudioSettingsModel next = printerStudioProvider().state();
            next.paperWidthMm = width;
            // The printable width may not exceed the paper. One that starts above 58 is cut as the
            // paper passes it and ends at 58, while a smaller one would stay as it is.
            next.printableWidthMm = std::min(next.printableWidthMm, double(width));
            next.activePresetId = QStringLiteral("custom");
            emit margins->edited(next);
        }
        // Taken from the store after the drag, so it already carries width 58; a copy from before
        // the loop would put the old paper back along with the note.
        PrinterStudioSettingsModel noted = printerStudioProvider().state();
        noted.footerNote = QStringLiteral("Shukriya! Phir tashreef laiye");
        emit margins->edited(noted);
    }
    // Leaving the studio stores what was still settling.
    ASSERT_TRUE(test::waitUntil([] { return !printerStudioProvider().hasPendingWrite(); }));
    // Has to follow the wait for the pending write, or the flush could run before the last edit is
    // stored and B would pull older settings.
    test::run(RetailCloudMirror::instance().flushUnsent());
    test::run(SyncEngine::instance().pushPendingChanges());

    counterB->makeCurrent();
    test::run(RetailCloudMirror::instance().pullDomain(business, PrinterStudioNotifier::kDomain, true, true));
    ASSERT_TRUE(test::waitUntil([] { return printerStudioProvider().state().paperWidthMm == 58; }))
        << "counter B still prints on the old paper";
    const PrinterStudioSettingsModel onB = printerStudioProvider().state();
    EXPECT_EQ(onB.businessId, business);
    EXPECT_EQ(onB.printableWidthMm, 58);
    EXPECT_EQ(onB.footerNote, "Shukriya! Phir tashreef laiye");

    ReceiptDocumentData bill;
    bill.billNo = QStringLiteral("INV-B-0001");
    bill.storeName = QStringLiteral("Bismillah Kiryana");
    bill.items = {ReceiptLineItem{QStringLiteral("Tapal Danedar 950g"), 1, Money::fromRupees(1450)}};
    bill.subtotal = bill.netTotal = Money::fromRupees(1450);
    const QByteArray pdf = generateUniversalReceiptPdf(bill, onB);
    // QBuffer wants a non-const pointer, but the read-only open leaves the bytes alone. The
    // document reads through the buffer, so pdf and buffer are declared before doc and outlive it.
    QBuffer buffer(const_cast<QByteArray*>(&pdf));
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    ASSERT_EQ(doc.status(), QPdfDocument::Status::Ready);
    // PDF sizes are in points, 72 to the inch of 25.4 mm: 58 mm is about 164.4 points, where 80 mm
    // would be about 226.8.
    EXPECT_NEAR(doc.pagePointSize(0).width(), 58 * 72.0 / 25.4, 0.5) << "B's receipt comes out on A's paper";
    // The note is checked only when text could be extracted; the width check above holds either
    // way.
    if (const auto text = test::foldedPdfText(pdf)) {
        EXPECT_TRUE(text->contains("Shukriya! Phir tashreef laiye"));
    }
}

} // namespace
} // namespace tv
