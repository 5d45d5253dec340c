#pragma once
// The entry form's quick add of a customer or a supplier: the party goes into the customer or
// supplier book like any other (this device's right, the queue, the other counters), and the form
// selects it only once it is stored. A refusal keeps the dialog open and says why.
#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tv {

class KitButton;
class LabeledField;
class ProviderScope;

struct VoucherEntryNewParty {
    QString id;
    QString name;
    QString phone;
    // "customer" or "supplier".
    QString partyType;
};

class VoucherEntryPartyDialog : public AppDialog {
    Q_OBJECT
public:
    VoucherEntryPartyDialog(ProviderScope& scope, const QString& partyType, QWidget* parent = nullptr);

    // Stores the party; closes the dialog once it is stored.
    QCoro::Task<> save();
    void choose(const QString& partyType);
    const std::optional<VoucherEntryNewParty>& saved() const { return m_saved; }
    LabeledField* nameField() const { return m_name; }
    LabeledField* phoneField() const { return m_phone; }

private:
    ProviderScope& m_scope;
    QString m_partyType;
    KitButton* m_customer;
    KitButton* m_supplier;
    LabeledField* m_name;
    LabeledField* m_phone;
    QLabel* m_reason;
    KitButton* m_cancel;
    KitButton* m_save;
    std::optional<VoucherEntryNewParty> m_saved;
};

// Opens the dialog over the host's window: the party stored, or none when it was left.
QCoro::Task<std::optional<VoucherEntryNewParty>> addVoucherParty(QWidget* host, QString partyType);

} // namespace tv
