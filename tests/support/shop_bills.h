#pragma once
// The shop's books with bills made, edited and deleted through the invoice store as the counter
// and the return sheet do it.
#include "features/pos/services/bill_return_edit.h"
#include "features/pos/state/invoice_notifier.h"
#include "support/shop_books.h"

namespace tv::test {

class ShopBillsTest : public ShopBooksTest {
protected:
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        ASSERT_TRUE(waitUntil([] { return invoicesProvider().state().loaded(); }));
        // The recycle bin's copy of a deleted bill is not what these tests look at.
        invoicesProvider().setRecycleBin([](RecycleBinNotifier::NewItem, const QString&) { return LocalUnitOfWork{}; });
    }

    static SaleLine line(const QString& product, double quantity, qint64 rupees)
    {
        SaleLine l;
        l.productId = product;
        l.quantity = quantity;
        l.unitPrice = rs(rupees);
        return l;
    }
    // A sale of the lines: on credit to the customer (unpaid), else paid in cash. The bill's id.
    QString sell(QList<SaleLine> lines, std::optional<QString> customer = {})
    {
        NewSale s;
        s.items = lines;
        for (const SaleLine& l : lines)
            s.subtotal += l.lineTotal();
        s.totalAmount = s.subtotal;
        s.customerId = customer;
        if (customer) {
            s.paymentMethod = QStringLiteral("Credit");
            s.status = QStringLiteral("unpaid");
            s.remainingBalance = s.totalAmount;
        } else {
            s.paidAmount = s.totalAmount;
        }
        EXPECT_TRUE(run(invoicesProvider().createInvoice(s)));
        return invoicesProvider().lastSaved() ? invoicesProvider().lastSaved()->id : QString();
    }
    // The stored bill with its lines, as the return sheet opens it; none when there is no such bill.
    std::optional<InvoiceModel> storedBill(const QString& billId)
    {
        const QList<QVariantMap> rows = db().query("SELECT * FROM invoices WHERE id = ?", {billId});
        if (rows.size() != 1)
            return std::nullopt;
        InvoiceModel bill = *InvoiceModel::fromJson(QJsonObject::fromVariantMap(rows.first()));
        QList<InvoiceItemModel> lines;
        for (const QVariantMap& row : db().query("SELECT * FROM invoice_items WHERE invoice_id = ? AND coalesce(_sync_status, '') <> "
                                                 "'pending_delete' ORDER BY sort_order",
                                                 {billId}))
            lines.append(*InvoiceItemModel::fromJson(QJsonObject::fromVariantMap(row)));
        bill.items = lines;
        return bill;
    }
    // Saves the edit as the return sheet does: its own lines and figures.
    bool saveEdit(const BillReturnEdit& edit)
    {
        const InvoiceModel& bill = edit.bill();
        const BillReturnFigures f = edit.figures();
        return run(invoicesProvider().updateInvoice(bill.id, edit.keptLines(), edit.returnedLines(), toText(bill.status), bill.discount, f.refund,
                                                    bill.taxAmount, f.newTotal));
    }
    // Gives back units of the bill's line at `index` as the return sheet does.
    bool giveBack(const QString& billId, int index, int units)
    {
        const std::optional<InvoiceModel> bill = storedBill(billId);
        if (!bill)
            return false;
        BillReturnEdit edit(*bill);
        for (int i = 0; i < units; ++i)
            edit.raiseReturn(index);
        return saveEdit(edit);
    }
    bool deleteBill(const QString& billId) { return run(invoicesProvider().deleteInvoice(billId)); }
    // An entry typed into a party's ledger by hand.
    bool typeIn(qint64 rupees, TransactionSubType subType, std::optional<QString> customer, std::optional<QString> supplier, QDateTime when = {})
    {
        return run(transactionsProvider().addTransaction({.amount = rs(rupees),
                                                          .customerId = customer,
                                                          .supplierId = supplier,
                                                          .subType = subType,
                                                          .date = when.isValid() ? std::optional(when) : std::nullopt}));
    }
};

} // namespace tv::test
