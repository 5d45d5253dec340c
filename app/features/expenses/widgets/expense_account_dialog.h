#pragma once
// The dialog that names an expense account: a new one from the book ("New Account") or the shown
// one renamed ("Edit Account"). Save waits for the account store; a refusal or a failed write
// keeps the dialog open with the store's reason under the fields.
#include "core/widgets/app_dialog.h"
#include "features/expenses/models/expense_account_model.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;

namespace tv {

class LabeledField;
class ProviderScope;

class ExpenseAccountDialog : public AppDialog {
    Q_OBJECT
public:
    // Without an account: a new one. With one: its name and description to change.
    ExpenseAccountDialog(ProviderScope& scope, std::optional<ExpenseAccountModel> editing, QWidget* parent = nullptr);

    LabeledField* nameField() const { return m_name; }
    LabeledField* descriptionField() const { return m_description; }
    KitButton* saveButton() const { return m_save; }
    QLabel* reasonLabel() const { return m_reason; }
    // The account as stored once Save succeeded.
    const std::optional<ExpenseAccountModel>& saved() const { return m_saved; }

    // What Save does: a blank name does nothing; otherwise the trimmed name and description go
    // to the store, and the dialog closes only when it took them.
    QCoro::Task<> save();

private:
    ProviderScope& m_scope;
    std::optional<ExpenseAccountModel> m_editing;
    std::optional<ExpenseAccountModel> m_saved;
    LabeledField* m_name;
    LabeledField* m_description;
    QLabel* m_reason;
    KitButton* m_save;
    KitButton* m_cancel;
};

// Opens the new-account dialog over the host's window; true once an account was added.
QCoro::Task<bool> addExpenseAccount(QWidget* host);
// Opens the edit dialog; the account as saved, or none when it was closed unsaved.
QCoro::Task<std::optional<ExpenseAccountModel>> editExpenseAccount(QWidget* host, ExpenseAccountModel account);

} // namespace tv
