#pragma once
// The active business's name, type, phone, address and logo, edited from the More tab's business
// card. A picked logo is only held here: it is uploaded by the save, once the device may edit
// the business, so a refused save sends nothing anywhere.
#include "core/widgets/bottom_sheet.h"
#include "features/business/models/business.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>

#include <optional>

class QToolButton;

namespace tv {

class EntityAvatar;
class KitButton;
class LabeledField;

class EditBusinessSheet : public BottomSheet {
    Q_OBJECT
public:
    static inline const QString kDefaultType = QStringLiteral("General Store");

    EditBusinessSheet(Business business, QWidget* parent);
    // Opens the sheet over context's window for the business; nothing without one.
    static EditBusinessSheet* show(QWidget* context, const std::optional<Business>& business);

    // Older records keep the phone after a line break in the address: the part before it, or
    // nothing when the address is only that phone line.
    static QString cleanedAddress(const QString& address);

    LabeledField* nameField() const { return m_name; }
    LabeledField* typeField() const { return m_type; }
    LabeledField* phoneField() const { return m_phone; }
    LabeledField* addressField() const { return m_address; }
    KitButton* saveButton() const { return m_save; }
    EntityAvatar* logo() const { return m_avatar; }
    bool isSaving() const { return m_saving; }
    bool hasPickedLogo() const { return !m_picked.isEmpty(); }

    // Lets the user choose a picture; it shows at once and goes up with the save.
    QCoro::Task<> pickNewLogo();
    void choosePicture(QByteArray bytes);
    // Checks the name, asks the store's permission gate, uploads a picked logo and saves; closes
    // with the success message only when the change was written with its queued upload.
    QCoro::Task<> saveProfile();

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void refreshLogo();
    void setSaving(bool saving);

    Business m_business;
    std::optional<QString> m_logoUrl;
    QByteArray m_picked;
    bool m_saving = false;
    EntityAvatar* m_avatar;
    QToolButton* m_logoButton;
    LabeledField* m_name;
    LabeledField* m_type;
    LabeledField* m_phone;
    LabeledField* m_address;
    KitButton* m_save;
};

} // namespace tv
