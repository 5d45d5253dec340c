/*
 * Declares the functions that hand out the areas' tables, so that screen_texts.cpp can list them
 * without seeing the arrays, which stay private to their own source files. They share one shape:
 * no arguments, and a read-only span returned by value. A definition must repeat its name and
 * namespace exactly, because a mismatch still compiles here and only shows as a link error where
 * the function is called.
 */
#pragma once
// The areas' tables of screen texts. An area adds its table here and in screen_texts.cpp.
#include "screen_text.h"

namespace tv::l10n {

// Stands first in screenTextTables(), so its wording wins over a later area that holds the same
// key.
std::span<const ScreenText> shellTexts();
std::span<const ScreenText> authTexts();
std::span<const ScreenText> partyTexts();
std::span<const ScreenText> ledgerTexts();
std::span<const ScreenText> inventoryTexts();
std::span<const ScreenText> stockDeskTexts();
std::span<const ScreenText> stockNoteTexts();
std::span<const ScreenText> editorTexts();
// Defined in scanner_texts.cpp; as in the other areas, the span points at constant data and needs
// no release.
std::span<const ScreenText> scannerTexts();
std::span<const ScreenText> bulkEntryTexts();
std::span<const ScreenText> voucherTexts();
std::span<const ScreenText> counterTexts();
std::span<const ScreenText> counterScanTexts();
std::span<const ScreenText> counterCartTexts();
std::span<const ScreenText> posDialogTexts();
std::span<const ScreenText> checkoutTexts();
std::span<const ScreenText> newBillTexts();
std::span<const ScreenText> newBillPaneTexts();
std::span<const ScreenText> amountDialogTexts();
std::span<const ScreenText> posSettingsTexts();
std::span<const ScreenText> paymentTexts();
std::span<const ScreenText> paymentBankTexts();
std::span<const ScreenText> paymentPartyTexts();
std::span<const ScreenText> billPreviewTexts();
std::span<const ScreenText> receiptTexts();
std::span<const ScreenText> billBookTexts();
std::span<const ScreenText> billDetailTexts();
std::span<const ScreenText> fbrSettingsTexts();
std::span<const ScreenText> fbrPaymentTexts();
std::span<const ScreenText> printerStudioTexts();
std::span<const ScreenText> labelStudioTexts();
// Leans on earlier areas for shared words such as "Close" and "Cancel", so removing those rows
// there would also touch the recycle bin.
std::span<const ScreenText> recycleBinTexts();
std::span<const ScreenText> backupTexts();
std::span<const ScreenText> homeTexts();
std::span<const ScreenText> qrPaymentsTexts();
std::span<const ScreenText> businessCardTexts();
std::span<const ScreenText> desktopHomeTexts();
std::span<const ScreenText> cashCounterTexts();
std::span<const ScreenText> cashEntryTexts();
std::span<const ScreenText> expenseEntryTexts();
std::span<const ScreenText> calculatorTexts();
std::span<const ScreenText> expenseDetailTexts();
std::span<const ScreenText> walletTexts();
std::span<const ScreenText> cashBookTexts();
std::span<const ScreenText> cashReportTexts();
std::span<const ScreenText> bankTexts();
std::span<const ScreenText> expenseBookTexts();
std::span<const ScreenText> voucherRegisterTexts();
std::span<const ScreenText> voucherEntryTexts();
std::span<const ScreenText> voucherLinesTexts();
std::span<const ScreenText> voucherCardsTexts();
std::span<const ScreenText> cashierRosterTexts();
std::span<const ScreenText> cashierShiftTexts();
std::span<const ScreenText> cashierHubTexts();
std::span<const ScreenText> cashierEditorTexts();
std::span<const ScreenText> cashierSalesReportTexts();
std::span<const ScreenText> cashierTrackingTexts();
std::span<const ScreenText> staffStoreTexts();
std::span<const ScreenText> staffDialogTexts();
std::span<const ScreenText> staffBookTexts();
std::span<const ScreenText> staffDetailTexts();
std::span<const ScreenText> salarySlipTexts();
std::span<const ScreenText> staffPaymentTexts();
std::span<const ScreenText> installmentStoreTexts();
std::span<const ScreenText> installmentsScreenTexts();
std::span<const ScreenText> installmentSheetTexts();
std::span<const ScreenText> reminderTexts();
std::span<const ScreenText> voucherDetailTexts();
// Comes last in screenTextTables(), so a key it shares with an earlier area gives way to that one.
// The order of the declarations in this header has no such effect; only the order in that list
// counts.
std::span<const ScreenText> voucherReportsTexts();

} // namespace tv::l10n
