#pragma once
// One bill as the bill preview holds it: read once from the "/bill_preview" route map (fresh from
// the payment screen or the new-bill form, or a stored bill's map), with the figures every output
// of the preview shows, prints, shares and stores. No output computes a figure in another way.
#include "core/utils/money.h"
#include "features/ledger/models/transaction_item.h"
#include "l10n/app_locale.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv {

inline const QString kWalkInCustomer = QStringLiteral("Walk-in / Cash Customer");

// A line that came back: quantity above 0.
struct BillReturnedLine {
    QString productId{};
    QString name{};
    double quantity = 0;
    Money unitPrice{};
    Money amount() const { return unitPrice.times(quantity); }
};

struct BillPreviewInput {
    QString billNo = QStringLiteral("1");
    QDateTime date{};
    // A CustomerModel, a SupplierModel, a map with "name" and "phone"/"phoneNumber", or nothing.
    QVariant party{};
    std::optional<QString> partyName{}, partyPhone{}, customerId{}, supplierId{};
    QString paymentMethod = QStringLiteral("Cash");
    std::optional<QString> bankName{}, bankId{}, referenceNo{};
    // Every routed line, as given (quantity 0 and below included); see BillPreviewState.
    QList<TransactionItem> items{};
    // An amount when discountIsAmount, else a percent of the subtotal.
    double discount = 0;
    bool discountIsAmount = false;
    Money tax{}, otherCharges{};
    // The caller's net total; used only for a stored bill.
    Money total{};
    Money receivedAmount{}, changeAmount{};
    std::optional<Money> paidAmount{}, remainingBalance{};
    QString notes{};
    bool isFromPos = false;
    std::optional<QString> invoiceId{};
    bool isExistingInvoice = false;
    // Given and not empty: these are the returned lines (the negative routed lines are ignored).
    std::optional<QList<BillReturnedLine>> returnedItems{};
    QString invoiceMode = QStringLiteral("normal");
    std::optional<QString> fbrInvoiceNumber{}, fbrStatus{}, fbrQrCode{}, fbrPosId{};
    std::optional<QString> cashierName{}, cashierSlot{};

    // The route's page arguments (as the router made them) read into the fields above.
    static BillPreviewInput fromRoute(const QVariantMap& args);
};

// The preview's working state: what it shows now (an edit on the preview changes the lines).
struct BillPreviewState {
    QList<TransactionItem> currentItems{};   // sold lines: quantity above 0
    QList<BillReturnedLine> returnedItems{};
    QString draftInvoiceId{};                 // fixed when the preview opens
    Money savedGrandTotal{};                  // overrides the computed total when above 0
    bool isSaved = false;
    std::optional<QString> savedInvoiceId{};
    std::optional<QString> savedCashierName{}, savedCashierSlot{};

    // The opening steps: sold and returned lines split, the draft id (the route's invoice id, else
    // a new UUID), and a stored bill marked saved with its own total.
    static BillPreviewState opening(const BillPreviewInput& input);
};

// The figures, in paisa: a percent discount is rounded once, half away from zero.
struct BillPreviewFigures {
    Money subTotal, discountAmt, returnedValue, grandTotal;
    int totalItemsCount = 0;
    double totalUnitsQty = 0;
    static BillPreviewFigures of(const BillPreviewInput& input, const BillPreviewState& state);
};

// "Discount:" for an amount, else "Discount (12%):" with the percent cut to a whole number.
QString billDiscountLabel(const BillPreviewInput& input);
// 3 as "3", 2.5 as "2.50": quantities, rates and line amounts.
QString billShortNumber(double value);
QString billShortNumber(Money value);
// "Bill # INV-1" unless the number already begins with "Bill #" (title) / "Bill" (receipt row),
// the words in the locale's language.
QString billTitleText(const QString& billNo, const AppLocale& locale = {});
QString billRowText(const QString& billNo, const AppLocale& locale = {});

} // namespace tv
