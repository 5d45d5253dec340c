#pragma once
// One stored bill of the bill book with its customer, cashier, lines and totals, and every action
// on it: mark paid or unpaid, edit or return, the bill preview, print, download or share the
// receipt, move it to the recycle bin. Changes go through the invoice store; failures are shown.
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/buttons.h"
#include "features/pos/models/invoice_model.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

class QLabel;
class QScrollArea;
class QWidget;

namespace tv {

class KitButton;
struct BillDetailView;

// Shows the bill as it was handed over; later changes of the store do not reach an open sheet.
class BillDetailSheet : public BottomSheet {
    Q_OBJECT
public:
    BillDetailSheet(QWidget* context, QString currencySymbol, InvoiceModel bill);

    const InvoiceModel& bill() const { return m_bill; }

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void addHeader(const BillDetailView& view);
    void addLines(const BillDetailView& view);
    void addAmounts(const BillDetailView& view);
    void addSignature();
    void addActions(const BillDetailView& view);
    KitButton* addAction(const QString& english, const char* name, ButtonKind kind);
    // An amount row: the translated label at the start, the value at the far edge.
    QWidget* addAmountRow(const QString& english, const QString& value, const char* name, const QString& style = {});

    QPointer<QWidget> m_context;
    QString m_symbol;
    InvoiceModel m_bill;
    QWidget* m_body = nullptr;
    QWidget* m_actions = nullptr;
    QScrollArea* m_scroll = nullptr;
};

// Opens the sheet over the context's window and returns it at once; it deletes itself when closed.
BottomSheet* showInvoiceDetails(QWidget* context, QString currencySymbol, InvoiceModel bill);

} // namespace tv
