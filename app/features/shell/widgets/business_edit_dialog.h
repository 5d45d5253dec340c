#pragma once
// Edits one business's name, phone, address and logo.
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
    KitButton* logoButton() const { return m_upload; }
    KitButton* removeButton() const { return m_remove; }
    bool hasLogo() const;

    void choosePicture(QByteArray bytes);
    void chooseRemoval();
    QCoro::Task<> pickLogo();
    // Nothing when the name is blank; closes when the store took the change.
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
    KitButton* m_cancel;
    KitButton* m_save;
};

} // namespace tv
