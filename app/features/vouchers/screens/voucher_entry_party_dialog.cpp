#include "voucher_entry_party_dialog.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "features/customers/state/customer_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/vouchers/services/voucher_entry_state.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tv {

namespace {

const QString kEntryPartyNotAdded = QStringLiteral("The party could not be added.");

} // namespace

VoucherEntryPartyDialog::VoucherEntryPartyDialog(ProviderScope& scope, const QString& partyType, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Add New Party")), parent), m_scope(scope)
{
    setObjectName("voucherPartyDialog");
    setTitleIcon(IconKind::personAdd);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_customer = chipButton(translate(QStringLiteral("Customer")), panel());
    m_customer->setObjectName("voucherPartyCustomer");
    m_supplier = chipButton(translate(QStringLiteral("Supplier")), panel());
    m_supplier->setObjectName("voucherPartySupplier");
    chips->addWidget(m_customer);
    chips->addWidget(m_supplier);
    chips->addStretch(1);
    contentLayout()->addLayout(chips);
    connect(m_customer, &QPushButton::clicked, this, [this] { choose(VoucherEntryState::kCustomer); });
    connect(m_supplier, &QPushButton::clicked, this, [this] { choose(VoucherEntryState::kSupplier); });

    m_name = new LabeledField({.label = translate(QStringLiteral("Party Name")), .icon = IconKind::person, .submitOnEnter = true}, panel());
    m_name->setObjectName("voucherPartyName");
    contentLayout()->addWidget(m_name);
    m_phone = new LabeledField({.label = translate(QStringLiteral("Phone Number")), .icon = IconKind::phone, .submitOnEnter = true}, panel());
    m_phone->setObjectName("voucherPartyPhone");
    if (QLineEdit* line = m_phone->lineEdit())
        line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    contentLayout()->addWidget(m_phone);
    m_reason = new QLabel(panel());
    m_reason->setObjectName("voucherPartyReason");
    m_reason->setWordWrap(true);
    m_reason->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    m_reason->hide();
    contentLayout()->addWidget(m_reason);

    m_cancel = addAction(translate(QStringLiteral("Cancel")));
    m_cancel->setObjectName("voucherPartyCancel");
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = addAction(translate(QStringLiteral("Save Party")), ButtonKind::filled);
    m_save->setObjectName("voucherPartySave");
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(save()); });
    connect(m_name, &LabeledField::submitted, m_save, &QPushButton::click);
    connect(m_phone, &LabeledField::submitted, m_save, &QPushButton::click);
    setFocusProxy(m_name);
    choose(partyType == VoucherEntryState::kSupplier ? VoucherEntryState::kSupplier : VoucherEntryState::kCustomer);
}

void VoucherEntryPartyDialog::choose(const QString& partyType)
{
    m_partyType = partyType;
    markChosenChip({m_customer, m_supplier}, partyType == VoucherEntryState::kSupplier ? 1 : 0);
}

QCoro::Task<> VoucherEntryPartyDialog::save()
{
    if (m_save->isBusy())
        co_return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        co_return;
    const QString phone = m_phone->text().trimmed();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString partyType = m_partyType;
    QPointer<VoucherEntryPartyDialog> self(this);
    m_save->setBusy(true);
    m_cancel->setEnabled(false);
    setDismissible(false);
    m_reason->hide();
    bool done = false;
    QString reason;
    if (partyType == VoucherEntryState::kSupplier) {
        SupplierNotifier& store = suppliersProvider(m_scope);
        QCoro::Task<bool> adding = store.addSupplier({.name = name, .phone = phone, .id = id});
        done = co_await std::move(adding);
        if (!done)
            reason = store.lastError().value_or(kEntryPartyNotAdded);
    } else {
        CustomerNotifier& store = customersProvider(m_scope);
        QCoro::Task<bool> adding = store.addCustomer({.name = name, .phone = phone, .id = id});
        done = co_await std::move(adding);
        if (!done)
            reason = store.lastError().value_or(kEntryPartyNotAdded);
    }
    if (!self)
        co_return;
    m_save->setBusy(false);
    m_cancel->setEnabled(true);
    setDismissible(true);
    if (!done) {
        // Nothing was stored: the dialog keeps what was typed and says why.
        m_reason->setText(translate(reason));
        m_reason->show();
        SnackBar::show(parentWidget(), translate(reason), SnackKind::error);
        co_return;
    }
    m_saved = VoucherEntryNewParty{.id = id, .name = name, .phone = phone, .partyType = partyType};
    accept();
}

QCoro::Task<std::optional<VoucherEntryNewParty>> addVoucherParty(QWidget* host, QString partyType)
{
    QPointer<VoucherEntryPartyDialog> dialog =
        new VoucherEntryPartyDialog(AppContext::current().scope(), partyType, host ? host->window() : nullptr);
    // The answer is read before the dialog is deleted with the wait's end.
    auto saved = std::make_shared<std::optional<VoucherEntryNewParty>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, saved] { *saved = dialog->saved(); });
    QCoro::Task<bool> asking = openAndAwaitAccepted(QPointer<AppDialog>(dialog.data()));
    const bool accepted = co_await std::move(asking);
    co_return accepted ? *saved : std::nullopt;
}

} // namespace tv

#include "moc_voucher_entry_party_dialog.cpp"
