#pragma once
// The bill the printer studio previews and test-prints: the shop's own header over the profile's
// sample catalogue, with a discount, tax and change worked out as on a real cash sale.
#include "core/models/cashier_allocation_model.h"
#include "features/business/models/business.h"
#include "features/printer/services/receipt_document_data.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>

#include <optional>

namespace tv {

struct PrinterStudioSettingsModel;

// Who the sample is printed for, read when the sample is made (not watched).
struct StudioSampleShop {
    std::optional<Business> business{};
    // The signed-in owner's address; none when nobody is signed in.
    std::optional<QString> userAddress{};
    std::optional<CashierAllocationModel> allocation{};
    QDateTime now{};
    // The language the sample's own words print in.
    AppLocale language{};

    // The active business, the signed-in user and this counter's cashier, now, in the interface language.
    static StudioSampleShop current();
};

// Placeholders of a sample printed for nobody in particular.
inline const QString kSampleStoreName = QStringLiteral("Talvoro Store");
inline const QString kSampleStoreAddress = QStringLiteral("Main Market Road");
inline const QString kSampleStorePhone = QStringLiteral("042-35761234");
inline const QString kSamplePartyName = QStringLiteral("Walk-in / Calibration Test");
inline const QString kSamplePartyPhone = QStringLiteral("0300-1234567");
inline const QString kSampleCashierName = QStringLiteral("Ahmed (Counter 1)");
inline const QString kSampleCashierSlot = QStringLiteral("Morning Shift (08:00 AM - 04:00 PM)");

ReceiptDocumentData buildStudioSampleReceipt(const PrinterStudioSettingsModel& profile, const StudioSampleShop& shop,
                                             std::optional<QByteArray> logo);

// Changes whenever what the exact preview of the sample would show changes (the profile, the
// shop, the logo, the lines); the sample's time is not part of it.
QString studioPreviewKey(const PrinterStudioSettingsModel& profile, const ReceiptDocumentData& sample);

} // namespace tv
