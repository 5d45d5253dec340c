#pragma once
// An edit of a saved bill with returns and exchanges, as the return sheet holds it while the
// cashier works: its items with the units that stay and the units that come back, the figures
// they make, and the lines the invoice store is handed.
//
// A sold line of a stored bill holds the units that stayed after its earlier returns (the store
// writes the kept quantity there), and each earlier return is a line of its own with a negative
// quantity. The edit opens on that reading: the units on the line are the active ones and the
// earlier return is shown beside them, already done. Only what is returned in this edit is
// handed over as returned, so saving a bill again never books an earlier return's stock or
// refund a second time.
#include "sale_input.h"

#include "features/pos/models/invoice_model.h"

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct EditBillItemState {
    // The bill line it came from; none for a product added in this edit.
    std::optional<QString> id{};
    std::optional<QString> productId{};
    QString name{};
    // The units on the line when the edit opened (or as added).
    double originalQty = 0;
    double activeQty = 0;
    double returnQty = 0;
    // Units of this line returned by earlier edits; their stock and refund are already booked.
    double returnedBefore = 0;
    Money unitPrice{};
};

class BillReturnEdit {
public:
    explicit BillReturnEdit(InvoiceModel bill);

    const InvoiceModel& bill() const { return m_bill; }
    const QList<EditBillItemState>& items() const { return m_items; }

    // The steppers. Each moves one unit, or the remainder below one unit of a weighed line, so
    // neither quantity ever falls below 0; a step that cannot act changes nothing.
    void lowerActive(int index);
    void raiseActive(int index);
    void lowerReturn(int index);
    void raiseReturn(int index);
    // An exchange: the product joins the bill as an item of its own.
    void addItem(const QString& productId, const QString& name, double quantity, Money unitPrice);

    // The stored sold lines at their quantity; added products do not count.
    Money originalSubtotal() const;
    Money newSubtotal() const;
    Money totalReturnedValue() const;
    // The new subtotal with the bill's own discount, tax and other charges; not below 0.
    Money newGrandTotal() const;
    // What the bill was worth less what it is worth now; not below 0.
    Money refundDue() const;

    // Every item with units that stay, in item order.
    QList<KeptLine> keptLines() const;
    // Every item with units returned in this edit, in item order.
    QList<ReturnedLine> returnedLines() const;

    // The maps the sheet's caller receives: "id" (null for an added product), "productId",
    // "name", "quantity", "unitPrice".
    static QJsonObject toJson(const KeptLine& line);
    static QJsonObject toJson(const ReturnedLine& line);

private:
    InvoiceModel m_bill;
    QList<EditBillItemState> m_items;
};

} // namespace tv
