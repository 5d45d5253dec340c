#pragma once
// The business's profile as bills, receipts and Z reports print it: name, phone, address,
// category and logo. Saving asks this device's right to edit the business first; the logo is
// uploaded only then.
#include "core/widgets/app_dialog.h"
#include "features/business/models/business.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

namespace tv {

class EntityAvatar;
class LabeledField;

class BusinessEditDialog : public AppDialog {
    Q_OBJECT
public:
    BusinessEditDialog(Business business, QWidget* parent);
    static BusinessEditDialog* show(QWidget* context, const Business& business);

    LabeledField* nameField() const { return m_name; }
    LabeledField* phoneField() const { return m_phone; }
    LabeledField* addressField() const { return m_address; }
    LabeledField* categoryField() const { return m_category; }
    EntityAvatar* avatar() const { return m_avatar; }
    KitButton* saveButton() const { return m_save; }
    KitButton* logoButton() const { return m_upload; }
    KitButton* removeButton() const { return m_remove; }
    bool hasLogo() const;

    void choosePicture(QByteArray bytes);
    void chooseRemoval();
    QCoro::Task<> pickLogo();
    // A blank name, or a device that may not edit the business: says so and saves nothing.
    // Closes with its confirmation once the store took the change.
    QCoro::Task<> save();

private:
    void refresh();
    void setSaving(bool saving);

    Business m_business;
    std::optional<QString> m_currentLogo;
    QByteArray m_chosen;
    bool m_removal = false;
    bool m_saving = false;
    EntityAvatar* m_avatar;
    KitButton* m_upload;
    KitButton* m_remove;
    LabeledField* m_name;
    LabeledField* m_phone;
    LabeledField* m_address;
    LabeledField* m_category;
    KitButton* m_cancel;
    KitButton* m_save;
};

} // namespace tv
