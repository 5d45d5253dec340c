/*
 * Builds the form for a new partner and writes that partner through the repository. Before the
 * form opens, the business's customers and suppliers are read for the autofill picker and the
 * existing partners for the sum of agreed shares; the page is then checked, as it may have closed
 * meanwhile. While the form is open, small handlers validate the inputs and keep the sum current.
 * The save handler validates once more, fetches a partner code, writes the partner and invalidates
 * the lists that show it.
 */
#include "partner_dialog.h"

#include "core/utils/bidi_text.h"
#include "core/utils/clock.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "features/customers/state/customer_notifier.h"
#include "features/partnerships/screens/partnership_workspace.h"
#include "features/partnerships/services/partnership_ids.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "features/partnerships/widgets/partnership_dialog.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace tv {

namespace {

// A customer or supplier the partner can be copied from.
struct ImportableParty {
    QString name;
    QString phone;
    // Empty for a supplier and for a customer who has none recorded.
    QString cnic;
    // Chooses the wording of the picker entry and of the payment note; false means a customer.
    bool supplier = false;
};

// Waits for a list only when the store does not hold it yet, so opening the dialog again does not
// load a list that is already there. Works for any store with state().loaded() and loadList().
template <typename Store>
QCoro::Task<> loadedPartyList(Store& store)
{
    if (!store.state().loaded()) {
        QCoro::Task<> loading = store.loadList();
        co_await std::move(loading);
    }
}

// Customers first, then suppliers, of the partnership's business; archived ones are offered
// nowhere a party is chosen.
QCoro::Task<QList<ImportableParty>> importableParties(ProviderScope& scope, QString businessId)
{
    CustomerNotifier& customers = customersProvider(scope);
    SupplierNotifier& suppliers = suppliersProvider(scope);
    QCoro::Task<> customersRead = loadedPartyList(customers);
    co_await std::move(customersRead);
    QCoro::Task<> suppliersRead = loadedPartyList(suppliers);
    co_await std::move(suppliersRead);
    QList<ImportableParty> parties;
    // A party without a business id is offered for every partnership; one with an id must match
    // the partnership's business.
    for (const CustomerModel& c : customers.state().listOrEmpty())
        if (!c.isArchived && (c.businessId.isEmpty() || c.businessId == businessId))
            parties.append({c.name, c.phoneNumber, c.cnic.value_or(QString()), false});
    // Suppliers are added with an empty CNIC, so picking one clears that input.
    for (const SupplierModel& s : suppliers.state().listOrEmpty())
        if (!s.isArchived && (s.businessId.isEmpty() || s.businessId == businessId))
            parties.append({s.name, s.phoneNumber, QString(), true});
    co_return parties;
}

// The picker's line for a party; a phone of blanks counts as missing, giving for example "Ali
// (Customer • No phone)". Both values go into one arg call, which replaces the places in a single
// pass, so a "%2" inside a name stays as it was typed.
QString partyEntry(const ImportableParty& party)
{
    const QString phone = party.phone.trimmed().isEmpty() ? translate(QStringLiteral("No phone")) : party.phone;
    return translate(party.supplier ? QStringLiteral("%1 (Supplier • %2)") : QStringLiteral("%1 (Customer • %2)")).arg(party.name, phone);
}

// The share typed is refused outside 0–100; an investment below zero is refused, one that is not
// a number counts as none.
std::optional<QString> shareRefusal(const QString& text)
{
    // Text that is not a number reads as 0 and therefore passes. Both ends are allowed: "100" is
    // accepted, "100.5" and "-1" are refused.
    const double share = partnership_amounts::numberInput(text);
    if (share < 0 || share > 100)
        return translate(QStringLiteral("The agreed share must be between 0 and 100."));
    return std::nullopt;
}

std::optional<QString> investmentRefusal(const QString& text)
{
    if (partnership_amounts::amountInput(text).isNegative())
        return translate(QStringLiteral("The opening capital cannot be below zero."));
    return std::nullopt;
}

// A field left blank is stored as an empty text, not as none: a null text binds as NULL.
QString typedText(const LabeledField* field)
{
    const QString text = field->text().trimmed();
    return text.isNull() ? QStringLiteral("") : text;
}

// Adds one labelled input to the column and returns it. The start text is set here, before the
// caller attaches a rule or a textChanged handler, so neither runs for it.
LabeledField* partnerField(QVBoxLayout* column, const QString& label, const char* name, QWidget* parent, const QString& text = {})
{
    auto* field = new LabeledField(LabeledField::Params{.label = label}, parent);
    field->setObjectName(QLatin1String(name));
    field->setText(text);
    column->addWidget(field);
    return field;
}

} // namespace

QCoro::Task<> openAddPartnerDialog(PartnershipWorkspace& workspace, PartnershipModel partnership)
{
    // Page, scope and repository are taken before the first await, and the workspace itself is not
    // touched after it. The page pointer turns null when the widget is destroyed, which is checked
    // before the dialog is built on it.
    QPointer<QWidget> page(workspace.page());
    ProviderScope& scope = workspace.scope();
    PartnershipRepository& repository = partnershipRepositoryProvider(scope);

    QCoro::Task<QList<ImportableParty>> reading = importableParties(scope, partnership.businessId);
    // Shared, because the picker's handler keeps the list for as long as it is connected.
    const auto parties = std::make_shared<QList<ImportableParty>>(co_await std::move(reading));
    // The shares already agreed, so the user sees where the new one takes the total.
    QCoro::Task<QueryOutcome<QList<PartnerModel>>> partnersRead = repository.getPartners(partnership.id);
    const QueryOutcome<QList<PartnerModel>> partners = co_await std::move(partnersRead);
    if (!page)
        co_return;
    // Sums the active partners only: active shares of 40 and 25 beside an inactive 10 give 65.
    // When the read returned no value the loop has nothing to add and the sum stays 0.
    double agreedActive = 0;
    for (const PartnerModel& p : partners.value.value_or(QList<PartnerModel>{}))
        if (p.isActive())
            agreedActive += p.profitSharePercent;

    auto* dialog = new PartnershipDialog(translate(QStringLiteral("Add Partner")), page);
    dialog->setObjectName("partnerDialog");
    // The page lays out as the language reads; the dialog is a layer of its window, so it says so itself.
    dialog->setLayoutDirection(page->layoutDirection());
    dialog->setScrollable(true);
    QWidget* body = dialog;
    QVBoxLayout* column = dialog->contentLayout();

    // Stays null when there is no party to copy from; the handler below is then not connected.
    QComboBox* picker = nullptr;
    if (!parties->isEmpty()) {
        column->addWidget(textLabel(translate(QStringLiteral("Select Customer / Party (Autofill)")), "bodyMedium", body));
        picker = new QComboBox(body);
        picker->setObjectName("partnerPartyPicker");
        // Thousands of customers: typing any part of a name narrows the list.
        picker->setEditable(true);
        // Text typed to search must not become an entry of its own: the handler below finds the
        // party by its position, and an added entry would have no party behind it.
        picker->setInsertPolicy(QComboBox::NoInsert);
        // This entry takes index 0, so each party stands one place further down than in the list.
        picker->addItem(translate(QStringLiteral("+ Enter Custom Partner Manually")));
        for (const ImportableParty& party : *parties)
            picker->addItem(partyEntry(party));
        // The combo box creates its completer when it becomes editable, so setEditable must come
        // first. That completer completes inline by default, which suits only matches at the start
        // of an entry; matches in the middle need the popup.
        picker->completer()->setFilterMode(Qt::MatchContains);
        picker->completer()->setCompletionMode(QCompleter::PopupCompletion);
        picker->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        column->addWidget(picker);
    }
    LabeledField* name = partnerField(column, translate(QStringLiteral("Full Name *")), "partnerNameField", body);
    LabeledField* phone = partnerField(column, translate(QStringLiteral("Phone Number")), "partnerPhoneField", body);
    LabeledField* cnic = partnerField(column, translate(QStringLiteral("CNIC / National ID")), "partnerCnicField", body);
    const QString code = partnership_amounts::currencyCode(partnership.currency);
    LabeledField* investment = partnerField(column, translate(QStringLiteral("Initial Investment Capital (%1) *")).arg(code),
                                            "partnerInvestmentField", body, QStringLiteral("0"));
    investment->setRule(investmentRefusal);
    LabeledField* share = partnerField(column, translate(QStringLiteral("Agreed Profit Share %")), "partnerShareField", body, QStringLiteral("0"));
    share->setRule(shareRefusal);
    QLabel* shareSum = textLabel(QString(), "bodySmall", body);
    shareSum->setObjectName("partnerShareSum");
    column->addWidget(shareSum);
    LabeledField* payment = partnerField(column, translate(QStringLiteral("Payment Preferences / Bank Details")), "partnerPaymentField", body);

    // Adds the share being typed to the sum taken when the dialog was prepared: 65 agreed and "20"
    // typed shows 85.0%. An input that is not a number adds 0. The line only informs; the rule on
    // the field looks at the single share.
    const auto showSum = [shareSum, share, agreedActive] {
        shareSum->setText(translate(QStringLiteral("Agreed shares of the active partners with this one: %1"))
                              .arg(bidi_text::leftToRight(partnership_amounts::percent(agreedActive + partnership_amounts::numberInput(share->text())))));
    };
    // No textChanged has reached the handler yet, so the first text is set by hand.
    showSum();
    QObject::connect(share, &LabeledField::textChanged, shareSum, [share, showSum] {
        share->validate();
        showSum();
    });
    QObject::connect(investment, &LabeledField::textChanged, investment, [investment] { investment->validate(); });
    // The name has no rule: its error is set by the save handler and taken away here once
    // something other than blanks is typed.
    QObject::connect(name, &LabeledField::textChanged, name, [name](const QString& text) {
        if (!text.trimmed().isEmpty())
            name->setError(QString());
    });
    if (picker) {
        QObject::connect(picker, &QComboBox::currentIndexChanged, dialog, [parties, name, phone, cnic, payment](int index) {
            // The first entry forgets the party and leaves the inputs as they are.
            if (index < 1 || index > parties->size())
                return;
            // Index 3 in the picker is parties->at(2). The party's values replace whatever the
            // four inputs held, and the user can still edit them before saving.
            const ImportableParty& party = parties->at(index - 1);
            name->setText(party.name);
            phone->setText(party.phone);
            cnic->setText(party.cnic);
            payment->setText(translate(party.supplier ? QStringLiteral("Imported from Supplier ledger") : QStringLiteral("Imported from Customer ledger")));
        });
    }

    dialog->addCancel(translate(QStringLiteral("Cancel")));
    // Returns the refusal to show, or an empty text when the partner was saved. The checks run in
    // the order name, investment, share, and the first failure ends the save before anything is
    // written. The lambda is a coroutine and reads its captures from the closure object, so that
    // object must outlive the running save.
    dialog->addSave(translate(QStringLiteral("Save Partner")), [repo = &repository, scope = &scope, partnership, name, phone, cnic, investment, share,
                                                                 payment]() -> QCoro::Task<QString> {
        const QString fullName = name->text().trimmed();
        if (fullName.isEmpty()) {
            const QString refusal = translate(QStringLiteral("Enter the partner's name."));
            name->setError(refusal);
            co_return refusal;
        }
        if (!investment->validate())
            co_return investment->error();
        if (!share->validate())
            co_return share->error();
        // All inputs are read before the first await, so the partner is saved as it stood when the
        // save began, and the fields are not needed afterwards.
        const Money opening = partnership_amounts::amountInput(investment->text());
        const double agreed = partnership_amounts::numberInput(share->text());
        const QString phoneText = typedText(phone);
        const QString cnicText = typedText(cnic);
        const QString paymentText = typedText(payment);

        QCoro::Task<QueryOutcome<QString>> coding = repo->generatePartnerCode(partnership.id);
        const QueryOutcome<QString> code = co_await std::move(coding);
        // Without a code nothing is written, and the user sees the repository's error.
        if (!code.ok())
            co_return code.error;
        // One reading of the clock, so the joining date and the creation time are identical.
        const QDateTime now = Clock::instance().now();
        PartnerModel partner;
        partner.id = partnership_ids::newId(QStringLiteral("PTR_"));
        partner.partnershipId = partnership.id;
        partner.businessId = partnership.businessId;
        partner.code = *code.value;
        partner.fullName = fullName;
        partner.phone = phoneText;
        partner.cnic = cnicText;
        partner.joiningDate = now;
        // A new partner has no other movements, so the balance starts at the opening capital. The
        // same amount is also handed to createPartner as a separate argument.
        partner.initialInvestment = opening;
        partner.currentCapitalBalance = opening;
        // The form asks for one share, and it is used for profits and losses alike: 25 typed means
        // 25 percent of both.
        partner.profitSharePercent = agreed;
        partner.lossSharePercent = agreed;
        partner.paymentMethod = QStringLiteral("bank_transfer");
        partner.paymentDetails = paymentText;
        partner.status = QStringLiteral("active");
        partner.createdAt = now;
        QCoro::Task<PartnershipWrite> writing = repo->createPartner(partner, opening);
        const PartnershipWrite written = co_await std::move(writing);
        if (!written.ok())
            co_return written.error;
        // Reached only after a successful write. Partners, capital ledger and audit log are marked
        // stale so that they do not go on showing what they held before it.
        partnersListProvider(*scope).invalidate();
        capitalLedgerProvider(*scope).invalidate();
        auditLogsProvider(*scope).invalidate();
        co_return QString();
    });

    // The coroutine rests here until the dialog closes. The page may have gone by then, so it is
    // checked again before the snack bar uses it.
    QCoro::Task<bool> waiting = openAndAwaitAccepted(QPointer<AppDialog>(dialog));
    const bool saved = co_await std::move(waiting);
    if (saved && page)
        SnackBar::show(page, translate(QStringLiteral("Partner added.")), SnackKind::success);
}

} // namespace tv
