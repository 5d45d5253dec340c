#pragma once
// The counter's settings of one business: terminal behaviour, tax and rounding preferences, the
// receipt notes and switches, and the quick cash tender notes. One row per business, whose id is
// the business id.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct PosSettingsModel {
    static inline const QString kDefaultFooter = QStringLiteral("Thank you for shopping with us!");
    static inline const QString kDefaultPresetsJson = QStringLiteral("[100, 500, 1000, 5000]");

    QString id{};
    QString businessId{};
    QString defaultTheme = QStringLiteral("modern");
    QString defaultPaperSize = QStringLiteral("80mm");
    bool autoFocusSearch = true;
    QString afterAddFocus = QStringLiteral("search");
    QString afterSaleFocus = QStringLiteral("search");
    bool enableSoundBeep = true;
    bool enableWholesaleToggle = true;
    bool allowNegativeStock = false;
    bool showWeightCalculator = true;
    bool showCashRegister = true;
    double defaultTaxRate = 0;
    bool enableRounding = false;
    std::optional<QString> receiptHeaderNote{};
    std::optional<QString> receiptFooterNote{};
    bool showLogoOnReceipt = true;
    bool showCustomerOnReceipt = true;
    bool showTaxOnReceipt = true;
    bool showDiscountOnReceipt = true;
    bool showBarcodeOnReceipt = true;
    bool showCashierOnReceipt = true;
    bool showUrduNames = true;
    std::optional<QString> quickCashPresetsJson{};
    QDateTime updatedAt{};

    static PosSettingsModel defaults(const QString& businessId);
    // Flags: a boolean as it is, a number true unless 0, anything else the default. Other texts
    // in their text form; the id falls back to the business id; a missing or unreadable
    // updated_at is the time of reading. Never fails.
    static PosSettingsModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // The tender notes as whole numbers above 0; the default notes for anything unreadable.
    QList<int> quickCashPresets() const;

    bool operator==(const PosSettingsModel&) const = default;
};

} // namespace tv
