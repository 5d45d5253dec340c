#include "expense_account_dialog.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/widgets/expense_amount_text.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

ExpenseAccountDialog::ExpenseAccountDialog(ProviderScope& scope, std::optional<ExpenseAccountModel> editing, QWidget* parent)
    : AppDialog(translate(editing ? QStringLiteral("Edit Account") : QStringLiteral("New Account")), parent), m_scope(scope),
      m_editing(std::move(editing))
{
    setObjectName(m_editing ? "expenseEditAccountDialog" : "expenseNewAccountDialog");
    if (!m_editing)
        setTitleIcon(IconKind::wallet);
    m_name = new LabeledField({.label = translate(QStringLiteral("Account Name")),
                               .hint = m_editing ? QString() : translate(QStringLiteral("e.g. Rent, Transport, Electricity")),
                               .submitOnEnter = true},
                              panel());
    m_name->setObjectName("expenseAccountName");
    contentLayout()->addWidget(m_name);
    m_description = new LabeledField({.label = translate(QStringLiteral("Description (Optional)")), .submitOnEnter = true}, panel());
    m_description->setObjectName("expenseAccountDescription");
    contentLayout()->addWidget(m_description);
    m_reason = new QLabel(panel());
    m_reason->setObjectName("expenseAccountReason");
    m_reason->setWordWrap(true);
    m_reason->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    m_reason->hide();
    contentLayout()->addWidget(m_reason);
    if (m_editing) {
        m_name->setText(m_editing->name);
        m_description->setText(m_editing->description.value_or(QString()));
    }

    m_cancel = addAction(translate(QStringLiteral("Cancel")));
    m_cancel->setObjectName("expenseAccountCancel");
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = addAction(translate(QStringLiteral("Save")), ButtonKind::filled);
    m_save->setObjectName("expenseAccountSave");
    m_save->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold;").arg(expense_text::kBrand.name()));
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    connect(m_name, &LabeledField::submitted, m_save, &QPushButton::click);
    connect(m_description, &LabeledField::submitted, m_save, &QPushButton::click);
    // A new account is typed at once; an edit opens with no field focused.
    if (!m_editing)
        setFocusProxy(m_name);
}

QCoro::Task<> ExpenseAccountDialog::save()
{
    if (m_save->isBusy())
        co_return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        co_return;
    // An empty description is stored as an empty text, not as none.
    const QString description = m_description->text().trimmed();
    QPointer<ExpenseAccountDialog> self(this);
    m_save->setBusy(true);
    m_cancel->setEnabled(false);
    setDismissible(false);
    m_reason->hide();
    ExpenseAccountNotifier& store = expenseAccountsProvider(m_scope);
    bool done = false;
    if (m_editing) {
        QCoro::Task<bool> editing = store.editAccount(m_editing->id, name, description);
        done = co_await std::move(editing);
    } else {
        QCoro::Task<bool> adding = store.addAccount(name, description);
        done = co_await std::move(adding);
    }
    if (!self)
        co_return;
    m_save->setBusy(false);
    m_cancel->setEnabled(true);
    setDismissible(true);
    if (!done) {
        // Nothing was stored: the dialog stays with what the user typed and the reason.
        m_reason->setText(translate(store.lastError().value_or(ExpenseAccountNotifier::kNotSaved)));
        m_reason->show();
        co_return;
    }
    if (m_editing) {
        ExpenseAccountModel edited = *m_editing;
        edited.name = name;
        edited.description = description;
        m_saved = store.account(edited.id).value_or(edited);
    }
    accept();
}

QCoro::Task<bool> addExpenseAccount(QWidget* host)
{
    QPointer<AppDialog> dialog = new ExpenseAccountDialog(AppContext::current().scope(), std::nullopt, host ? host->window() : nullptr);
    QCoro::Task<bool> asking = openAndAwaitAccepted(dialog);
    const bool added = co_await std::move(asking);
    co_return added;
}

QCoro::Task<std::optional<ExpenseAccountModel>> editExpenseAccount(QWidget* host, ExpenseAccountModel account)
{
    QPointer<ExpenseAccountDialog> dialog = new ExpenseAccountDialog(AppContext::current().scope(), std::move(account), host ? host->window() : nullptr);
    // The answer is read before the dialog is deleted with the wait's end.
    auto saved = std::make_shared<std::optional<ExpenseAccountModel>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, saved] { *saved = dialog->saved(); });
    QCoro::Task<bool> asking = openAndAwaitAccepted(QPointer<AppDialog>(dialog.data()));
    const bool accepted = co_await std::move(asking);
    co_return accepted ? *saved : std::nullopt;
}

} // namespace tv

#include "moc_expense_account_dialog.cpp"
