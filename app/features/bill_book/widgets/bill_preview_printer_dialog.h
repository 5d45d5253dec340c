#pragma once
// "Select Receipt Printer": one row per available printer, the current one ticked; a tap answers
// that printer, "Cancel" answers none.
#include "features/bill_book/services/receipt_printer_choice.h"

#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tv {

class BillPreviewPrinterDialog : public AppDialog {
    Q_OBJECT
public:
    BillPreviewPrinterDialog(const QList<ReceiptPrinter>& printers, const std::optional<ReceiptPrinter>& current,
                             QWidget* parent = nullptr);
    // The printer tapped, once the dialog closed with one.
    const std::optional<ReceiptPrinter>& chosen() const { return m_chosen; }

private:
    QWidget* buildRow(const ReceiptPrinter& printer, bool current);

    std::optional<ReceiptPrinter> m_chosen;
};

// The subtitle of a printer's row: "System Default", "Thermal Printer", joined by " · ".
QString receiptPrinterSubtitle(const ReceiptPrinter& printer);

QCoro::Task<std::optional<ReceiptPrinter>> showReceiptPrinterDialog(QWidget* context, QList<ReceiptPrinter> printers,
                                                                    std::optional<ReceiptPrinter> current);

} // namespace tv
