// What a receipt says of a bill of the tax-authority mode, by the authority's answer: whether it
// is the authority's invoice, what it prints in place of the authority's block, and whether the
// shop's own slip QR goes on it.
#include "features/printer/services/receipt_document_data.h"
#include "support/qt_text_printer.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(ReceiptDocumentData, TheAuthoritysAnswerDecidesHowTheBillPrints)
{
    const QString number = QStringLiteral("100482FBR000001");
    struct Case {
        const char* name;
        QString mode;
        std::optional<QString> status;
        bool fiscal;
        bool sandbox;
        bool slipQr;
        QString label; // what an unreported bill prints; unused for a fiscal one
    };
    const Case cases[] = {
        {"accepted by the live service", "fbr", QStringLiteral("accepted"), true, false, false, {}},
        {"accepted by the test service", "fbr", QStringLiteral("sandbox_accepted"), false, true, true,
         QStringLiteral("SANDBOX — not a tax invoice")},
        {"waiting for upload", "fbr", QStringLiteral("pending_upload"), false, false, false, QStringLiteral("FBR: pending upload")},
        {"refused", "fbr", QStringLiteral("rejected"), false, false, false, QStringLiteral("FBR: not accepted")},
        {"posted, its answer lost", "fbr", QStringLiteral("to_check"), false, false, false, QStringLiteral("FBR: to be checked")},
        {"normal bill", "normal", std::nullopt, false, false, true, {}},
        {"normal bill with a stray test answer", "normal", QStringLiteral("sandbox_accepted"), false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptDocumentData d;
        d.invoiceMode = c.mode;
        d.fbrStatus = c.status;
        d.fbrInvoiceNumber = number;
        d.fbrQrCode = QStringLiteral("https://verify.example/?irn=") + number;
        EXPECT_EQ(d.isFiscal(), c.fiscal);
        EXPECT_EQ(d.isSandboxTest(), c.sandbox);
        EXPECT_EQ(d.takesSlipQr(), c.slipQr);
        if (c.mode == QLatin1String("fbr") && !c.fiscal)
            EXPECT_EQ(d.unreportedFbrLabel(), c.label);
    }
}

} // namespace
} // namespace tv
