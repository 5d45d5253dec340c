/*
 * Asks for a new customer or supplier, stores it and hands the stored record back to whoever
 * opened the dialog. A quick add opens the dialog through one of the ask functions; confirming
 * checks the fields, then a coroutine stores the party under a fresh id and looks it up again by
 * that id. Only a record found there closes the dialog as accepted, and the accepted signal
 * carries it out to the caller, which puts it on the bill. The saving flag blocks a second store
 * while the first is still running.
 */
#include "payment_party_add_dialog.h"

#include "payment_draft.h"
#include "payment_party_rules.h"

#include "features/customers/state/customer_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

#include "core/utils/async.h"
#include "core/utils/text_values.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace tv {

namespace {

// A null field stands for one the form doesn't have, as with the CNIC on the supplier's form. Text
// of blanks only also gives none, so the store gets "no value" rather than an empty string.
std::optional<QString> partyAddOptional(const LabeledField* field)
{
    if (!field)
        return std::nullopt;
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

// Answers a copy, so the record stays valid when the provider's list changes afterwards.
template <typename Party>
std::optional<Party> partyAddListed(const QList<Party>& list, const QString& id)
{
    for (const Party& p : list)
        if (p.id == id)
            return p;
    return std::nullopt;
}

} // namespace

PaymentPartyAddDialog::PaymentPartyAddDialog(Kind kind, const QString& initialName, QWidget* parent)
    : AppDialog(translate(kind == Kind::customer ? QStringLiteral("Add New Customer") : QStringLiteral("Add New Supplier")), parent)
    , m_kind(kind)
{
    const bool customer = kind == Kind::customer;
    setObjectName("paymentPartyAddDialog");
    setTitleIcon(customer ? IconKind::personAdd : IconKind::warehouse);
    setFixedCardWidth(kWidth);
    setScrollable(true);

    auto* line = textLabel(translate(QStringLiteral("Save to database & select for invoice")), "bodyMedium", panel());
    line->setObjectName("paymentPartyAddLine");
    contentLayout()->addWidget(line);

    // Each call appends its field to the layout, so the order of the calls below is the order on
    // the form. Enter in any field confirms. The error is cleared on textEdited, which Qt emits
    // for the user's typing but not for setText.
    const auto field = [this](const QString& label, const QString& hint, IconKind icon, const char* name) {
        auto* f = new LabeledField({.label = translate(label), .hint = translate(hint), .icon = icon, .submitOnEnter = true}, panel());
        f->setObjectName(name);
        contentLayout()->addWidget(f);
        connect(f, &LabeledField::submitted, this, &PaymentPartyAddDialog::confirm);
        connect(f->lineEdit(), &QLineEdit::textEdited, f, [f] { f->setError(QString()); });
        return f;
    };
    m_name = customer ? field(QStringLiteral("Customer / Business Name *"), QStringLiteral("e.g. Ahmed Ali / Ali General Store"), IconKind::person,
                              "paymentPartyAddName")
                      : field(QStringLiteral("Supplier / Company Name *"), QStringLiteral("e.g. Hamza Distributor"), IconKind::store,
                              "paymentPartyAddName");
    m_name->setText(initialName);
    m_phone = field(QStringLiteral("Phone Number"), QStringLiteral("e.g. 03001234567"), IconKind::phone, "paymentPartyAddPhone");
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // A phone number reads left to right in every language.
    m_phone->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    // On the supplier's form this stays null, so code that goes over the fields has to test it
    // first.
    if (customer)
        m_cnic = field(QStringLiteral("CNIC / NTN (Optional)"), QStringLiteral("e.g. 35202-xxxxxxx-x"), IconKind::idCard, "paymentPartyAddCnic");
    m_address = customer ? field(QStringLiteral("Address / City (Optional)"), QStringLiteral("e.g. Shop # 4, Main Bazar"), IconKind::location,
                                 "paymentPartyAddAddress")
                         : field(QStringLiteral("Address / City (Optional)"), QStringLiteral("e.g. Factory Area, Lahore"), IconKind::location,
                                 "paymentPartyAddAddress");
    m_opening = field(QStringLiteral("Opening Balance (Optional)"), QString(), IconKind::cash, "paymentPartyAddOpening");
    // Set here because the field helper would pass the hint through translate.
    m_opening->setHint(QStringLiteral("0.00"));
    m_opening->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_opening->lineEdit()->setLayoutDirection(Qt::LeftToRight);

    m_refusal = textLabel(QString(), "fieldError", panel());
    m_refusal->setObjectName("paymentPartyAddRefusal");
    // The store's reason is shown here; QLabel's automatic format would render text that looks
    // like markup.
    m_refusal->setTextFormat(Qt::PlainText);
    m_refusal->hide();
    contentLayout()->addWidget(m_refusal);

    m_cancel = addAction(translate(QStringLiteral("CANCEL")));
    m_cancel->setObjectName("paymentPartyAddCancel");
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them on
    // top of the field's own submit.
    m_cancel->setAutoDefault(false);
    m_confirm = addAction(translate(QStringLiteral("SAVE TO DATABASE")), ButtonKind::filled);
    m_confirm->setObjectName("paymentPartyAddConfirm");
    m_confirm->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &PaymentPartyAddDialog::confirm);
    // A name handed in is kept as it is; the phone comes next.
    (initialName.isEmpty() ? m_name : m_phone)->lineEdit()->setFocus();
}

void PaymentPartyAddDialog::mousePressEvent(QMouseEvent* event)
{
    if (!panel()->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    AppDialog::mousePressEvent(event);
}

// Checks run in the order name, then opening balance, and the first failure puts the focus on its
// field and stops. Nothing reaches the store until both pass.
void PaymentPartyAddDialog::confirm()
{
    // Enter in a field also leads here, so a disabled button alone would not keep the same party
    // from being stored twice.
    if (m_saving)
        return;
    Typed typed;
    typed.name = m_name->text().trimmed();
    if (typed.name.isEmpty()) {
        SnackBar::show(this,
                       translate(m_kind == Kind::customer ? QStringLiteral("Please enter customer name") : QStringLiteral("Please enter supplier name")),
                       SnackKind::error, std::chrono::seconds(4));
        m_name->lineEdit()->setFocus();
        return;
    }
    // Left blank, the parse is skipped and the balance keeps Money's default value.
    const QString opening = m_opening->text().trimmed();
    if (!opening.isEmpty()) {
        // An amount that can't be read is asked again rather than stored as 0.
        const std::optional<Money> amount = Money::fromText(opening);
        if (!amount) {
            m_opening->setError(translate(QStringLiteral("Enter the opening balance as an amount, e.g. 1500 or -250")));
            m_opening->lineEdit()->setFocus();
            return;
        }
        typed.openingBalance = *amount;
    }
    typed.phone = m_phone->text().trimmed();
    typed.cnic = partyAddOptional(m_cnic);
    typed.address = partyAddOptional(m_address);
    // The values are moved into the coroutine, since this method returns before the store has
    // answered.
    startDetached(save(std::move(typed)));
}

// Both references must outlive the wait; they do because save keeps the values in its own
// coroutine frame and awaits the result. The supplier's record takes no CNIC.
QCoro::Task<bool> PaymentPartyAddDialog::store(const Typed& typed, const QString& id)
{
    if (m_kind == Kind::customer) {
        auto adding = customersProvider().addCustomer(
            {.name = typed.name, .phone = typed.phone, .address = typed.address, .cnic = typed.cnic, .id = id, .openingBalance = typed.openingBalance});
        co_return co_await adding;
    }
    auto adding = suppliersProvider().addSupplier({.name = typed.name, .phone = typed.phone, .address = typed.address, .id = id,
                                                   .openingBalance = typed.openingBalance});
    co_return co_await adding;
}

QCoro::Task<> PaymentPartyAddDialog::save(Typed typed)
{
    // The dialog can be destroyed during the wait, so no member may be touched after it until this
    // pointer has been tested.
    QPointer self(this);
    setSaving(true);
    // Made here rather than left to the store, so the new record can be found in the list by it
    // afterwards.
    const QString id = newUuid();
    auto storing = store(typed, id);
    const bool stored = co_await storing;
    if (!self)
        co_return;
    // Comes before the refusal is shown, because setSaving hides that label.
    setSaving(false);
    const bool customer = m_kind == Kind::customer;
    if (!stored) {
        // What was typed stays, with the store's reason beside it.
        const std::optional<QString> reason = customer ? customersProvider().lastError() : suppliersProvider().lastError();
        // Used when the store gives no reason or an empty one.
        const QString fallback = customer ? QStringLiteral("Failed to add customer") : QStringLiteral("Failed to add supplier");
        m_refusal->setText(translate(reason && !reason->isEmpty() ? *reason : fallback));
        m_refusal->show();
        m_name->lineEdit()->setFocus();
        co_return;
    }
    // The party as the store holds it; should the list have moved on (a business switch), the bill
    // takes nobody rather than a record the store doesn't hold.
    if (customer)
        m_customer = partyAddListed(customersProvider().state().listOrEmpty(), id);
    else
        m_supplier = partyAddListed(suppliersProvider().state().listOrEmpty(), id);
    // The kind fills just one of the two, so both being empty means the id was not in the list.
    // Rejecting makes the ask functions answer none.
    if (!m_customer && !m_supplier) {
        reject();
        co_return;
    }
    // The accepted handler copies the party out, so the member has to be set before this call.
    accept();
}

void PaymentPartyAddDialog::setSaving(bool saving)
{
    m_saving = saving;
    // A party on its way to the store is not left behind by Escape.
    setDismissible(!saving);
    // Hidden in both directions, so a new attempt starts without the reason of the last one.
    m_refusal->hide();
    m_cancel->setEnabled(!saving);
    m_confirm->setBusy(saving);
    for (LabeledField* field : {m_name, m_phone, m_cnic, m_address, m_opening})
        if (field)
            field->lineEdit()->setReadOnly(saving);
}

// The answer lives in a shared holder filled by the accepted signal, so reading it after the wait
// doesn't need the dialog to exist still. When the dialog is cancelled the handler doesn't run and
// the holder stays empty.
QCoro::Task<std::optional<CustomerModel>> PaymentPartyAddDialog::askCustomer(QWidget* parent, QString initialName)
{
    QPointer<AppDialog> dialog = new PaymentPartyAddDialog(Kind::customer, initialName, parent);
    auto added = std::make_shared<std::optional<CustomerModel>>();
    auto* typed = static_cast<PaymentPartyAddDialog*>(dialog.data());
    connect(typed, &QDialog::accepted, typed, [added, typed] { *added = typed->m_customer; });
    co_await openAndAwaitAccepted(dialog);
    co_return *added;
}

// Works as askCustomer does, with the supplier member as the source.
QCoro::Task<std::optional<SupplierModel>> PaymentPartyAddDialog::askSupplier(QWidget* parent, QString initialName)
{
    QPointer<AppDialog> dialog = new PaymentPartyAddDialog(Kind::supplier, initialName, parent);
    auto added = std::make_shared<std::optional<SupplierModel>>();
    auto* typed = static_cast<PaymentPartyAddDialog*>(dialog.data());
    connect(typed, &QDialog::accepted, typed, [added, typed] { *added = typed->m_supplier; });
    co_await openAndAwaitAccepted(dialog);
    co_return *added;
}

QCoro::Task<> quickAddPaymentCustomer(QWidget* from, PaymentDraft* draft)
{
    // The screen and the draft can each go away while the dialog is open, so both are held weakly
    // and tested after the wait.
    QPointer<QWidget> shown(from);
    QPointer<PaymentDraft> bill(draft);
    auto asking = PaymentPartyAddDialog::askCustomer(from, draft->choice().partySearch);
    const std::optional<CustomerModel> added = co_await asking;
    // Stored either way; a screen that closed meanwhile has no bill to give it to.
    if (!shown || !bill || !added)
        co_return;
    // chooseCustomer also drops a supplier already on the bill.
    bill->change([&](PaymentChoice& c) { payment_party::chooseCustomer(c, *added); });
    SnackBar::show(shown, translate(QStringLiteral("Customer \"%1\" added to database and selected!")).arg(added->name), SnackKind::success);
}

QCoro::Task<> quickAddPaymentSupplier(QWidget* from, PaymentDraft* draft)
{
    QPointer<QWidget> shown(from);
    QPointer<PaymentDraft> bill(draft);
    auto asking = PaymentPartyAddDialog::askSupplier(from, draft->choice().partySearch);
    const std::optional<SupplierModel> added = co_await asking;
    if (!shown || !bill || !added)
        co_return;
    // The mirror case: a customer already on the bill is dropped.
    bill->change([&](PaymentChoice& c) { payment_party::chooseSupplier(c, *added); });
    SnackBar::show(shown, translate(QStringLiteral("Supplier \"%1\" added to database and selected!")).arg(added->name), SnackKind::success);
}

} // namespace tv

#include "moc_payment_party_add_dialog.cpp"
