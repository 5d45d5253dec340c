#pragma once
// "Add New Customer" / "Add New Supplier" of the payment screen: a party created on the spot
// through its store (with its own id, its local row queued for the backend and the opening
// balance's ledger entry) and answered as the store holds it, so the bill can take it at once.
// A refusal of the store is said in the dialog, with everything typed still there.
#include "features/customers/models/customer_model.h"
#include "features/suppliers/models/supplier_model.h"

#include "core/utils/money.h"
#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QLabel;

namespace tv {

class LabeledField;
class PaymentDraft;

// The quick adds of the payment screen's tabs, from the draft's search text: the party stored
// becomes the bill's only party at once, said in a green bar. Cancelled or refused, the draft is
// left as it was.
QCoro::Task<> quickAddPaymentCustomer(QWidget* from, PaymentDraft* draft);
QCoro::Task<> quickAddPaymentSupplier(QWidget* from, PaymentDraft* draft);

class PaymentPartyAddDialog : public AppDialog {
    Q_OBJECT
public:
    enum class Kind { customer, supplier };
    static constexpr int kWidth = 440;

    PaymentPartyAddDialog(Kind kind, const QString& initialName, QWidget* parent = nullptr);

    // The stored party, or none when the dialog was cancelled.
    static QCoro::Task<std::optional<CustomerModel>> askCustomer(QWidget* parent, QString initialName);
    static QCoro::Task<std::optional<SupplierModel>> askSupplier(QWidget* parent, QString initialName);

    Kind kind() const { return m_kind; }
    LabeledField* nameField() const { return m_name; }
    LabeledField* phoneField() const { return m_phone; }
    // Null on the supplier's form.
    LabeledField* cnicField() const { return m_cnic; }
    LabeledField* addressField() const { return m_address; }
    LabeledField* openingBalanceField() const { return m_opening; }
    KitButton* confirmButton() const { return m_confirm; }
    KitButton* cancelButton() const { return m_cancel; }
    QLabel* refusalLabel() const { return m_refusal; }
    bool isSaving() const { return m_saving; }

    // "SAVE TO DATABASE": checks the fields and stores the party.
    void confirm();

protected:
    // A click beside the dialog does not throw away what was typed; Esc and "CANCEL" do.
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Typed {
        QString name, phone;
        std::optional<QString> cnic, address;
        Money openingBalance;
    };
    QCoro::Task<> save(Typed typed);
    QCoro::Task<bool> store(const Typed& typed, const QString& id);
    void setSaving(bool saving);

    Kind m_kind;
    LabeledField* m_name;
    LabeledField* m_phone;
    LabeledField* m_cnic = nullptr;
    LabeledField* m_address;
    LabeledField* m_opening;
    QLabel* m_refusal;
    KitButton* m_cancel;
    KitButton* m_confirm;
    bool m_saving = false;
    std::optional<CustomerModel> m_customer;
    std::optional<SupplierModel> m_supplier;
};

} // namespace tv
