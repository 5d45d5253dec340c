#pragma once
// Stores a previewed new bill exactly once, whatever number of outputs, taps and returns ask for
// it: requests that arrive while the save runs wait for the same save; a stored bill (opened from
// the bill book) is never stored again. A save that fails leaves the bill unsaved, with the reason.
// Every output (print, quick print, download, WhatsApp) asks saveOnce() first and stops on false:
// a bill that was never stored is never handed out as if it were.
#include "features/bill_book/services/bill_preview_input.h"
#include "features/pos/models/invoice_model.h"
#include "features/pos/services/sale_input.h"
#include "features/pos/services/saved_bill_report.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

class BillSaveOnce : public QObject {
    Q_OBJECT
public:
    // The sale to store, built at the moment of saving (the cashier is resolved then).
    using SaleBuilder = std::function<NewSale()>;
    // Stores the sale: true when stored. Default: the invoice store's createInvoice.
    using Store = std::function<QCoro::Task<bool>(NewSale)>;
    // The reason of the store's last refusal, and the number a stored bill got (by its id).
    using ErrorReader = std::function<QString()>;
    using NumberReader = std::function<std::optional<QString>(const QString& billId)>;

    // After a bill from the basket is stored, the held bill it was resumed from is deleted and the
    // basket emptied. input and state belong to the preview and outlive this object.
    BillSaveOnce(const BillPreviewInput& input, BillPreviewState& state, SaleBuilder build, QObject* parent = nullptr);
    // A store without readers says a generic reason and keeps the bill's own number.
    void setStore(Store store, ErrorReader lastError = {}, NumberReader storedNumber = {});

    // Stores the bill unless it is stored; true when it is stored now (or was). On false,
    // lastError() says why; nothing is recorded and a later call tries again.
    QCoro::Task<bool> saveOnce();
    bool isSaving() const;
    QString lastError() const;
    // The number the bill is stored under, once it is stored: a number another bill already
    // holds is given afresh by the invoice store, and the preview then shows the new one.
    std::optional<QString> storedBillNo() const;
    // The bill is stored but its sale is not in the books yet (the invoice store posts it again).
    bool notInBooks() const { return m_notInBooks; }
    // What the tax authority made of the stored bill, told to the cashier (empty notice: nothing
    // to say, or a normal bill).
    const SavedBillReport& report() const { return m_report; }
    // The bill as the store holds it once this preview stored it (with what the tax authority
    // answered at the save); none before, or when it could not be read back.
    const std::optional<InvoiceModel>& storedBill() const { return m_storedBill; }

signals:
    void savingChanged(bool saving);
    // Once, when the bill became stored by this preview.
    void saved();
    // Ends every wait on the save in flight.
    void saveEnded(bool stored);

private:
    QCoro::Task<bool> performSave();
    void setSaving(bool saving);

    const BillPreviewInput& m_input;
    BillPreviewState& m_state;
    SaleBuilder m_build;
    Store m_store;
    ErrorReader m_errorOf;
    NumberReader m_numberOf;
    bool m_saving = false;
    QString m_lastError;
    std::optional<QString> m_storedNo;
    bool m_notInBooks = false;
    SavedBillReport m_report;
    std::optional<InvoiceModel> m_storedBill;
};

} // namespace tv
