#include "supplier_detail_screen.h"
#include "l10n/translate.h"

#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/contact_links.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/snack_bar.h"
#include "features/parties/services/party_reminder.h"
#include "features/parties/services/reminder_links.h"
#include "features/parties/widgets/ledger_book_handoff.h"
#include "features/parties/widgets/party_settings_sheet.h"
#include "features/parties/widgets/party_store_answer.h"
#include "features/parties/widgets/reminder_delivery.h"
#include "features/suppliers/state/supplier_notifier.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

std::optional<SupplierModel> supplierWithId(ProviderScope& scope, const QString& id)
{
    for (const SupplierModel& s : suppliersProvider(scope).state().listOrEmpty())
        if (s.id && *s.id == id)
            return s;
    return std::nullopt;
}

// The sheet's fields in their order: name, phone, address, notes; the store trims them. None
// when the store kept the change, else what the sheet says.
QCoro::Task<std::optional<QString>> saveSupplierEdit(ProviderScope* scope, QString id, PartySettingsSheet::Values v)
{
    QPointer<SupplierNotifier> store(&suppliersProvider(*scope));
    SupplierNotifier::Edit edit{.id = id,
                                .name = v.texts.value(0),
                                .phone = v.texts.value(1),
                                .address = v.texts.value(2),
                                .notes = v.texts.value(3),
                                .photoBytes = v.pickedPhoto,
                                .clearPhoto = v.clearPhoto};
    QCoro::Task<bool> editing = store->editSupplier(std::move(edit));
    QCoro::Task<std::optional<QString>> answering = PartyStoreAnswer::afterSave(store, std::move(editing));
    co_return co_await answering;
}

} // namespace

SupplierDetailScreen::SupplierDetailScreen(QString supplierId, QWidget* parent)
    : PartyLedgerScreen(Setup{.kind = PartyKind::supplier,
                              .partyId = std::move(supplierId),
                              .fallbackTitle = QStringLiteral("Supplier"),
                              .placeholderIcon = IconKind::car,
                              .thirdTileLabel = QStringLiteral("Call"),
                              .thirdTileIcon = IconKind::phone},
                        parent)
{
    setObjectName("supplierDetailScreen");
    // The first picture already shows what the stores hold.
    refresh();
}

LedgerPartyView SupplierDetailScreen::partyView() const
{
    const auto& state = suppliersProvider(scope()).state();
    LedgerPartyView view;
    if (!state.list) {
        view.status = state.status == decltype(state.status)::error ? LedgerPartyView::Status::error : LedgerPartyView::Status::loading;
        view.error = state.error.value_or(QString());
        return view;
    }
    const std::optional<SupplierModel> supplier = supplierWithId(scope(), supplierId());
    if (!supplier) {
        view.status = LedgerPartyView::Status::missing;
        return view;
    }
    view.status = LedgerPartyView::Status::found;
    view.name = supplier->name;
    view.phone = supplier->phoneNumber;
    view.photoUrl = supplier->photoUrl;
    view.mediaKey = EntityMediaService::entityKey(MediaKind::supplier, supplierId());
    return view;
}

QString SupplierDetailScreen::reminderText() const
{
    const std::optional<SupplierModel> supplier = supplierWithId(scope(), supplierId());
    return PartyReminder::forSupplier({.partyName = supplier ? supplier->name : QString(),
                                       .businessName = businessName(),
                                       .currencySymbol = currencySymbol(),
                                       .balance = balance()});
}

QCoro::Task<> SupplierDetailScreen::openWhatsApp()
{
    QPointer<SupplierDetailScreen> self(this);
    const std::optional<SupplierModel> supplier = supplierWithId(scope(), supplierId());
    const QString digits = ReminderLinks::whatsAppDigits(supplier ? supplier->phoneNumber : QString());
    if (digits.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("Supplier phone number is missing or empty.")), SnackKind::error);
        co_return;
    }
    if (!balanceShown())
        co_return;
    co_await deliverWhatsAppReminder(self, digits, reminderText(),
                                     translate(QStringLiteral("Could not open WhatsApp. Please ensure WhatsApp is installed.")));
}

QCoro::Task<> SupplierDetailScreen::makeCall()
{
    const std::optional<SupplierModel> supplier = supplierWithId(scope(), supplierId());
    auto* launcher = PluginRegistry::instance().get<UrlLauncherPlugin>(QLatin1String(plugin_names::urlLauncher));
    const QUrl tel = ContactLinks::tel(supplier ? supplier->phoneNumber : QString());
    if (launcher && launcher->canLaunch(tel))
        co_await launcher->launch(tel);
}

QCoro::Task<> SupplierDetailScreen::generateReport(QList<LedgerRow> rows)
{
    const std::optional<SupplierModel> supplier = supplierWithId(scope(), supplierId());
    LedgerReportRequest request = reportRequest(rows);
    const std::optional<QString> photoUrl = supplier ? supplier->photoUrl : std::nullopt;
    const QString key = EntityMediaService::entityKey(MediaKind::supplier, supplierId());
    co_await handOverLedgerBook(this, std::move(request), photoUrl, key);
}

bool SupplierDetailScreen::offersSettings() const
{
    return DeviceSessionService::instance().canEdit();
}

QCoro::Task<> SupplierDetailScreen::openSettings()
{
    const std::optional<SupplierModel> supplier = supplierWithId(scope(), supplierId());
    if (!supplier || !offersSettings())
        co_return;
    QPointer<SupplierDetailScreen> self(this);
    const QString id = supplierId();
    PartySettingsSheet::Params params{
        .title = QStringLiteral("Supplier Settings"),
        .photoUrl = supplier->photoUrl,
        .mediaKey = EntityMediaService::entityKey(MediaKind::supplier, id),
        .placeholderIcon = IconKind::car,
        .fields = {{QStringLiteral("Name"), IconKind::person, "settingsName", supplier->name, QStringLiteral("Name is required")},
                   {QStringLiteral("Phone Number"), IconKind::phone, "settingsPhone", supplier->phoneNumber},
                   {QStringLiteral("Address"), IconKind::location, "settingsAddress", supplier->address.value_or(QString())},
                   {QStringLiteral("Notes"), IconKind::message, "settingsNotes", supplier->notes.value_or(QString())}},
        .save = [id, scope = &scope()](PartySettingsSheet::Values v) { return saveSupplierEdit(scope, id, std::move(v)); },
        .remove = {}};
    if (DeviceSessionService::instance().canDelete())
        params.remove = [self] {
            if (self)
                startDetached(self->confirmDelete());
        };
    auto* sheet = new PartySettingsSheet(std::move(params), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

QCoro::Task<> SupplierDetailScreen::confirmDelete()
{
    QPointer<SupplierDetailScreen> self(this);
    QPointer<AppDialog> dialog = new AppDialog(translate(kDeleteTitle), this);
    dialog->setObjectName("supplierDeleteConfirm");
    auto* text = new QLabel(translate(kDeleteText), dialog);
    text->setObjectName("supplierDeleteText");
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    connect(dialog->addAction(translate(QStringLiteral("Cancel"))), &QPushButton::clicked, dialog, &QDialog::reject);
    KitButton* remove = dialog->addAction(translate(QStringLiteral("Delete")), ButtonKind::danger);
    remove->setObjectName("supplierDeleteYes");
    connect(remove, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    const bool confirmed = dialog && dialog->result() == QDialog::Accepted;
    if (dialog)
        dialog->deleteLater();
    if (!self || !confirmed)
        co_return;
    const QString id = supplierId();
    QPointer<SupplierNotifier> store(&suppliersProvider(scope()));
    QCoro::Task<bool> deleting = store->deleteSupplier(id);
    const bool deleted = co_await std::move(deleting);
    if (!self)
        co_return;
    if (deleted) {
        self->goBack();
        co_return;
    }
    std::optional<QString> reason;
    if (store)
        reason = store->lastError();
    SnackBar::show(self, PartyStoreAnswer::deleteFailed(reason), SnackKind::error);
}

QVariantMap SupplierDetailScreen::entryExtra(TransactionSubType subType) const
{
    const std::optional<SupplierModel> supplier = supplierWithId(scope(), supplierId());
    return {{"initialSubType", toStoredText(subType)},
            {"supplierId", supplierId()},
            {"supplierName", supplier ? QVariant(supplier->name) : QVariant()}};
}

} // namespace tv

#include "moc_supplier_detail_screen.cpp"
