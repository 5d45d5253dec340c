#pragma once
// "Edit Bank & Logo": the account's name, title, number and logo. "Save Changes" waits for the
// store: the sheet closes only once the change is stored, and on a refusal or failure stays open
// with the reason under the fields.
#include "core/widgets/bottom_sheet.h"
#include "features/banks/models/bank_account_model.h"

#include <QCoro/QCoroTask>

class QLabel;

namespace tv {

class AvatarPicker;
class KitButton;
class LabeledField;

class BankEditSheet : public BottomSheet {
    Q_OBJECT
public:
    BankEditSheet(BankAccountModel account, QWidget* parent);
    static BankEditSheet* open(QWidget* parent, BankAccountModel account);

    KitButton* saveButton() const { return m_save; }
    QLabel* errorLabel() const { return m_error; }
    bool removesLogo() const { return m_removeLogo; }
    // A logo as a pick would give it (tests, and the pick itself).
    void takeLogo(QByteArray bytes);
    void removeLogo();

signals:
    void saved();

private:
    QCoro::Task<> pickLogo();
    QCoro::Task<> save();
    void showLogo();

    BankAccountModel m_account;
    AvatarPicker* m_avatar;
    KitButton* m_remove;
    LabeledField* m_name;
    LabeledField* m_title;
    LabeledField* m_number;
    QLabel* m_error;
    KitButton* m_save;
    std::optional<QByteArray> m_logo;
    bool m_removeLogo = false;
};

} // namespace tv
