#pragma once
// Stores a previewed new bill exactly once, whatever number of outputs, taps and returns ask for
// it: requests that arrive while the save runs wait for the same save; a stored bill (opened from
// the bill book) is never stored again. A save that fails leaves the bill unsaved, with the reason.
#include "features/bill_book/services/bill_preview_input.h"
#include "features/pos/services/sale_input.h"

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

    // After a bill from the basket is stored, the held bill it was resumed from is deleted and the
    // basket emptied. input and state belong to the preview and outlive this object.
    BillSaveOnce(const BillPreviewInput& input, BillPreviewState& state, SaleBuilder build, QObject* parent = nullptr);
    void setStore(Store store);

    // Stores the bill unless it is stored; true when it is stored now (or was). On false,
    // lastError() says why; nothing is recorded and a later call tries again.
    QCoro::Task<bool> saveOnce();
    bool isSaving() const;
    QString lastError() const;

signals:
    void savingChanged(bool saving);
    // Once, when the bill became stored by this preview.
    void saved();

private:
    const BillPreviewInput& m_input;
    BillPreviewState& m_state;
    SaleBuilder m_build;
    Store m_store;
};

} // namespace tv
