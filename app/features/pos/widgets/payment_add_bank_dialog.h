#pragma once
// "Add New Bank / Wallet": a bank or mobile-wallet account created on the spot from the payment
// screen, stored through the bank store (its local table and sync queue, with its own id) and
// answered so the screen can choose it at once.
#include "features/banks/models/bank_account_model.h"

#include "core/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class LabeledField;

class PaymentAddBankDialog : public AppDialog {
    Q_OBJECT
public:
    // The quick picks, in the order they are offered.
    static const QStringList& quickPickNames();

    // The name field starts with initialName and takes the focus only when it is empty.
    explicit PaymentAddBankDialog(const QString& initialName, QWidget* parent = nullptr);

    // "SAMPLE_BANK" for "Sample  Bank": each run of blanks one "_", in capitals.
    static QString bankCodeOf(const QString& name);
    // The opening balance typed: 0 when it is not an amount.
    static Money openingBalanceOf(const QString& text);

    LabeledField* nameField() const { return m_name; }
    LabeledField* titleField() const { return m_title; }
    LabeledField* numberField() const { return m_number; }
    LabeledField* openingField() const { return m_opening; }
    const QList<KitButton*>& quickPicks() const { return m_picks; }
    KitButton* saveButton() const { return m_save; }
    KitButton* cancelButton() const { return m_cancel; }
    bool isSaving() const { return m_saving; }
    const std::optional<BankAccountModel>& added() const { return m_added; }

    // The save button: checks the three needed fields and stores the account.
    void save();

protected:
    // A click beside the card does not throw away what was typed; Escape and "CANCEL" do.
    void mousePressEvent(QMouseEvent* event) override;

private:
    QCoro::Task<> store(QString name, QString title, QString number, Money opening);
    void setSaving(bool saving);
    void markQuickPick();

    LabeledField* m_name;
    LabeledField* m_title;
    LabeledField* m_number;
    LabeledField* m_opening;
    QList<KitButton*> m_picks;
    KitButton* m_cancel;
    KitButton* m_save;
    bool m_saving = false;
    std::optional<BankAccountModel> m_added;
};

// Opens the dialog and answers the stored account as the bank store lists it, or none when it was
// cancelled. The messages are said here, so every caller says the same: on success the green
// "Bank account "<name>" added to database and selected!" (the caller then chooses the answer); a
// refusal of the store is said in red with its reason while the dialog stays open with what was
// typed, so the caller's chosen account stays as it was unless a save succeeds.
QCoro::Task<std::optional<BankAccountModel>> askNewBankAccount(QWidget* parent, QString initialName);

} // namespace tv
