/*
 * A form of two or three fields whose input passes through confirm(), which checks it, to save(),
 * a coroutine that waits for the customer store. m_saving spans that wait: it blocks a second
 * confirm and locks the fields and the ways out. A refusal keeps the dialog open, while a stored
 * customer is read back into m_added before the dialog accepts. ask() wraps all this for callers
 * that want to await the answer.
 */
#include "quick_add_customer_dialog.h"

#include "features/customers/state/customer_notifier.h"

#include "core/utils/async.h"
#include "core/utils/text_values.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace tv {

namespace {

constexpr int kQuickAddCustomerWidth = 380;

} // namespace

QuickAddCustomerDialog::QuickAddCustomerDialog(Form form, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Quick Add Customer")), parent), m_form(form)
{
    setObjectName("quickAddCustomerDialog");
    setTitleIcon(IconKind::personAdd);
    setFixedCardWidth(kQuickAddCustomerWidth);
    const bool newBill = form == Form::newBill;

    m_name = new LabeledField({.label = translate(QStringLiteral("Customer Name *")), .icon = IconKind::person, .submitOnEnter = true}, panel());
    m_name->setObjectName("quickAddCustomerName");
    contentLayout()->addWidget(m_name);
    m_phone = new LabeledField({.label = translate(newBill ? QStringLiteral("Phone Number *") : QStringLiteral("Mobile Number *")),
                                .hint = newBill ? translate(QStringLiteral("e.g. 0300 1234567")) : QString(),
                                .icon = IconKind::phone,
                                .submitOnEnter = true},
                               panel());
    m_phone->setObjectName("quickAddCustomerPhone");
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // A phone number reads left to right in every language.
    m_phone->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    contentLayout()->addWidget(m_phone);
    // On the checkout's form m_address stays null, which is why the loops over the fields test
    // each pointer.
    if (newBill) {
        m_address = new LabeledField({.label = translate(QStringLiteral("Address (Optional)")), .icon = IconKind::location, .submitOnEnter = true},
                                     panel());
        m_address->setObjectName("quickAddCustomerAddress");
        contentLayout()->addWidget(m_address);
    }
    m_refusal = textLabel(QString(), "fieldError", panel());
    m_refusal->setObjectName("quickAddCustomerRefusal");
    // The store's message is shown letter for letter, even if it holds characters that would read
    // as markup.
    m_refusal->setTextFormat(Qt::PlainText);
    m_refusal->hide();
    contentLayout()->addWidget(m_refusal);

    m_cancel = addAction(translate(QStringLiteral("Cancel")));
    m_cancel->setObjectName("quickAddCustomerCancel");
    // QDialog lets Enter press an auto-default button. With that off on both buttons, Enter in a
    // field reaches confirm() through the submitted signal alone.
    m_cancel->setAutoDefault(false);
    m_confirm = addAction(translate(newBill ? QStringLiteral("Add & Select") : QStringLiteral("Save")), ButtonKind::filled);
    m_confirm->setObjectName("quickAddCustomerConfirm");
    m_confirm->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QuickAddCustomerDialog::confirm);
    for (LabeledField* field : {m_name, m_phone, m_address})
        if (field)
            connect(field, &LabeledField::submitted, this, &QuickAddCustomerDialog::confirm);
    // textEdited fires for typing but not for setText, so the error goes as soon as the user
    // corrects the name.
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, [this] { m_name->setError(QString()); });
    m_name->lineEdit()->setFocus();
}

void QuickAddCustomerDialog::confirm()
{
    // Each save makes a new id, so a second Enter during the wait would otherwise store the same
    // person twice.
    if (m_saving)
        return;
    const QString name = m_name->text().trimmed();
    QString phone = m_phone->text().trimmed();
    if (m_form == Form::newBill) {
        // Both values are required here, and the focus goes to the first empty field: with both
        // blank, that is the name.
        if (name.isEmpty() || phone.isEmpty()) {
            SnackBar::show(this, translate(QStringLiteral("Please enter name and phone number")), SnackKind::error, std::chrono::seconds(4));
            (name.isEmpty() ? m_name : m_phone)->lineEdit()->setFocus();
            return;
        }
    } else {
        if (name.isEmpty()) {
            m_name->setError(translate(QStringLiteral("Please enter the customer's name")));
            m_name->lineEdit()->setFocus();
            return;
        }
        if (phone.isEmpty())
            phone = kPlaceholderMobile;
    }
    // A blank or all-space address stays nullopt and does not become an empty string.
    std::optional<QString> address;
    if (m_address && !m_address->text().trimmed().isEmpty())
        address = m_address->text().trimmed();
    // A QCoro task runs at once up to its first suspension, so m_saving is already set when
    // control comes back here.
    startDetached(save(name, phone, address));
}

// The parameters are taken by value because the coroutine outlives confirm() and its local
// strings.
QCoro::Task<> QuickAddCustomerDialog::save(QString name, QString phone, std::optional<QString> address)
{
    // The dialog may be destroyed during the wait; after it, no member may be touched until this
    // pointer has been tested.
    QPointer self(this);
    setSaving(true);
    CustomerNotifier& customers = customersProvider();
    // The id is made here so that the stored customer can be found again below; a name or phone
    // could match several.
    const QString id = newUuid();
    auto adding = customers.addCustomer({.name = name, .phone = phone, .address = address, .id = id});
    const bool stored = co_await adding;
    if (!self)
        co_return;
    // This must come before the refusal is shown, because setSaving hides the refusal label in
    // both directions.
    setSaving(false);
    if (!stored) {
        // What was typed stays, with the store's reason beside it.
        m_refusal->setText(translate(customers.lastError().value_or(CustomerNotifier::kNotSaved)));
        m_refusal->show();
        m_name->lineEdit()->setFocus();
        co_return;
    }
    // The store's own copy is taken, not the typed values. If the id is not in the list, m_added
    // stays empty and the dialog rejects, so this path never accepts without a customer.
    for (const CustomerModel& c : customers.state().listOrEmpty())
        if (c.id == id)
            m_added = c;
    if (m_added)
        accept();
    else
        reject();
}

void QuickAddCustomerDialog::setSaving(bool saving)
{
    m_saving = saving;
    // A customer on its way to the store is not left behind by Escape or a click outside.
    setDismissible(!saving);
    m_refusal->hide();
    m_cancel->setEnabled(!saving);
    m_confirm->setBusy(saving);
    // Read-only fields keep their text in place for another try after a refusal.
    for (LabeledField* field : {m_name, m_phone, m_address})
        if (field)
            field->lineEdit()->setReadOnly(saving);
}

QCoro::Task<std::optional<CustomerModel>> QuickAddCustomerDialog::ask(QWidget* parent, Form form)
{
    QPointer<AppDialog> dialog = new QuickAddCustomerDialog(form, parent);
    // The holder is shared between the lambda and this coroutine, so the answer can still be read
    // if the dialog is gone after the wait. A cancelled dialog leaves it empty.
    auto added = std::make_shared<std::optional<CustomerModel>>();
    auto* typed = static_cast<QuickAddCustomerDialog*>(dialog.data());
    connect(typed, &QDialog::accepted, typed, [added, typed] { *added = typed->added(); });
    co_await openAndAwaitAccepted(dialog);
    co_return *added;
}

} // namespace tv

#include "moc_quick_add_customer_dialog.cpp"
