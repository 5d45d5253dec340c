#pragma once
// Adds a customer on the spot from the POS screens: a name and a phone (and, on the bill written
// by hand, an address). The customer is stored through the customer store like any other, with
// its own id, so it is queued for the backend and can be billed at once; the dialog answers the
// customer as the store now holds it.
#include "features/customers/models/customer_model.h"

#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QLabel;

namespace tv {

class LabeledField;

class QuickAddCustomerDialog : public AppDialog {
    Q_OBJECT
public:
    enum class Form {
        // Name and mobile, "Save"; a blank mobile is stored as kPlaceholderMobile.
        checkout,
        // Name, phone and an optional address, "Add & Select"; the name and the phone are needed.
        newBill,
    };
    // The mobile number a customer added without one is stored with.
    static inline const QString kPlaceholderMobile = QStringLiteral("03000000000");

    explicit QuickAddCustomerDialog(Form form, QWidget* parent = nullptr);

    // The stored customer, or none when the dialog was cancelled.
    static QCoro::Task<std::optional<CustomerModel>> ask(QWidget* parent, Form form);

    LabeledField* nameField() const { return m_name; }
    LabeledField* phoneField() const { return m_phone; }
    // Null on the checkout's form.
    LabeledField* addressField() const { return m_address; }
    KitButton* confirmButton() const { return m_confirm; }
    KitButton* cancelButton() const { return m_cancel; }
    bool isSaving() const { return m_saving; }
    const std::optional<CustomerModel>& added() const { return m_added; }

    // The confirm button: checks the fields and stores the customer.
    void confirm();

private:
    QCoro::Task<> save(QString name, QString phone, std::optional<QString> address);
    void setSaving(bool saving);

    Form m_form;
    LabeledField* m_name;
    LabeledField* m_phone;
    LabeledField* m_address = nullptr;
    QLabel* m_refusal;
    KitButton* m_cancel;
    KitButton* m_confirm;
    bool m_saving = false;
    std::optional<CustomerModel> m_added;
};

} // namespace tv
