/*
 * Lets a permitted user manage the cashier roster in a dialog: add, edit or remove entries, renew
 * a PIN, stop or restore access, and choose who is active on the counter. The dialog keeps no
 * roster of its own: actions go to the allocation store, and its change signal leads to a rebuild
 * of the labels and rows. Saving, renewing, toggling and removing are coroutines that may outlast
 * the dialog, so after waiting on the store they check a guarded pointer before touching a member.
 * Going on to the dashboard or a sales report is only noted inside the dialog; the function that
 * opened it acts on the note after the dialog has closed.
 */
#include "cashier_allocation_dialog.h"

#include "features/staff/state/staff_notifier.h"

#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/cashiers/widgets/cashier_editor_access.h"
#include "features/cashiers/widgets/cashier_editor_form.h"
#include "features/cashiers/widgets/cashier_editor_remove_confirm.h"
#include "features/cashiers/widgets/cashier_editor_roster_row.h"
#include "features/cashiers/widgets/cashier_pin_qr_dialog.h"
#include "features/cashiers/widgets/cashier_roster_messages.h"
#include "features/cashiers/widgets/cashier_sales_report_sheet.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

namespace allocation_dialog_parts {

constexpr int kMaxWidth = 720;
// Not a Qt maximum size: panelGeometry applies this limit each time the card is placed.
constexpr int kMaxHeight = 740;

// Returns a copy, so the entry found stays usable across a co_await even if the roster changes or
// drops it meanwhile. An unknown id gives nullopt, which callers take as removed.
std::optional<CashierAllocationModel> entryWithId(const QString& id)
{
    for (const CashierAllocationModel& e : cashierAllocationProvider().state().allocations)
        if (e.id == id)
            return e;
    return std::nullopt;
}

} // namespace allocation_dialog_parts

using namespace allocation_dialog_parts;

QCoro::Task<> showCashierAllocationDialog(QWidget* parent)
{
    if (!mayManageCashierRoster()) {
        SnackBar::show(parent, cashierRosterRefusal(), SnackKind::refused);
        co_return;
    }
    QPointer<QWidget> host(parent);
    QPointer<CashierAllocationDialog> dialog = new CashierAllocationDialog(parent);
    // Taken while the dialog surely exists and shared with it, so the choice can still be read
    // after closing, when the dialog itself may be gone.
    const std::shared_ptr<const CashierAllocationDialog::Onward> onward = dialog->onward();
    // Named: temporaries inside a co_await expression are not safe under g++ 12.
    auto closing = openAndAwaitAccepted(QPointer<AppDialog>(dialog.data()));
    co_await closing;
    // A parent that was given but has died ends the flow, since there is nothing left to open the
    // next screen on. A null parent from the start is allowed, which is why the guarded pointer
    // alone is not tested.
    if (parent && !host)
        co_return;
    // A plain close leaves both fields unset and nothing follows. If both were set, the dashboard
    // would win.
    if (onward->dashboard) {
        startDetached(routerProvider().push(QStringLiteral("/cashier-dashboard")));
    } else if (onward->salesReportFor) {
        auto report = showCashierSalesReportSheet(host, onward->salesReportFor);
        co_await report;
    }
}

CashierAllocationDialog::CashierAllocationDialog(QWidget* parent) : AppDialog(translate(QStringLiteral("Cashiers & Time Slot Allocation")), parent)
{
    setObjectName("cashierAllocationDialog");
    setTitleIcon(IconKind::groups);
    setFixedCardWidth(kMaxWidth);
    setScrollable(true);
    QWidget* body = panel();
    QVBoxLayout* content = contentLayout();
    // Room between the form's and the rows' edges and the scroll bar.
    content->setContentsMargins(0, 0, 8, 0);

    auto* headRow = new QHBoxLayout;
    m_activeLine = textLabel(QString(), "bodyMedium", body);
    m_activeLine->setObjectName("cashierActiveLine");
    headRow->addWidget(m_activeLine, 1);
    auto* dashboard = new KitButton(translate(QStringLiteral("Cashier Dashboard")), ButtonKind::text, IconKind::analytics, body);
    dashboard->setObjectName("cashierOpenDashboard");
    headRow->addWidget(dashboard, 0, Qt::AlignTop);
    content->addLayout(headRow);

    m_form = new CashierEditorForm(body);
    content->addWidget(m_form);

    auto* rosterHead = new QHBoxLayout;
    m_rosterHeading = textLabel(QString(), "bodyLarge", body);
    m_rosterHeading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    m_rosterHeading->setObjectName("cashierRosterHeading");
    rosterHead->addWidget(m_rosterHeading, 1);
    auto* ownerMode = new KitButton(translate(QStringLiteral("Owner Mode (No Cashier Name)")), ButtonKind::outlined, IconKind::person, body);
    ownerMode->setObjectName("cashierOwnerMode");
    m_ownerMode = ownerMode;
    rosterHead->addWidget(ownerMode);
    content->addLayout(rosterHead);
    m_rosterHint = textLabel(translate(QStringLiteral("Tap a cashier to set them on this counter")), "bodyMedium", body);
    m_rosterHint->setObjectName("cashierRosterHint");
    content->addWidget(m_rosterHint);

    m_empty = textLabel(translate(QStringLiteral("No cashiers allocated yet. Add cashiers above to auto-generate a 4-digit PIN & shift slot.")),
                        "bodyMedium", body, Qt::AlignHCenter);
    m_empty->setObjectName("cashierRosterEmpty");
    content->addWidget(m_empty);
    // The rows get a container of their own, so refresh can find and replace them as its direct
    // children without touching the rest of the dialog.
    m_rows = new QWidget(body);
    m_rows->setObjectName("cashierRosterRows");
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    content->addWidget(m_rows);
    content->addStretch(1);

    KitButton* close = addAction(translate(QStringLiteral("Close")));
    close->setObjectName("cashierDialogClose");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(dashboard, &QPushButton::clicked, this, [this] { goOnward({.dashboard = true}); });
    // Only the store is told; the active line, the hint and the row marks follow through its
    // change signal.
    connect(ownerMode, &QPushButton::clicked, this, [] { cashierAllocationProvider().setActiveCashier(std::nullopt); });
    connect(m_form, &CashierEditorForm::saveRequested, this, [this] { startDetached(save()); });
    connect(&cashierAllocationProvider(), &Notifier::changed, this, &CashierAllocationDialog::refresh);
    // The labels were created without text and the rows do not exist yet, so one call by hand
    // fills them; the connection above only hears later changes.
    refresh();

    // "Pick Staff" offers the staff register, as it is now and as it changes; read once if nothing is held yet.
    StaffNotifier& staff = staffProvider();
    connect(&staff, &Notifier::changed, this, &CashierAllocationDialog::followStaff);
    followStaff();
    // A register that was read and is truly empty counts as loaded, so opening the dialog again
    // does not read it again.
    if (staff.state().listOrEmpty().isEmpty() && !staff.state().loaded())
        startDetached(staff.loadStaff());
}

// Reduces the staff list to the name, role and phone the form offers. Before the register is read
// the list is empty, and so are the choices.
void CashierAllocationDialog::followStaff()
{
    QList<CashierStaffChoice> choices;
    for (const StaffModel& member : staffProvider().state().listOrEmpty())
        choices.append({member.name, member.role, member.phoneNumber});
    setStaffChoices(std::move(choices));
}

CashierAllocationDialog::~CashierAllocationDialog() = default;

void CashierAllocationDialog::setStaffChoices(QList<CashierStaffChoice> staff)
{
    m_form->setStaffChoices(std::move(staff));
}

void CashierAllocationDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter saves from the form's own fields only (they say so themselves); elsewhere, on a row's
    // action, it must not press a button the dialog took as its default.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    AppDialog::keyPressEvent(event);
}

QRect CashierAllocationDialog::panelGeometry(const QSize& overlay) const
{
    QRect box = AppDialog::panelGeometry(overlay);
    // A card over the limit is cut to it and centred again, as the base class placed it for its
    // full height. With an overlay 1000 high and a card of 900, the height becomes 740 and the top
    // (1000 - 740) / 2 = 130. Lower cards keep the base placement.
    if (box.height() > kMaxHeight)
        box = QRect(box.x(), (overlay.height() - kMaxHeight) / 2, box.width(), kMaxHeight);
    return box;
}

// Rebuilds everything that depends on the roster from the store's present state, so it can be
// called at any time and any number of times. Rows are replaced, not updated, so nothing may keep
// a pointer to one across a store change.
void CashierAllocationDialog::refresh()
{
    CashierAllocationNotifier& store = cashierAllocationProvider();
    const QList<CashierAllocationModel>& roster = store.state().allocations;
    const std::optional<CashierAllocationModel> active = store.activeAllocation();
    // The two QChars are Unicode isolate marks that keep the slot text left to right inside a
    // right-to-left sentence. Both values go into one arg call, so a "%2" typed in a cashier's
    // name is not taken for a placeholder.
    m_activeLine->setText(active ? translate(QStringLiteral("Active on POS: %1 (%2)")).arg(active->cashierName, QChar(0x2066) + active->slotDisplay() + QChar(0x2069))
                                 : translate(QStringLiteral("Owner Direct Mode • Cashiers log in on POS with Owner Code + 4-Digit PIN")));
    m_rosterHeading->setText(translate(QStringLiteral("Allocated Cashiers (%1)")).arg(roster.size()));
    m_ownerMode->setVisible(active.has_value());
    // The hint needs someone to tap and nobody chosen yet. With three cashiers and none active the
    // hint shows and the owner button is hidden; choosing one swaps them; an empty roster shows
    // neither the hint nor the rows.
    m_rosterHint->setVisible(!active && !roster.isEmpty());
    m_empty->setVisible(roster.isEmpty());

    // A row may be the sender of the click that led here: it goes once its signal is done.
    for (CashierEditorRosterRow* old : m_rows->findChildren<CashierEditorRosterRow*>(Qt::FindDirectChildrenOnly)) {
        m_rowsLayout->removeWidget(old);
        old->hide();
        // Until the event loop deletes it, the old row is still a child, so its name is cleared to
        // keep lookups by name from finding it beside its replacement.
        old->setObjectName(QString());
        old->deleteLater();
    }
    // Read once for the whole pass, so every row's slot is judged against the same moment, in
    // local time.
    const QDateTime now = Clock::instance().now().toLocalTime();
    for (const CashierAllocationModel& e : roster) {
        auto* row = new CashierEditorRosterRow(e, active && active->id == e.id, e.matchesDateTime(now), m_rows);
        m_rowsLayout->addWidget(row);
        const QString id = e.id;
        const QString name = e.cashierName;
        // From here on "active" means this entry's access flag and hides the optional above, which
        // holds the cashier set on the counter. The row has to be built before this line, since it
        // compares against the outer one.
        const bool active = e.isActive;
        connect(row, &CashierEditorRosterRow::chosen, this, [id] { cashierAllocationProvider().setActiveCashier(id); });
        connect(row, &CashierEditorRosterRow::renewPinRequested, this, [this, id] { startDetached(renewPin(id)); });
        // Passes the state wanted, the opposite of the one this row was built with.
        connect(row, &CashierEditorRosterRow::toggleAccessRequested, this, [this, id, active] { startDetached(toggleAccess(id, !active)); });
        connect(row, &CashierEditorRosterRow::salesReportRequested, this, [this, name] { goOnward({.salesReportFor = name}); });
        connect(row, &CashierEditorRosterRow::editRequested, this, [this, e] { m_form->loadForEdit(e); });
        connect(row, &CashierEditorRosterRow::removeRequested, this, [this, id, name] { startDetached(remove(id, name)); });
    }
    m_rows->setVisible(!roster.isEmpty());
    // New rows know nothing of a renewal already under way, so the mark is put back after each
    // rebuild.
    showRenewing();
}

// Updates the existing rows in place from the store, so a renewal's start and end can be shown
// without a rebuild.
void CashierAllocationDialog::showRenewing()
{
    const CashierAllocationNotifier& store = cashierAllocationProvider();
    for (CashierEditorRosterRow* row : m_rows->findChildren<CashierEditorRosterRow*>(Qt::FindDirectChildrenOnly))
        row->setRenewing(store.isRenewingPin(row->entryId()));
}

void CashierAllocationDialog::sayFailure(const QString& fallback)
{
    sayCashierRosterFailure(this, fallback);
}

void CashierAllocationDialog::sayNotice()
{
    sayCashierRosterNotice(this);
}

// The choice must be written before reject, because closing is what lets the waiting opener go on
// and read it.
void CashierAllocationDialog::goOnward(Onward onward)
{
    *m_onward = std::move(onward);
    reject();
}

// Adds a new entry or edits an existing one, depending on whether the form holds an editing id.
// The form is cleared once the store has accepted the change, or when the edited entry no longer
// exists; after a failure the input stays.
QCoro::Task<> CashierAllocationDialog::save()
{
    // A second request while one is stored is dropped, so it cannot add the same cashier twice.
    // Each later exit with the dialog still alive has to clear this flag and the form's busy
    // state, or saving would stay blocked.
    if (m_saving)
        co_return;
    const QString name = m_form->cashierName();
    if (name.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("Please enter Cashier Name.")), SnackKind::refused, std::chrono::seconds(4));
        co_return;
    }
    QPointer<CashierAllocationDialog> self(this);
    CashierAllocationNotifier& store = cashierAllocationProvider();
    m_saving = true;
    m_form->setBusy(true);
    if (!m_form->editingId()) {
        const QString phone = m_form->phone();
        const std::optional<QString> givenPhone = phone.isEmpty() ? std::nullopt : std::optional<QString>(phone);
        auto adding = store.addAllocation(name, m_form->counterName(), m_form->endTime(), givenPhone, m_form->slotName(), m_form->startTime());
        const std::optional<IssuedCashierPin> added = co_await adding;
        if (!self)
            co_return;
        m_saving = false;
        m_form->setBusy(false);
        // Not stored: what the owner typed stays for another try.
        if (!added) {
            sayFailure(translate(QStringLiteral("The cashier was not saved.")));
            co_return;
        }
        m_form->reset();
        sayNotice();
        // The PIN comes from the result of the add, not from the form or the roster. The last
        // argument is false for a first PIN and true in renewPin.
        auto showing = showCashierPinQrDialog(this, added->entry, added->pin, false);
        co_await showing;
        co_return;
    }
    // Looked up again at saving time, because the entry may have been removed while the form was
    // open.
    const std::optional<CashierAllocationModel> editing = entryWithId(*m_form->editingId());
    if (!editing) {
        m_saving = false;
        m_form->setBusy(false);
        m_form->reset();
        SnackBar::show(this, translate(QStringLiteral("This cashier was removed meanwhile; nothing was changed.")), SnackKind::warning);
        co_return;
    }
    // Only the edited fields: a stop or a renewal landing while this is saved stays as it is.
    CashierEntryEdit changed{.cashierName = name};
    // An emptied phone field clears the stored phone: the entry saved is the one the owner saw.
    const QString phone = m_form->phone();
    changed.phone = phone.isEmpty() ? std::nullopt : std::optional<QString>(phone);
    // An emptied counter or slot name is stored as a fixed default text rather than as blank,
    // unlike the phone, which may be cleared.
    changed.counterName = m_form->counterName().isEmpty() ? QStringLiteral("Main Counter") : m_form->counterName();
    changed.slotName = m_form->slotName().isEmpty() ? QStringLiteral("Custom Shift") : m_form->slotName();
    changed.startTime = m_form->startTime();
    changed.endTime = m_form->endTime();
    auto updating = store.editAllocation(editing->id, changed);
    const bool updated = co_await updating;
    if (!self)
        co_return;
    m_saving = false;
    m_form->setBusy(false);
    if (!updated) {
        sayFailure(translate(QStringLiteral("The cashier was not saved.")));
        co_return;
    }
    m_form->reset();
    sayNotice();
}

// The id is taken by value, as in the other row actions: a store change deletes the row and the
// lambda that started this, while the coroutine still needs the id after waiting.
QCoro::Task<> CashierAllocationDialog::renewPin(QString id)
{
    CashierAllocationNotifier& store = cashierAllocationProvider();
    if (store.isRenewingPin(id))
        co_return;
    QPointer<CashierAllocationDialog> self(this);
    auto renewing = store.regeneratePin(id);
    // A QCoro task starts running when it is called, so the store can already report the renewal
    // here, before the wait, and the row shows it at once.
    showRenewing();
    const std::optional<QString> pin = co_await renewing;
    if (!self)
        co_return;
    showRenewing();
    if (!pin) {
        sayFailure(translate(QStringLiteral("No new PIN was issued. Try again once online.")));
        co_return;
    }
    sayNotice();
    // Read after the renewal so the dialog shows the entry as it is now. If it was removed
    // meanwhile, no PIN is shown.
    const std::optional<CashierAllocationModel> entry = entryWithId(id);
    if (!entry)
        co_return;
    auto showing = showCashierPinQrDialog(this, *entry, pin, true);
    co_await showing;
}

// Here "active" is the state to reach, and it also picks the failure text: for an entry with
// access the row asks for false, so a failure says that access was not stopped.
QCoro::Task<> CashierAllocationDialog::toggleAccess(QString id, bool active)
{
    QPointer<CashierAllocationDialog> self(this);
    auto toggling = cashierAllocationProvider().toggleCashierAccess(id, active);
    const bool done = co_await toggling;
    if (!self)
        co_return;
    if (!done)
        sayFailure(active ? translate(QStringLiteral("Access was not restored.")) : translate(QStringLiteral("Access was not stopped.")));
    else
        sayNotice();
}

QCoro::Task<> CashierAllocationDialog::remove(QString id, QString name)
{
    QPointer<CashierAllocationDialog> self(this);
    auto asking = confirmRemoveCashier(this, name);
    const bool confirmed = co_await asking;
    // The dialog may have been closed while the question was open; then nothing is deleted, even
    // if the answer was yes.
    if (!self || !confirmed)
        co_return;
    auto removing = cashierAllocationProvider().deleteAllocation(id);
    const bool removed = co_await removing;
    if (!self)
        co_return;
    if (!removed) {
        sayFailure(translate(QStringLiteral("The cashier was not removed.")));
        co_return;
    }
    // If the form was editing the removed entry it is cleared, since its id no longer leads
    // anywhere. A form holding a new cashier has no id, never compares equal and keeps its input.
    if (m_form->editingId() == id)
        m_form->reset();
    sayNotice();
}

} // namespace tv

#include "moc_cashier_allocation_dialog.cpp"
