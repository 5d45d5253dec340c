#pragma once
// The sheet a scanned receipt slip or bill number opens: its verdict (genuine of this shop or of
// another, altered, or just a bill number), the bill of the local bill book or what the slip
// itself says, and, for this shop's own bill, reprinting it and returning or editing it (from a
// bare number or barcode, once the cashier confirms the bill named).
#include "core/widgets/bottom_sheet.h"
#include "features/pos/services/scanned_slip_verdict.h"

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace tv {

class KitButton;

class ScannedSlipActionSheet : public BottomSheet {
    Q_OBJECT
public:
    ScannedSlipActionSheet(QWidget* parent, QString activeBusinessId, QString currencySymbol, std::optional<InvoiceModel> bill,
                           std::function<void()> onOpen, std::function<void()> onReturn,
                           std::optional<ReceiptQrParseResult> token, QString scanned);

    const ScannedSlipVerdict& verdict() const { return m_verdict; }

private:
    void addRow(const QString& label, const QString& value, const char* name, bool bold = false, std::optional<QColor> colour = {});
    void addReturnButton(const std::function<void()>& onReturn);
    // A bill found without a signed slip: named in full, and offered for a return or edit only
    // once the cashier confirms it.
    void addConfirmStep(const InvoiceModel& bill, const QString& currencySymbol, const std::function<void()>& onReturn);
    // Closes the sheet, then runs the action.
    void closeThen(const std::function<void()>& action);

    ScannedSlipVerdict m_verdict;
    QWidget* m_rows = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

// Opens the sheet over the context's window and returns it at once; it deletes itself when
// closed. The actions are offered only for this shop's own bill (see ScannedSlipVerdict).
ScannedSlipActionSheet* showScannedSlipActionSheet(QWidget* context, QString activeBusinessId, QString currencySymbol,
                                                   std::optional<InvoiceModel> bill, std::function<void()> onOpen,
                                                   std::function<void()> onReturn, std::optional<ReceiptQrParseResult> token,
                                                   QString scanned);

} // namespace tv
