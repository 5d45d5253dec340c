#pragma once
// The sheet in which a device with the edit right changes a customer's name, phone, CNIC,
// address, notes and photo: the party settings sheet with the customer's fields. A blank name is
// refused in the sheet; the store trims what it keeps and checks the right again. The sheet
// closes once the store kept the change, else it stays with what was typed and the store's reason.
#include "features/customers/models/customer_model.h"
#include "features/parties/widgets/party_settings_sheet.h"

namespace tv {

class CustomerEditSheet : public PartySettingsSheet {
    Q_OBJECT
public:
    CustomerEditSheet(CustomerModel customer, QWidget* parent = nullptr);

    // Opens the sheet over host and returns at once; null (and no sheet) without the edit right.
    static CustomerEditSheet* showEditDialog(QWidget* host, const CustomerModel& customer);

    std::optional<QByteArray> pickedPhoto() const { return values().pickedPhoto; }
    bool removesPhoto() const { return values().clearPhoto; }

    LabeledField* nameField() const { return field(0); }
    LabeledField* phoneField() const { return field(1); }
    LabeledField* cnicField() const { return field(2); }
    LabeledField* addressField() const { return field(3); }
    LabeledField* notesField() const { return field(4); }

private:
    static Params paramsFor(const CustomerModel& customer);
};

} // namespace tv
