#include "bill_whatsapp_text.h"

namespace tv {

QString billWhatsAppText(const BillPreviewInput&, const BillPreviewState&, const BillPreviewFigures&, const QString&, const BillCashier&,
                         const BillTextShop&)
{
    return {};
}
QString billWhatsAppDigits(const QString&) { return {}; }
QUrl billWhatsAppAppLink(const QString&, const QString&) { return {}; }
QUrl billWhatsAppWebLink(const QString&, const QString&) { return {}; }

} // namespace tv
