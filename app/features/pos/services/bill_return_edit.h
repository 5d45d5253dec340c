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
    // Units the stored line sold, which is as many as can come back; 0 for an added product,
    // whose units are taken off by lowering them, never returned to stock.
    double soldQty = 0;
    Money unitPrice{};
};

// What an edit of a saved bill comes to. The sheet shows these figures and the invoice store
// books them: both work them out here, so what is shown is what is booked.
struct BillReturnFigures {
    // The bill's discount and tax that stay with the kept goods: each in the share the kept lines
    // hold of the lines sold (never more than the whole), so goods that come back take their part
    // of the discount with them.
    Money newDiscount{};
    Money newTax{};
    // The kept lines with the discount and tax they keep and the bill's other charges; not below 0.
    Money newTotal{};
    // What the bill was worth less what it is worth now; not below 0.
    Money refund{};
    // The part of the refund paid back in cash: never more than the customer paid beyond the
    // new total, so a credit or partly paid bill never pays out money it never received.
    Money cashBack{};
    // The rest of the refund, taken off what the customer owes; 0 on a bill without customer.
    Money balanceCredit{};
    // What the bill rose by when the goods put on cost more than those that came back; not below 0.
    Money extra{};
    // The part of the extra paid now: on a bill without a customer the cashier takes all of it
    // the way the bill was paid; a customer owes it on his bill.
    Money collected{};
    // The bill's paid amount once the cash is back or the extra is taken.
    Money paidAfter{};
    // A bill that rose is paid, part paid or unpaid by what is paid of its new total; none when
    // the edit leaves the status to the caller.
    std::optional<InvoiceStatus> status{};
};

// Units of a product that leave the stock with an edit: put on the bill beyond what it sold (an
// exchange, or more of a line), counted in the product's sale units.
struct UnitsLeaving {
    QString productId{};
    double saleUnits = 0;
};

class BillReturnEdit {
public:
    // The figures of a stored bill (with its lines) edited down or up to the kept lines.
    static BillReturnFigures figuresOf(const InvoiceModel& bill, const QList<KeptLine>& kept);
    // Why the store must not book this edit of the stored bill, or none: the discount and tax
    // change, more units come back than were sold, sold units vanish without coming back, a kept
    // line changes its price, or the refund or the total disagrees with figuresOf. An English key.
    static std::optional<QString> refusalOf(const InvoiceModel& bill, const QList<KeptLine>& kept, const QList<ReturnedLine>& returned,
                                            Money discount, Money taxAmount, Money refund, Money total);
    // Per product, in the order met, the units the edit puts on the bill beyond those it sold and
    // did not take back.
    static QList<UnitsLeaving> unitsLeaving(const InvoiceModel& bill, const QList<KeptLine>& kept, const QList<ReturnedLine>& returned);

    explicit BillReturnEdit(InvoiceModel bill);

    const InvoiceModel& bill() const { return m_bill; }
    const QList<EditBillItemState>& items() const { return m_items; }

    // The steppers. Each moves one unit, or the remainder below one unit of a weighed line, so
    // neither quantity ever falls below 0; a step that cannot act changes nothing. No more units
    // come back than the line sold: units put on beyond them are simply taken off again.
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
    // The edit's figures as the store books them.
    BillReturnFigures figures() const;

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
