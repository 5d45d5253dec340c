/*
 * Shows the form for a new supplier and saves what is typed. build() makes the overlay and ties
 * the form's save request to saveSupplier, which checks the values, asks the store and then books
 * goods of the opening balance into or out of stock. A successful save accepts the overlay; a
 * failed one leaves it open with the reason. showAddSupplierDialog opens it, waits for it to
 * finish and turns its result into the caller's answer. Overlay and form are held through QPointer
 * across waits, since either can be destroyed meanwhile.
 */
#include "add_supplier_dialog.h"
#include "l10n/translate.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scaled_font.h"
#include "core/widgets/snack_bar.h"
#include "core/theme/app_theme.h"
#include "features/customers/widgets/opening_item_picker.h"
#include "features/parties/widgets/party_add_form.h"
#include "features/parties/widgets/party_store_answer.h"
#include "features/suppliers/state/supplier_notifier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// While the store is asked the form can neither be closed nor dismissed, so the answer it gives
// is the store's answer to what was typed.
void holdOpen(ModalOverlay* overlay, bool hold)
{
    overlay->setDismissible(!hold);
    // Found by object name, so "addSupplierClose" must match the name given in build().
    if (auto* close = overlay->findChild<QToolButton*>("addSupplierClose"))
        close->setEnabled(!hold);
}

QCoro::Task<> saveSupplier(QPointer<ModalOverlay> overlay, QPointer<PartyAddForm> form)
{
    // isSaving() turns away a second save request while the first is still waiting for the store,
    // which would otherwise add the supplier twice.
    if (!overlay || !form || form->isSaving())
        co_return;
    const PartyAddValues v = form->values();
    // Blanks alone count as missing: a name of three spaces is refused here, before the store is
    // asked.
    if (v.name.trimmed().isEmpty() || v.phone.trimmed().isEmpty()) {
        SnackBar::show(overlay, translate(QString::fromLatin1(AddSupplierForm::kMissingNameOrPhone)), SnackKind::error);
        co_return;
    }
    ProviderScope& scope = AppContext::current().scope();
    QPointer<SupplierNotifier> store(&suppliersProvider(scope));
    // The plan splits the opening into a balance with its description, which go with the supplier,
    // and stock moves, which are booked after the add.
    const OpeningPlan plan = v.opening(PartyKind::supplier);
    SupplierNotifier::NewSupplier in;
    in.name = v.name.trimmed();
    in.phone = v.phone.trimmed();
    in.address = v.address.trimmed();
    in.notes = v.notes.trimmed();
    in.openingBalance = plan.balance;
    in.openingBalanceDescription = plan.description;
    in.photoBytes = v.photo;
    // Both locks are set before the first co_await, so no click can come between the check above
    // and the lock.
    form->setSaving(true);
    holdOpen(overlay, true);
    QCoro::Task<bool> adding = store->addSupplier(std::move(in));
    const bool added = co_await std::move(adding);
    // The store lives in the scope: gone with it, nothing is left to book into.
    if (added && store && !plan.stockMoves.isEmpty()) {
        QCoro::Task<> booking = bookOpeningStock(scope, plan.stockMoves);
        co_await std::move(booking);
    }
    // Needed after the waits: the window may have closed and taken overlay or form with it, and
    // the QPointers are then null. The supplier is saved all the same.
    if (!overlay || !form)
        co_return;
    form->setSaving(false);
    holdOpen(overlay, false);
    if (added) {
        // Finishes with Accepted, which showAddSupplierDialog reports as true.
        overlay->accept();
        co_return;
    }
    // Refused or not saved: the form stays with everything typed, and says why.
    std::optional<QString> reason;
    // With the store gone the reason stays empty, and saveFailed has to word the message without
    // it.
    if (store)
        reason = store->lastError();
    SnackBar::show(overlay, PartyStoreAnswer::saveFailed(reason), SnackKind::error);
}

} // namespace

// The words here are plain English keys, not passed through translate at this point, unlike the
// title in build().
PartyAddFormSetup AddSupplierForm::formSetup()
{
    PartyAddFormSetup s;
    s.kind = PartyKind::supplier;
    s.nameLabel = QStringLiteral("Supplier Name *");
    s.phoneLabel = QStringLiteral("Phone Number *");
    s.addressLabel = QStringLiteral("Address");
    s.notesLabel = QStringLiteral("Notes");
    s.owesLabel = QStringLiteral("Supplier owes you");
    s.owesNote = QStringLiteral("(You will get)");
    s.owedLabel = QStringLiteral("You owe supplier");
    s.owedNote = QStringLiteral("(You will give)");
    s.owesFirst = false;
    s.amountLabel = QStringLiteral("Opening Balance Amount");
    s.saveLabel = QStringLiteral("Save Supplier");
    s.fallbackIcon = IconKind::car;
    s.requiredMessages = false;
    s.pickItem = pickOpeningItem;
    return s;
}

ModalOverlay* AddSupplierForm::build(QWidget* host)
{
    QWidget* window = host ? host->window() : nullptr;
    // Measured once, when the form is built: a window 700 wide gets the dialog, one of 699 the
    // bottom sheet, and so does a missing host. Later resizing does not swap them.
    const bool wide = window && window->width() >= kDialogFrom;
    ModalOverlay* overlay = nullptr;
    QVBoxLayout* content = nullptr;
    if (wide) {
        auto* dialog = new AppDialog(QString(), window);
        dialog->setFixedCardWidth(kMaxDialogWidth);
        dialog->setScrollable(true);
        content = dialog->contentLayout();
        overlay = dialog;
    } else {
        auto* sheet = new BottomSheet(window);
        content = sheet->contentLayout();
        overlay = sheet;
    }
    overlay->setObjectName("addSupplierForm");
    const ThemeColors& c = overlay->panelColors();

    auto* head = new QHBoxLayout;
    auto* title = new QLabel(translate(QStringLiteral("Add New Supplier")));
    QFont tf = title->font();
    tf = scaledFont(tf, 1.25);
    tf.setBold(true);
    title->setFont(tf);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyLarge.name()));
    auto* close = new QToolButton;
    close->setObjectName("addSupplierClose");
    close->setIcon(makeIcon(IconKind::close, c.bodyLarge));
    close->setAutoRaise(true);
    close->setToolTip(translate(QStringLiteral("Close")));
    head->addWidget(title, 1);
    head->addWidget(close);
    content->addLayout(head);

    auto* form = new PartyAddForm(formSetup());
    // Room for the scroll bar beside the fields.
    form->setContentsMargins(0, 0, 12, 0);
    if (wide) {
        content->addWidget(form);
    } else {
        // The sheet's own height stops at 90 % of the window; the form scrolls inside it.
        auto* scroll = new QScrollArea;
        // The scroll area takes ownership of the form; in the wide case the dialog's layout gives
        // it a parent instead. Either way the form ends up below the overlay, which is what lets
        // formOf find it.
        scroll->setWidget(form);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        // The smaller of the form's wish and three quarters of the window: for a form of 700 in a
        // window 800 high, min(700, 600) gives 600. Without a window to measure, 480 is used.
        scroll->setMinimumHeight(window ? std::min(form->sizeHint().height(), int(window->height() * 0.75)) : 480);
        content->addWidget(scroll);
    }
    // A result of its own, apart from Accepted and Rejected, lets the caller tell the close icon
    // from another dismissal.
    QObject::connect(close, &QToolButton::clicked, overlay, [overlay] { overlay->done(kClosed); });
    QPointer<ModalOverlay> guard(overlay);
    QPointer<PartyAddForm> formGuard(form);
    // The save runs on after the click returns, so it gets guarded pointers instead of raw ones;
    // with the overlay as context, the connection ends when the overlay does.
    QObject::connect(form, &PartyAddForm::saveRequested, overlay, [guard, formGuard] { startDetached(saveSupplier(guard, formGuard)); });
    return overlay;
}

PartyAddForm* AddSupplierForm::formOf(ModalOverlay* overlay)
{
    return overlay ? overlay->findChild<PartyAddForm*>() : nullptr;
}

QCoro::Task<std::optional<bool>> showAddSupplierDialog(QWidget* host)
{
    QPointer<ModalOverlay> overlay(AddSupplierForm::build(host));
    // Shared with the slot below, so the slot never writes to a variable that is gone. It starts
    // as Rejected, which is answered with none.
    auto answer = std::make_shared<int>(QDialog::Rejected);
    // Connected ahead of the wait below: Qt calls slots in the order they were connected, so the
    // result is stored before this coroutine resumes.
    QObject::connect(overlay, &QDialog::finished, overlay, [answer](int result) { *answer = result; });
    auto closed = qCoro(overlay.data(), &QDialog::finished);
    overlay->open();
    if (PartyAddForm* form = AddSupplierForm::formOf(overlay))
        form->nameField()->lineEdit()->setFocus();
    co_await closed;
    // Deleted later, not at once, because this may still be running inside the overlay's own
    // finished signal.
    if (overlay)
        overlay->deleteLater();
    if (*answer == QDialog::Accepted)
        co_return true;
    if (*answer == AddSupplierForm::kClosed)
        co_return false;
    co_return std::nullopt;
}

} // namespace tv
