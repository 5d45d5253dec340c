/*
 * Builds the page of one entry from inputs that stay fixed and keeps its card current. The
 * constructor lays out the lasting parts, then refresh() fills the card and refreshBackup() the
 * backup box; both run again when a store or the sync count reports a change. refresh() also works
 * out the linked party and the ids behind the party name, which editEntry() and openLinkedLedger()
 * use later. Editing, deleting and removing the attachment run as detached coroutines that share
 * m_busy, hold the page by QPointer and call leave(true) on success.
 */
#include "transaction_detail_screen.h"

#include "core/app_context.h"
#include "core/offline/sync_engine.h"
#include "core/routing/extra_reader.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/entry_form/state/entry_categories.h"
#include "features/entry_form/state/entry_form_saver.h"
#include "features/ledger/services/entry_detail_texts.h"
#include "features/ledger/state/entry_backup.h"
#include "features/ledger/state/entry_cash_copy.h"
#include "features/ledger/state/entry_changes.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/ledger/widgets/desktop_attachment_preview.h"
#include "features/ledger/widgets/entry_detail_actions.h"
#include "features/ledger/widgets/entry_detail_confirm.h"
#include "features/ledger/widgets/entry_detail_parts.h"
#include "features/ledger/widgets/reading_edges.h"
#include "features/parties/widgets/linked_party_badge.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Red marks an entry that was given and green one that was received; the running balance reuses
// the pair for below zero and for zero or more.
const QColor kDetailGaveRed(0xD3, 0x2F, 0x2F);
const QColor kDetailGotGreen(0x00, 0xC8, 0x53);
const QColor kDetailInk(0x1E, 0x29, 0x3B);
const QColor kDetailMuted(0x64, 0x74, 0x8B);
const QColor kDetailDivider(0xE5, 0xE7, 0xEB);
const QColor kBackedUpGreen(0x2E, 0x7D, 0x32);
const QColor kWaitingAmber(0xB4, 0x53, 0x09);

// A null name becomes an empty string before it reaches the shared label helper, so unnamed labels
// can leave the argument out.
QLabel* detailLabel(const QString& text, const QColor& colour, int px, int weight, QWidget* parent, const char* name = nullptr)
{
    return entry_detail_parts::label(text, colour, px, weight, parent, QLatin1String(name));
}

QFrame* divider(QWidget* parent)
{
    return entry_detail_parts::divider(kDetailDivider, parent);
}

// Makes names comparable whatever their case and outer spaces: " Ali " and "ali" both become
// "ali".
QString lowerTrimmed(const QString& s)
{
    return s.trimmed().toLower();
}

// Asks the resolver's own name lookup, so the customer and supplier flags follow the same matching
// rule as the ids taken from it.
bool sameName(const PartyNames& names, const QString& wanted)
{
    return LinkedPartyResolver::firstNamed(names, wanted).has_value();
}

} // namespace

// Only the entry is required. The other arguments fall back one by one, so a wrong type in one of
// them does not stop the page from opening.
TransactionDetailScreen::Inputs TransactionDetailScreen::Inputs::fromPageArgs(const QVariantMap& args)
{
    Inputs in;
    // The entry is taken as a typed record first and as a JSON map second; a value of another kind
    // leaves it unset and ends in the RouteError below.
    const QVariant record = args.value(QStringLiteral("transaction"));
    std::optional<TransactionModel> entry;
    if (extra::isRecord(record, "tv::TransactionModel"))
        entry = record.value<TransactionModel>();
    else if (extra::isMap(record))
        entry = TransactionModel::fromJson(QJsonObject::fromVariantMap(extra::toMap(record)));
    if (!entry)
        throw RouteError(QStringLiteral("\"transaction\" of /transaction-detail is not an entry"));
    in.entry = *entry;
    in.partyName = extra::text(args, QStringLiteral("partyName")).value_or(translate(QStringLiteral("Unknown")));
    const QVariant balance = args.value(QStringLiteral("runningBalance"));
    // A balance that is not a number, or one Money cannot hold, becomes zero instead of an error.
    in.runningBalance = extra::isNumber(balance) ? Money::fromDouble(balance.toDouble()).value_or(Money{}) : Money{};
    // When this is neither a record nor a map, linkedParty stays empty and refresh() looks the
    // party up itself.
    const QVariant linked = args.value(QStringLiteral("linkedParty"));
    if (extra::isRecord(linked, "tv::LinkedPartyInfo"))
        in.linkedParty = linked.value<LinkedPartyInfo>();
    else if (extra::isMap(linked))
        in.linkedParty = LinkedPartyInfo::fromMap(extra::toMap(linked));
    return in;
}

// The card rows and the delete button must exist before refresh() runs, and the backup box before
// refreshBackup(), so both calls come last.
TransactionDetailScreen::TransactionDetailScreen(Inputs inputs, QWidget* parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("transactionDetailScreen"));
    setProperty("tvRole", "page");
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground);
    // Worked out once for the bar, which is enough because the entry does not change while the
    // page lives.
    const QColor direction = entry_detail::gave(m_inputs.entry) ? kDetailGaveRed : kDetailGotGreen;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(translate(QStringLiteral("Entry Detail")), this);
    m_bar->setObjectName(QStringLiteral("detailAppBar"));
    // The object name in the selector keeps the colour on the bar itself; a bare background rule
    // would also reach its child widgets.
    m_bar->setStyleSheet(QStringLiteral("QWidget#detailAppBar { background: %1; }").arg(direction.name()));
    // A member pointer does not carry leave()'s default argument, so a lambda makes the call and
    // the page closes without a result.
    connect(m_bar, &AppBar::backRequested, this, [this] { leave(); });
    column->addWidget(m_bar);

    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    m_card = new QFrame(body);
    m_card->setObjectName(QStringLiteral("detailCard"));
    m_card->setStyleSheet(QStringLiteral("QFrame#detailCard { background: white; border-radius: 16px; border: 1px solid %1; }")
                              .arg(kDetailDivider.name()));
    // This layout belongs to the card for good, while its rows are thrown away and rebuilt by each
    // refresh().
    m_cardRows = new QVBoxLayout(m_card);
    m_cardRows->setContentsMargins(0, 0, 0, 0);
    m_cardRows->setSpacing(0);
    rows->addWidget(m_card);

    m_backupBox = new QFrame(body);
    m_backupBox->setObjectName(QStringLiteral("detailBackupBox"));
    auto* backupRow = new QHBoxLayout(m_backupBox);
    backupRow->setContentsMargins(14, 12, 14, 12);
    m_backupText = new QLabel(m_backupBox);
    m_backupText->setObjectName(QStringLiteral("detailBackup"));
    backupRow->addWidget(m_backupText, 1);
    rows->addWidget(m_backupBox);

    m_delete = new KitButton(translate(QStringLiteral("DELETE ENTRY")), ButtonKind::danger, IconKind::bin, body);
    m_delete->setObjectName(QStringLiteral("detailDeleteEntry"));
    connect(m_delete, &QPushButton::clicked, this, &TransactionDetailScreen::deleteEntry);
    rows->addWidget(m_delete);
    rows->addStretch(1);
    // The stretch of 1 gives the scrolling part the spare height, so the share bar below keeps its
    // own size.
    column->addWidget(scrollColumn(body, {.maxWidth = 640, .margins = {16, 16, 16, 16}}), 1);

    // The share buttons stay put under the scrolling part.
    const entry_detail_parts::ShareBar share = entry_detail_parts::shareBar(QStringLiteral("detail"), this);
    m_whatsApp = share.whatsApp;
    m_sms = share.sms;
    connect(m_whatsApp, &QPushButton::clicked, this, &TransactionDetailScreen::shareWhatsApp);
    connect(m_sms, &QPushButton::clicked, this, &TransactionDetailScreen::shareSms);
    column->addWidget(share.bar);

    // The page is the receiver in each connection below, so Qt drops them when it is destroyed and
    // the longer-lived stores never call a dead page.
    ProviderScope& scope = AppContext::current().scope();
    connect(&customersProvider(scope), &Notifier::changed, this, &TransactionDetailScreen::refresh);
    connect(&suppliersProvider(scope), &Notifier::changed, this, &TransactionDetailScreen::refresh);
    // The banks' names only: their balances would read the whole ledger and cash book.
    connect(&bankAccountsProvider(scope), &Notifier::changed, this, &TransactionDetailScreen::refresh);
    // The backup state depends on the sync queue and not on the party lists, so it has its own
    // slot and leaves the card's rows alone.
    connect(&SyncEngine::instance(), &SyncEngine::unsyncedCountChanged, this, &TransactionDetailScreen::refreshBackup);
    // The signals tell of later changes only; these two calls give the page its first content.
    refresh();
    refreshBackup();
}

TransactionDetailScreen::~TransactionDetailScreen() = default;

// Works in two steps: it first settles who the party and the linked party are from the current
// lists, then empties the card and builds each row again. It can run at any time, so it takes
// nothing from the old rows.
void TransactionDetailScreen::refresh()
{
    const TransactionModel& e = m_inputs.entry;
    const QString& party = m_inputs.partyName;
    const EntryPartyLists lists = EntryFormSaver::currentLists(AppContext::current().scope());
    // The two flags are independent: a name found in both lists sets both, and both ids then go
    // into the lookup of the linked party.
    m_partyIsCustomer = sameName(lists.customers, party);
    m_partyIsSupplier = sameName(lists.suppliers, party);
    // The id comes from the party's name, not from the entry, so an entry that carries no customer
    // id can still be tied to a customer.
    m_resolvedCustomerId = m_partyIsCustomer ? LinkedPartyResolver::firstNamed(lists.customers, party) : std::nullopt;
    if (m_partyIsCustomer && !m_resolvedCustomerId)
        m_resolvedCustomerId = e.customerId;
    m_resolvedSupplierId = m_partyIsSupplier ? LinkedPartyResolver::firstNamed(lists.suppliers, party) : std::nullopt;
    if (m_partyIsSupplier && !m_resolvedSupplierId)
        m_resolvedSupplierId = e.supplierId;

    // A linked party given by the opener wins; the lookup runs only without one. Starting from the
    // inputs each time lets a party dropped by an earlier refresh be judged again.
    m_linked = m_inputs.linkedParty;
    if (!m_linked)
        m_linked = LinkedPartyResolver::forTransaction(e, lists.banks, lists.customers, lists.suppliers,
                                                       LedgerViewer{m_resolvedCustomerId, m_resolvedSupplierId});
    // The ledger's own party is never shown as the other side (an absent id matches an absent one).
    if (m_linked && (m_linked->id == e.customerId || m_linked->id == e.supplierId || lowerTrimmed(m_linked->name) == lowerTrimmed(party)))
        m_linked.reset();

    // Taking an item out of the layout does not remove its widget, which would stay on the card as
    // its child, so the widget and the item are deleted separately.
    while (QLayoutItem* item = m_cardRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool gave = entry_detail::gave(e);
    const QColor direction = gave ? kDetailGaveRed : kDetailGotGreen;
    // The rights are asked for again at each rebuild; the attachment's remove action and the edit
    // button both depend on this one answer.
    const bool mayEdit = DeviceSessionService::instance().canEdit();
    bool first = true;
    // Puts a divider before each row except the first. Optional rows can therefore be left out
    // without a doubled line or one at the card's edge.
    const auto addRow = [&](QWidget* row) {
        if (!first)
            m_cardRows->addWidget(divider(m_card));
        first = false;
        m_cardRows->addWidget(row);
    };
    // Labels are created with the card as parent, but setLayout() moves them under the new row
    // widget. Deleting the row in the loop above therefore deletes its labels too.
    const auto padded = [&](QLayout* layout) {
        auto* row = new QWidget(m_card);
        layout->setContentsMargins(16, 14, 16, 14);
        row->setLayout(layout);
        return row;
    };

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* avatar = detailLabel(entry_detail::avatarLetter(party), direction, 20, 700, m_card, "detailAvatar");
    // The fixed side of 44 and the radius of 22 below belong together: half the side turns the
    // square into a circle.
    avatar->setFixedSize(44, 44);
    avatar->setAlignment(Qt::AlignCenter);
    // Appended to the label's own style sheet, because setting a new one alone would discard the
    // style already there.
    avatar->setStyleSheet(avatar->styleSheet() + QStringLiteral("background: %1; border-radius: 22px;").arg(KitTheme::rgba(direction, 0.14)));
    header->addWidget(avatar);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    who->addWidget(detailLabel(party, kDetailInk, 16, 600, m_card, "detailPartyName"));
    who->addWidget(detailLabel(entry_detail::pageDateText(e.transactionDate), kDetailMuted, 12, 400, m_card, "detailDate"));
    header->addLayout(who, 1);
    auto* money = new QVBoxLayout;
    money->setSpacing(2);
    auto* amount = detailLabel(QStringLiteral("Rs ") + entry_detail::wholeRupees(e.amount), direction, 20, 800, m_card, "detailAmount");
    amount->setAlignment(reading_edges::trailing());
    auto* way = detailLabel(translate(entry_detail::directionText(e)), direction, 12, 600, m_card, "detailDirection");
    way->setAlignment(reading_edges::trailing());
    money->addWidget(amount);
    money->addWidget(way);
    header->addLayout(money);
    addRow(padded(header));

    // An absent address and an empty one both mean no attachment, and then the row is left out.
    if (e.attachmentUrl && !e.attachmentUrl->isEmpty()) {
        // Stays an empty function for a user who may not edit, and the preview is handed that
        // instead of an action.
        std::function<void()> remove;
        if (mayEdit)
            remove = [this] { removeAttachment(); };
        auto* box = new QVBoxLayout;
        box->addWidget(new DesktopAttachmentPreview(*e.attachmentUrl, remove, false, m_card));
        addRow(padded(box));
    }

    if (m_linked)
        addRow(entry_detail_parts::linkedPartyRows(*m_linked, direction, kDetailMuted, false, QStringLiteral("detail"),
                                                   [this] { openLinkedLedger(); }, m_card));

    // The category and notes rows appear only when their helper returns a value, so an entry
    // without them gets no empty row.
    if (const auto category = entry_detail::category(e)) {
        auto* row = new QHBoxLayout;
        row->addWidget(detailLabel(translate(QStringLiteral("Category")), kDetailMuted, 13, 600, m_card), 1);
        auto* chip = detailLabel(EntryCategories::shownName(*category), direction, 12, 600, m_card, "detailCategory");
        chip->setStyleSheet(chip->styleSheet()
                            + QStringLiteral("background: %1; border-radius: 10px; padding: 3px 10px;").arg(KitTheme::rgba(direction, 0.12)));
        row->addWidget(chip);
        addRow(padded(row));
    }

    if (const auto notes = entry_detail::shownNotes(e)) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(detailLabel(translate(QStringLiteral("Notes")), kDetailMuted, 12, 600, m_card));
        QLabel* text = detailLabel(*notes, kDetailInk, 14, 400, m_card, "detailNotes");
        // Notes can be long: wrapping keeps them within the card's width, and the mouse selection
        // lets the user copy them.
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->addWidget(text);
        addRow(padded(box));
    }

    {
        auto* row = new QHBoxLayout;
        row->addWidget(detailLabel(translate(QStringLiteral("Running Balance")), kDetailMuted, 13, 600, m_card), 1);
        // Zero counts as green, since only a balance below zero is negative: 0 and 250 are green,
        // -250 is red. The figure is the opener's and is not worked out again here.
        const QColor colour = !m_inputs.runningBalance.isNegative() ? kDetailGotGreen : kDetailGaveRed;
        row->addWidget(detailLabel(QStringLiteral("Rs ") + entry_detail::wholeRupees(m_inputs.runningBalance), colour, 15, 700, m_card,
                                   "detailRunningBalance"));
        addRow(padded(row));
    }

    if (mayEdit) {
        auto* edit = new QPushButton(translate(QStringLiteral("EDIT ENTRY")), m_card);
        edit->setObjectName(QStringLiteral("detailEditEntry"));
        edit->setCursor(Qt::PointingHandCursor);
        edit->setMinimumHeight(48);
        // The edit button is the card's last row, so its focus background repeats the card's
        // radius of 16 at the two bottom corners.
        edit->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-weight: 700; border: none; background: transparent; letter-spacing: 1px; }"
                                           "QPushButton:focus { background: %2; border-bottom-left-radius: 16px; border-bottom-right-radius: 16px; }")
                                .arg(direction.name(), KitTheme::rgba(direction, 0.10)));
        connect(edit, &QPushButton::clicked, this, &TransactionDetailScreen::editEntry);
        addRow(edit);
    }
    // The delete button lies outside the card and survives the rebuild, so it is shown or hidden
    // instead of created anew.
    m_delete->setVisible(DeviceSessionService::instance().canDelete());
}

// Shows the last known answer at once and replaces it when the new reading comes back.
void TransactionDetailScreen::refreshBackup()
{
    // An entry without id is a party's opening balance worked out on this device, not a row.
    m_backupBox->setVisible(!m_inputs.entry.id.isEmpty());
    if (m_inputs.entry.id.isEmpty())
        return;
    // Records the answer and paints text and box from it; an unknown state looks the same as one
    // not backed up.
    const auto show = [this](std::optional<bool> backedUp) {
        m_backedUp = backedUp;
        const bool yes = backedUp.value_or(false);
        const QColor colour = yes ? kBackedUpGreen : kWaitingAmber;
        m_backupText->setText(yes ? translate(QStringLiteral("Entry is backed up")) : translate(QStringLiteral("Entry is not backed up yet")));
        m_backupText->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent;").arg(colour.name()));
        m_backupBox->setStyleSheet(QStringLiteral("QFrame#detailBackupBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                       .arg(KitTheme::rgba(colour, 0.08), KitTheme::rgba(colour, 0.30)));
    };
    // Only the first call shows the waiting state. Later calls keep the previous answer during the
    // reading, so a backed-up entry does not flash amber each time the sync count changes.
    if (!m_backedUp)
        show(false);
    // The lambda captures nothing and gets all it needs as parameters, which are copied into the
    // coroutine and outlive this call. "show" holds a bare pointer to the page, so it may be
    // called only after self is checked.
    startDetached([](QPointer<TransactionDetailScreen> self, QString id, auto show) -> QCoro::Task<> {
        const bool backedUp = co_await EntryBackup::isBackedUp(id);
        if (self)
            show(backedUp);
    }(this, m_inputs.entry.id, show));
}

void TransactionDetailScreen::leave(const QVariant& result)
{
    entry_detail_parts::leave(result);
}

// Escape does the same as the bar's back button; other keys go on to the base class.
void TransactionDetailScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Collects what the form needs while the page surely exists, then reads the cash-book copy and
// opens the form in a coroutine. The page closes only if the form reports a save.
void TransactionDetailScreen::editEntry()
{
    // m_busy is shared by editing, deleting and attachment removal, so none of them starts while
    // another is reading or changing the entry.
    if (m_busy)
        return;
    const TransactionModel& e = m_inputs.entry;
    // An absent id becomes an invalid QVariant, so the key is still in the map but carries no
    // value.
    const auto orNull = [](const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); };
    // The id stored in the entry goes first and the one found by name only fills a gap: with "c1"
    // in the entry and "c2" by name, the form gets "c1".
    const std::optional<QString> customerId = e.customerId ? e.customerId : m_resolvedCustomerId;
    const std::optional<QString> supplierId = e.supplierId ? e.supplierId : m_resolvedSupplierId;
    // The bank keys are filled only for a linked bank, whereas the linkedParty keys describe a
    // linked party of whatever type.
    const bool bank = m_linked && m_linked->type == LinkedPartyInfo::kBank;
    QVariantMap extra{
        {"editTransaction", QVariant::fromValue(e)},
        {"customerName", m_partyIsCustomer ? QVariant(m_inputs.partyName) : QVariant()},
        {"supplierName", m_partyIsSupplier ? QVariant(m_inputs.partyName) : QVariant()},
        {"partyName", m_inputs.partyName},
        {"customerId", orNull(customerId)},
        {"supplierId", orNull(supplierId)},
        {"bankId", bank ? orNull(m_linked->id) : QVariant()},
        {"bankName", bank ? QVariant(m_linked->name) : QVariant()},
        {"linkedPartyName", m_linked ? QVariant(m_linked->name) : QVariant()},
        {"linkedPartyType", m_linked ? QVariant(m_linked->type) : QVariant()},
        {"linkedPartyId", m_linked ? orNull(m_linked->id) : QVariant()},
    };
    // Set before the coroutine starts, so a second click during the reading returns at the check
    // above.
    m_busy = true;
    startDetached([](QPointer<TransactionDetailScreen> self, QVariantMap extra, QString id) -> QCoro::Task<> {
        // The form edits the cash-book copy with the entry; it is looked up in the file.
        QCoro::Task<std::optional<CashEntryModel>> reading = entry_cash_copy::read(AppContext::current(), id);
        const std::optional<CashEntryModel> copy = co_await reading;
        if (!self)
            co_return;
        // Released before the form opens, because only the reading needs guarding; a cancelled
        // form then leaves the page usable with nothing to reset.
        self->m_busy = false;
        extra.insert(QStringLiteral("editCashEntry"), copy ? QVariant::fromValue(*copy) : QVariant());
        // Only a result that really is a bool and true counts as saved. toBool() alone would also
        // accept other types, such as a non-empty text.
        const QVariant saved = co_await routerProvider().push(QStringLiteral("/add-transaction"), extra);
        // The form's save went through the ledger and cash stores, which show it as stored.
        if (!self || !(saved.typeId() == QMetaType::Bool && saved.toBool()))
            co_return;
        self->leave(true);
    }(this, extra, e.id));
}

// Asks first, then removes the entry through EntryChanges. The page closes on success and stays
// open with an error message on failure.
void TransactionDetailScreen::deleteEntry()
{
    if (m_busy)
        return;
    startDetached([](QPointer<TransactionDetailScreen> self) -> QCoro::Task<> {
        const bool yes = co_await confirmEntryDelete(self->window());
        // The page may have gone while the question was open, so self is tested before the entry
        // is read. An entry for which deleteId() gives nothing is left as it is.
        if (!self || !yes || !entry_detail::deleteId(self->m_inputs.entry))
            co_return;
        // Set only after a yes, so the early return above has no busy state to undo.
        self->m_busy = true;
        self->m_delete->setBusy(true);
        const EntryChangeOutcome outcome = co_await EntryChanges::remove(self->m_inputs.entry);
        if (!self)
            co_return;
        // Cleared before the outcome is looked at, so the button works again when the removal
        // failed and the user wants to retry.
        self->m_busy = false;
        self->m_delete->setBusy(false);
        if (!outcome.done) {
            SnackBar::show(self->window(), translate(outcome.error), SnackKind::error);
            co_return;
        }
        self->leave(true);
    }(this));
}

// Follows the same path as deleteEntry(), but clears only the attachment and confirms success with
// a message before closing.
void TransactionDetailScreen::removeAttachment()
{
    if (m_busy)
        return;
    startDetached([](QPointer<TransactionDetailScreen> self) -> QCoro::Task<> {
        const bool yes = co_await confirmAttachmentRemoval(self->window());
        // An entry without an id has no stored row to change, so it ends here even after a yes.
        if (!self || !yes || self->m_inputs.entry.id.isEmpty())
            co_return;
        self->m_busy = true;
        const EntryChangeOutcome outcome = co_await EntryChanges::clearAttachment(self->m_inputs.entry, true);
        if (!self)
            co_return;
        self->m_busy = false;
        if (!outcome.done) {
            SnackBar::show(self->window(), translate(outcome.error), SnackKind::error);
            co_return;
        }
        // The message is put on the window and not on this page, which the next line closes.
        SnackBar::show(self->window(), translate(QStringLiteral("Image has been removed")), SnackKind::success);
        self->leave(true);
    }(this));
}

// Both ways of sharing send the same text made from the entry; only the link that carries it
// differs.
void TransactionDetailScreen::shareSms()
{
    shareBySms(this, entry_detail::smsLink(entry_detail::shareText(m_inputs.entry)));
}

void TransactionDetailScreen::shareWhatsApp()
{
    shareByWhatsApp(this, entry_detail::whatsAppLink(entry_detail::shareText(m_inputs.entry)));
}

// Does nothing without a linked party or without a route for it. The id is handed on with the
// route, so linkedLedgerRoute() must give a route only for a party that has one.
void TransactionDetailScreen::openLinkedLedger()
{
    if (const std::optional<QString> route = m_linked ? linkedLedgerRoute(*m_linked) : std::nullopt)
        startDetached(routerProvider().push(*route, *m_linked->id));
}

} // namespace tv

#include "moc_transaction_detail_screen.cpp"
