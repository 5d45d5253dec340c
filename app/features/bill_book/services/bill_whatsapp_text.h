#pragma once
// The bill as a plain-text WhatsApp receipt in fixed-width columns, and the links that hand it
// to WhatsApp (the app's send link, then the web click-to-chat), percent-encoded.
#include "features/bill_book/services/bill_preview_input.h"
#include "features/bill_book/services/bill_preview_people.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace tv {

struct BillTextShop {
    QString name;    // "Talvoro Store" when blank
    QString address; // left out when empty
    QString phone;
};

// Every line ends with a line break.
QString billWhatsAppText(const BillPreviewInput& input, const BillPreviewState& state, const BillPreviewFigures& figures,
                         const QString& partyName, const BillCashier& cashier, const BillTextShop& shop);

// WhatsAppLinks::phoneDigits: the international digits WhatsApp wants, as the reminders use.
QString billWhatsAppDigits(const QString& partyPhone);
QUrl billWhatsAppAppLink(const QString& digits, const QString& text);
QUrl billWhatsAppWebLink(const QString& digits, const QString& text);

} // namespace tv
