#pragma once
// The sheet in which a device with the edit right changes a customer's name, phone, CNIC,
// address, notes and photo. Nothing is checked here: the store trims what it keeps and checks the
// right again. The sheet closes after the save whatever the store answered.
#include "core/widgets/bottom_sheet.h"
#include "features/customers/models/customer_model.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;
class QPushButton;

namespace tv {

class EntityAvatar;
class KitButton;
class LabeledField;

class CustomerEditSheet : public BottomSheet {
    Q_OBJECT
public:
    CustomerEditSheet(CustomerModel customer, QWidget* parent = nullptr);

    // Opens the sheet over host and returns at once; null (and no sheet) without the edit right.
    static CustomerEditSheet* showEditDialog(QWidget* host, const CustomerModel& customer);

    void setPickedPhoto(std::optional<QByteArray> photo);
    void removePhoto();
    void save();

    const std::optional<QByteArray>& pickedPhoto() const { return m_picked; }
    bool removesPhoto() const { return m_removePhoto; }
    bool isSaving() const { return m_saving; }

    EntityAvatar* avatar() const { return m_avatar; }
    QPushButton* removePhotoButton() const { return m_remove; }
    LabeledField* nameField() const { return m_name; }
    LabeledField* phoneField() const { return m_phone; }
    LabeledField* cnicField() const { return m_cnic; }
    LabeledField* addressField() const { return m_address; }
    LabeledField* notesField() const { return m_notes; }
    KitButton* saveButton() const { return m_save; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    QCoro::Task<> pickPhoto();
    QCoro::Task<> saveNow();

    CustomerModel m_customer;
    std::optional<QByteArray> m_picked;
    bool m_removePhoto = false;
    bool m_saving = false;
    EntityAvatar* m_avatar;
    QPushButton* m_remove;
    LabeledField* m_name;
    LabeledField* m_phone;
    LabeledField* m_cnic;
    LabeledField* m_address;
    LabeledField* m_notes;
    KitButton* m_save;
};

} // namespace tv
