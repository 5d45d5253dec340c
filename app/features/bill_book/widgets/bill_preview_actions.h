#pragma once
// What the preview's actions do beyond the screen: the bill's PDF written to the file the user
// picks (or handed to the share sheet), the WhatsApp hand-off, and the bill the edit-and-return
// sheet works on, with its answer taken back into the preview.
#include "features/bill_book/services/bill_preview_input.h"
#include "features/bill_book/services/bill_preview_people.h"
#include "features/pos/models/invoice_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct BillFileOutcome {
    enum class Kind { saved, cancelled, failed };
    Kind kind = Kind::failed;
    // The file written, or why nothing was.
    QString detail{};
};

// The save dialog with the file name suggested, then the bytes written; without a save dialog on
// this device, the file handed to the share sheet. Saved only once the bytes are on disk (or
// the share sheet took the file).
QCoro::Task<BillFileOutcome> saveBillPdf(QByteArray pdf, QString fileName);

enum class BillTextRoute { whatsAppApp, whatsAppWeb, shareSheet, none };
// The WhatsApp app's link, else WhatsApp's web link, else the share sheet; each step that fails
// or opens nothing falls through to the next.
QCoro::Task<BillTextRoute> handBillTextToWhatsApp(QString text, QString digits);

// The loaded bill with that id or that number.
std::optional<InvoiceModel> findPreviewedBill(const QList<InvoiceModel>& bills, const QString& id, const QString& billNo);
// The bill as the preview shows it, for a stored bill that is not loaded.
InvoiceModel billAsShown(const BillPreviewInput& input, const BillPreviewState& state, const BillPreviewFigures& figures,
                         const QString& id, const BillCashier& cashier);
// The edit-and-return sheet's answer: the kept lines sold, the returned lines back, the new total.
void applyBillEdit(BillPreviewState& state, const QList<QJsonObject>& kept, const QList<QJsonObject>& returned, Money newTotal);

} // namespace tv
