#pragma once
// What the detail sheet of a stored bill shows, worked out from the bill and the loaded customers:
// the customer it names, the rows of its lines and totals and which actions apply. Amounts in
// the bill book's currency; labels in English, for the sheet to translate.
#include "features/customers/models/customer_model.h"
#include "features/pos/models/invoice_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

// The bill's customer from the loaded list, else a stand-in named after the bill's party (or the
// walk-in customer) with the bill's phone: its own name and phone win over the bill's.
CustomerModel billDetailCustomer(const InvoiceModel& bill, const QList<CustomerModel>& customers);

// The signature picture's bytes: the Base64 the bill's signature text holds (a data address's
// prefix allowed); none when there is none or it does not decode.
std::optional<QByteArray> billSignatureBytes(const InvoiceModel& bill);

struct BillDetailLine {
    QString left;  // "Tea × 2 @ 150", the quantity of a returned line without its sign
    QString right; // "Rs 300", "-Rs 300" on a returned line
    bool returned = false;
};

// One labelled amount of the totals block.
struct BillDetailAmount {
    QString label; // English: "Sub Total", "Discount", ...
    QString value;
};

struct BillDetailView {
    CustomerModel customer{};
    bool paid = false;
    QString statusText{};         // the status in capitals
    QString cashier{};            // "Bilal (Morning)", empty when the bill names no cashier
    QString fbrReporter{};        // the counter that reported the bill to FBR; empty while it waits
    int itemsCount = 0;
    QString unitsText{};          // the sold quantity in the short number form
    QList<BillDetailLine> lines{};
    // Sub Total, then Discount / Tax / Other Charges when above 0; empty when none of the three is.
    QList<BillDetailAmount> totals{};
    QString netAmount{};
    std::optional<QString> receivedMethod{}; // with received, when above 0
    QString received{};
    std::optional<QString> change{};
    bool offersWhatsApp = false; // the customer has a phone

    static BillDetailView of(const InvoiceModel& bill, const QList<CustomerModel>& customers, const QString& currencySymbol);
};

} // namespace tv
