/*
 * Joins the areas' separate tables into one ordered list for the dictionaries. It calls the listed
 * accessors once and keeps their views, not copies of the rows. Order carries meaning: where two
 * areas hold the same key the earlier one wins, so moving a line can change a translation.
 */
#include "screen_texts.h"

#include <array>

namespace tv::l10n {

std::span<const std::span<const ScreenText>> screenTextTables()
{
    // Static because the returned span only points at this array; a plain local would be gone
    // after the return. The first call fills it, and the element count follows from the list.
    static const std::array tables{
        shellTexts(),
        authTexts(),
        partyTexts(),
        ledgerTexts(),
        inventoryTexts(),
        stockDeskTexts(),
        stockNoteTexts(),
        editorTexts(),
        scannerTexts(),
        bulkEntryTexts(),
        voucherTexts(),
        counterTexts(),
        counterScanTexts(),
        counterCartTexts(),
        posDialogTexts(),
        checkoutTexts(),
        newBillTexts(),
        newBillPaneTexts(),
        amountDialogTexts(),
        posSettingsTexts(),
        paymentTexts(),
        paymentBankTexts(),
        paymentPartyTexts(),
        billPreviewTexts(),
        receiptTexts(),
        billBookTexts(),
        billDetailTexts(),
        fbrSettingsTexts(),
        fbrPaymentTexts(),
        printerStudioTexts(),
        labelStudioTexts(),
        recycleBinTexts(),
        backupTexts(),
        homeTexts(),
        qrPaymentsTexts(),
        businessCardTexts(),
        desktopHomeTexts(),
        cashCounterTexts(),
        cashEntryTexts(),
        expenseEntryTexts(),
        calculatorTexts(),
        expenseDetailTexts(),
        walletTexts(),
        cashBookTexts(),
        cashReportTexts(),
        bankTexts(),
        expenseBookTexts(),
        voucherRegisterTexts(),
        voucherEntryTexts(),
        voucherLinesTexts(),
        voucherCardsTexts(),
        cashierRosterTexts(),
        cashierShiftTexts(),
        cashierHubTexts(),
        cashierEditorTexts(),
        cashierSalesReportTexts(),
        cashierTrackingTexts(),
        voucherDetailTexts(),
        voucherReportsTexts(),
    };
    // Later calls return a view of the same array without asking the areas again.
    return tables;
}

} // namespace tv::l10n
