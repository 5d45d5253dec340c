/*
 * Shows one cash entry with its party, attachment and notes, and lets the user edit, delete or
 * share it. The page arguments are parsed into inputs, which stay as the fallback, while refresh()
 * takes the store's copy as the current entry and rebuilds the card from it when the cash,
 * customer, supplier, bank or currency state changes. Editing and sharing use that current copy;
 * deleting goes by the entry's id. Edit and delete run as detached coroutines that may outlive the
 * page, and the busy flag they set holds off Escape, a second edit or delete and the linked
 * ledger.
 */
#include "cash_entry_detail_screen.h"

#include "cash_entry_detail_texts.h"
#include "core/app_context.h"
#include "core/ledger/party_link_helper.h"
#include "core/routing/extra_reader.h"
#include "core/routing/route_state.h"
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
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/services/entry_detail_texts.h"
#include "features/ledger/widgets/desktop_attachment_preview.h"
#include "features/ledger/widgets/entry_detail_actions.h"
#include "features/ledger/widgets/entry_detail_confirm.h"
#include "features/ledger/widgets/entry_detail_parts.h"
#include "features/ledger/widgets/reading_edges.h"
#include "features/parties/services/linked_party_resolver.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// coloursFor() fills these by position, so a field added or moved here must be added or moved in
// both of its lists too.
struct DetailColours {
    QColor in, out, ink, muted, divider, card;
};

// Takes the theme as an argument instead of asking KitTheme, because refresh() needs the light set
// in the dark theme as well.
DetailColours coloursFor(bool dark)
{
    if (dark)
        return {QColor(0x4A, 0xDE, 0x80), QColor(0xF8, 0x71, 0x71), QColor(0xF1, 0xF5, 0xF9), QColor(0x94, 0xA3, 0xB8),
                QColor(0x33, 0x41, 0x55), QColor(0x1E, 0x29, 0x3B)};
    return {QColor(0x00, 0xA8, 0x45), QColor(0xD3, 0x2F, 0x2F), QColor(0x1E, 0x29, 0x3B), QColor(0x64, 0x74, 0x8B),
            QColor(0xE5, 0xE7, 0xEB), QColor(Qt::white)};
}

// Without a name the label is handed an empty one, as the small section headings are.
QLabel* detailLabel(const QString& text, const QColor& colour, int px, int weight, QWidget* parent, const char* name = nullptr)
{
    return entry_detail_parts::label(text, colour, px, weight, parent, QLatin1String(name));
}

// Read from the provider at each call, so a changed currency shows at the next refresh and in the
// next shared text.
QString currencySymbol()
{
    return currencyProvider(AppContext::current().scope()).state().symbol();
}

} // namespace

// Accepts the entry and the linked party either as the typed value or as a map of their fields.
// The entry is required; the party name and the link may be missing.
CashEntryDetailScreen::Inputs CashEntryDetailScreen::Inputs::fromPageArgs(const QVariantMap& args)
{
    Inputs in;
    const QVariant record = args.value(QStringLiteral("entry"));
    std::optional<CashEntryModel> entry;
    if (extra::isRecord(record, "tv::CashEntryModel"))
        entry = record.value<CashEntryModel>();
    else if (extra::isMap(record))
        entry = CashEntryModel::fromJson(QJsonObject::fromVariantMap(extra::toMap(record)));
    // An entry in neither form ends here, so the screen can rely on having one to show and an id
    // to delete by.
    if (!entry)
        throw RouteError(QStringLiteral("\"entry\" of /cash-entry-detail is not a cash entry"));
    in.entry = *entry;
    const std::optional<QString> name = extra::text(args, QStringLiteral("partyName"));
    // A missing name and the plain word "Unknown" both become the translated word; another name is
    // kept as it came.
    in.partyName = !name || *name == QLatin1String("Unknown") ? translate(QStringLiteral("Unknown")) : *name;
    const QVariant linked = args.value(QStringLiteral("linkedParty"));
    if (extra::isRecord(linked, "tv::LinkedPartyInfo"))
        in.linkedParty = linked.value<LinkedPartyInfo>();
    else if (extra::isMap(linked))
        in.linkedParty = LinkedPartyInfo::fromMap(extra::toMap(linked));
    return in;
}

// Builds the parts that last as long as the page; the rows of the card are left to refresh().
// m_current is copied from m_inputs, not from the moved-from parameter, so m_inputs has to be
// declared before it.
CashEntryDetailScreen::CashEntryDetailScreen(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_current(m_inputs.entry)
{
    setObjectName(QStringLiteral("cashEntryDetailScreen"));
    setProperty("tvRole", "page");
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(translate(QStringLiteral("Entry Detail")), this);
    m_bar->setObjectName(QStringLiteral("cashDetailAppBar"));
    connect(m_bar, &AppBar::backRequested, this, [this] { leave(); });
    column->addWidget(m_bar);

    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    m_card = new QFrame(body);
    m_card->setObjectName(QStringLiteral("cashDetailCard"));
    m_cardRows = new QVBoxLayout(m_card);
    m_cardRows->setContentsMargins(0, 0, 0, 0);
    m_cardRows->setSpacing(0);
    rows->addWidget(m_card);

    m_delete = new KitButton(translate(QStringLiteral("DELETE ENTRY")), ButtonKind::danger, IconKind::bin, body);
    m_delete->setObjectName(QStringLiteral("cashDetailDelete"));
    connect(m_delete, &QPushButton::clicked, this, &CashEntryDetailScreen::deleteEntry);
    rows->addWidget(m_delete);
    // Takes up the spare height, so a short entry keeps its card and delete button at the top.
    rows->addStretch(1);
    column->addWidget(scrollColumn(body, {.maxWidth = 640, .margins = {16, 16, 16, 16}}), 1);

    // The share buttons stay put under the scrolling part.
    const entry_detail_parts::ShareBar share = entry_detail_parts::shareBar(QStringLiteral("cashDetail"), this);
    m_whatsApp = share.whatsApp;
    m_sms = share.sms;
    connect(m_whatsApp, &QPushButton::clicked, this, &CashEntryDetailScreen::shareWhatsApp);
    connect(m_sms, &QPushButton::clicked, this, &CashEntryDetailScreen::shareSms);
    column->addWidget(share.bar);

    // These states supply what refresh() reads: the entry, the party and bank names, and the
    // currency symbol. With the page as receiver, the connections end when it is destroyed.
    ProviderScope& scope = AppContext::current().scope();
    connect(&cashEntryProvider(scope), &Notifier::changed, this, &CashEntryDetailScreen::refresh);
    connect(&customersProvider(scope), &Notifier::changed, this, &CashEntryDetailScreen::refresh);
    connect(&suppliersProvider(scope), &Notifier::changed, this, &CashEntryDetailScreen::refresh);
    connect(&bankAccountsProvider(scope), &Notifier::changed, this, &CashEntryDetailScreen::refresh);
    connect(&currencyProvider(scope), &Notifier::changed, this, &CashEntryDetailScreen::refresh);
    // Comes last because it uses the bar, the card and the delete button made above.
    refresh();
}

CashEntryDetailScreen::~CashEntryDetailScreen() = default;

QString CashEntryDetailScreen::shareText() const
{
    return cash_entry_detail::shareText(m_current, currencySymbol());
}

// Brings the page in line with the stores, emptying and refilling the card. When the cash store
// has no entry of this id, the one the page was opened with is shown instead, so there is
// something to draw until the page closes.
void CashEntryDetailScreen::refresh()
{
    ProviderScope& scope = AppContext::current().scope();
    // A newer copy in the cash store (edited elsewhere) is what is shown, shared and edited.
    m_current = cashEntryProvider(scope).entry(m_inputs.entry.id).value_or(m_inputs.entry);
    const CashEntryModel& e = m_current;
    const QString& party = m_inputs.partyName;
    const PartyNameMaps names = partyNameMapsProvider(scope);
    m_linked = LinkedPartyResolver::forCashEntry(CashEntryLink{e.description, e.partyType, e.partyId, e.category}, names.customers,
                                                 names.suppliers, names.banks, BankViewer{std::nullopt, party});
    // A link found among the names loaded now wins over the one handed in with the page, which
    // fills in when those names give no match.
    if (!m_linked)
        m_linked = m_inputs.linkedParty;
    const QString note = PartyLinkHelper::cleanUserNotes(e.description);

    const DetailColours c = coloursFor(KitTheme::isDark());
    const QColor direction = e.isCashIn() ? c.in : c.out;
    // The bar keeps the deep shade in the dark theme too: its white title needs the contrast.
    const DetailColours light = coloursFor(false);
    // The rule is tied to the bar's object name so that its child widgets do not take the
    // background too. Money in, for example, gives #00a845 in both themes.
    m_bar->setStyleSheet(QStringLiteral("QWidget#cashDetailAppBar { background: %1; }").arg((e.isCashIn() ? light.in : light.out).name()));
    m_card->setStyleSheet(QStringLiteral("QFrame#cashDetailCard { background: %1; border-radius: 16px; border: 1px solid %2; }")
                              .arg(c.card.name(), c.divider.name()));
    // takeAt() gives up the layout item but leaves its widget a child of the card, so both are
    // deleted; otherwise the old rows would stay beneath the new ones.
    while (QLayoutItem* item = m_cardRows->takeAt(0)) {
        delete item->widget();
        delete item->layout();
        delete item;
    }
    bool first = true;
    // Puts a divider before a row unless it is the first, so a skipped optional row leaves no
    // stray line: header, notes and edit button give two dividers.
    const auto addRow = [&](QWidget* row) {
        if (!first)
            m_cardRows->addWidget(entry_detail_parts::divider(c.divider, m_card));
        first = false;
        m_cardRows->addWidget(row);
    };
    // Wraps a layout in a widget of its own. setLayout() moves the labels created under the card
    // to that widget, so deleting the row at the next refresh deletes them with it.
    const auto padded = [&](QLayout* layout) {
        auto* row = new QWidget(m_card);
        layout->setContentsMargins(16, 14, 16, 14);
        row->setLayout(layout);
        return row;
    };

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* avatar = detailLabel(entry_detail::avatarLetter(party), direction, 20, 700, m_card, "cashDetailAvatar");
    avatar->setFixedSize(44, 44);
    avatar->setAlignment(Qt::AlignCenter);
    // Appended to the label's own style so that its text style is kept. The radius of 22 is half
    // the fixed 44, which makes the square a circle.
    avatar->setStyleSheet(avatar->styleSheet() + QStringLiteral("background: %1; border-radius: 22px;").arg(KitTheme::rgba(direction, 0.14)));
    header->addWidget(avatar, 0, Qt::AlignTop);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    QLabel* name = detailLabel(party, c.ink, 16, 600, m_card, "cashDetailParty");
    name->setWordWrap(true);
    who->addWidget(name);
    who->addWidget(detailLabel(cash_entry_detail::dateText(e.entryDate), c.muted, 12, 400, m_card, "cashDetailDate"));
    if (!note.isEmpty()) {
        QLabel* under = detailLabel(note, c.muted, 12, 400, m_card, "cashDetailNoteLine");
        under->setWordWrap(true);
        who->addWidget(under);
    }
    header->addLayout(who, 1);
    auto* money = new QVBoxLayout;
    money->setSpacing(2);
    auto* amount = detailLabel(cash_entry_detail::amountText(currencySymbol(), e.amount), direction, 20, 800, m_card, "cashDetailAmount");
    amount->setAlignment(reading_edges::trailing());
    auto* way = detailLabel(translate(cash_entry_detail::directionText(e)), direction, 12, 600, m_card, "cashDetailDirection");
    way->setAlignment(reading_edges::trailing());
    money->addWidget(amount);
    money->addWidget(way);
    // Keeps the amount at the top when a wrapped name or note makes the left side taller.
    money->addStretch(1);
    header->addLayout(money);
    addRow(padded(header));

    // An unset address and an empty one both mean there is no attachment row.
    if (e.attachmentUrl && !e.attachmentUrl->isEmpty()) {
        auto* box = new QVBoxLayout;
        box->setSpacing(8);
        box->addWidget(detailLabel(translate(QStringLiteral("Attachments")), c.muted, 12, 600, m_card));
        auto* preview = new DesktopAttachmentPreview(*e.attachmentUrl, {}, KitTheme::isDark(), m_card);
        preview->setObjectName(QStringLiteral("cashDetailAttachment"));
        box->addWidget(preview);
        addRow(padded(box));
    }

    if (m_linked)
        addRow(entry_detail_parts::linkedPartyRows(*m_linked, direction, c.muted, KitTheme::isDark(), QStringLiteral("cashDetail"),
                                                   [this] { openLinkedLedger(); }, m_card));

    // A note of "-" gets no Notes row, though the line under the party's name still shows it.
    if (!note.isEmpty() && note != QLatin1String("-")) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(detailLabel(translate(QStringLiteral("Notes")), c.muted, 12, 600, m_card));
        QLabel* text = detailLabel(note, c.ink, 14, 400, m_card, "cashDetailNotes");
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->addWidget(text);
        addRow(padded(box));
    }

    // The right to edit is looked up at each refresh, and without it the button is not created.
    if (DeviceSessionService::instance().canEdit()) {
        auto* edit = new KitButton(translate(QStringLiteral("EDIT ENTRY")), ButtonKind::text, IconKind::edit, m_card);
        edit->setObjectName(QStringLiteral("cashDetailEdit"));
        edit->setMinimumHeight(48);
        connect(edit, &QPushButton::clicked, this, &CashEntryDetailScreen::editEntry);
        addRow(edit);
    }
    // The delete button sits outside the card and survives the rebuild, so it is hidden or shown
    // rather than made again.
    m_delete->setVisible(DeviceSessionService::instance().canDelete());
}

// Passes on the page's result: true after a saved edit or a delete, an empty value for back and
// Escape.
void CashEntryDetailScreen::leave(const QVariant& result)
{
    entry_detail_parts::leave(result);
}

// While an edit or delete is under way Escape does not close the page and goes to QWidget like
// other keys.
void CashEntryDetailScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !m_busy) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CashEntryDetailScreen::editEntry()
{
    if (m_busy)
        return;
    // Built before the form opens, from the entry and link shown at the click; a refresh while the
    // form is open does not alter what it was given.
    const QVariantMap extra = cash_entry_detail::editArgs(m_current, m_inputs.partyName, m_linked);
    m_busy = true;
    // The page and the arguments are passed as parameters because a coroutine keeps copies of
    // those, whereas captures would be gone with the lambda object after the first suspension.
    startDetached([](QPointer<CashEntryDetailScreen> self, QVariantMap extra) -> QCoro::Task<> {
        // Named before its await: g++ 12 may end a temporary of the co_await too early.
        QCoro::Task<QVariant> editing = routerProvider().push(QStringLiteral("/add-transaction"), extra);
        const QVariant saved = co_await std::move(editing);
        // The page may have been destroyed while the form was open; the QPointer is null then.
        if (!self)
            co_return;
        // Cleared before the result is looked at, so a form closed without saving leaves the page
        // usable.
        self->m_busy = false;
        // The form saved through the cash store, which shows the entry as stored.
        if (saved.typeId() == QMetaType::Bool && saved.toBool())
            self->leave(true);
    }(this, extra));
}

void CashEntryDetailScreen::deleteEntry()
{
    if (m_busy)
        return;
    startDetached([](QPointer<CashEntryDetailScreen> self) -> QCoro::Task<> {
        const bool yes = co_await confirmEntryDelete(self->window());
        // The page is not marked busy while the question is open, so the flag is tested again: an
        // edit or another delete begun meanwhile stops this one.
        if (!self || !yes || self->m_busy)
            co_return;
        self->m_busy = true;
        self->m_delete->setBusy(true);
        // One delete, through the cash store: it takes the party's ledger copy, the stock and the
        // recycle-bin copy with it, so no second store is asked.
        CashEntryNotifier& store = cashEntryProvider(AppContext::current().scope());
        const bool done = co_await store.deleteEntry(self->m_inputs.entry.id);
        // The delete itself may finish after the page is gone; there is then no button to reset
        // and no page to close.
        if (!self)
            co_return;
        self->m_busy = false;
        self->m_delete->setBusy(false);
        if (!done) {
            // A failure without a message from the store is reported as not found, and the page
            // stays open for another try.
            const QString reason = store.errorMessage().value_or(CashEntryNotifier::kNotFound);
            SnackBar::show(self->window(), translate(reason), SnackKind::error);
            co_return;
        }
        self->leave(true);
    }(this));
}

// The text is put together at the click, so it carries the entry and currency as they are then.
void CashEntryDetailScreen::shareSms()
{
    shareBySms(this, entry_detail::smsLink(shareText()));
}

void CashEntryDetailScreen::shareWhatsApp()
{
    shareByWhatsApp(this, entry_detail::whatsAppLink(shareText()));
}

void CashEntryDetailScreen::openLinkedLedger()
{
    // An edit or delete under way closes this page when it ends: a page opened over it meanwhile
    // would be the one closed.
    if (m_busy)
        return;
    // Nothing opens without a linked party, or when linkedLedgerRoute() has no route for it. The
    // push is not awaited because this page needs no result from the ledger.
    if (const std::optional<QString> route = m_linked ? linkedLedgerRoute(*m_linked) : std::nullopt)
        startDetached(routerProvider().push(*route, *m_linked->id));
}

} // namespace tv

#include "moc_cash_entry_detail_screen.cpp"
