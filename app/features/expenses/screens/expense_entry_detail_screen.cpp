#include "expense_entry_detail_screen.h"

#include "core/app_context.h"
#include "core/ledger/party_link_helper.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/utils/name_initial.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/router_view.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "features/customers/state/customer_notifier.h"
#include "features/expenses/models/expense_entry_helper.h"
#include "features/expenses/reports/expense_report_rows.h"
#include "features/expenses/state/expense_book_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/services/entry_detail_texts.h"
#include "features/ledger/widgets/desktop_attachment_preview.h"
#include "features/ledger/widgets/entry_detail_confirm.h"
#include "features/ledger/widgets/entry_detail_parts.h"
#include "features/ledger/widgets/reading_edges.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

struct DetailColours {
    QColor in, out, page, card, ink, muted, divider;
};

DetailColours coloursFor(bool dark)
{
    if (dark)
        return {QColor(0x4A, 0xDE, 0x80), QColor(0xF8, 0x71, 0x71), QColor(0x0F, 0x17, 0x2A), QColor(0x1E, 0x29, 0x3B),
                QColor(0xF1, 0xF5, 0xF9), QColor(0x94, 0xA3, 0xB8), QColor(0x33, 0x41, 0x55)};
    return {QColor(0x1B, 0x7A, 0x3A), QColor(0xD3, 0x2F, 0x2F), QColor(0xF2, 0xF3, 0xF5), QColor(Qt::white),
            QColor(0x1E, 0x29, 0x3B), QColor(0x64, 0x74, 0x8B), QColor(0xE5, 0xE7, 0xEB)};
}

QLabel* detailLabel(const QString& text, const QColor& colour, int px, int weight, QWidget* parent, const char* name = nullptr)
{
    return entry_detail_parts::label(text, colour, px, weight, parent, QLatin1String(name));
}

// The entry's way as the page says it.
QString directionText(bool cashIn)
{
    return cashIn ? QStringLiteral("Cash In") : QStringLiteral("Expense");
}

QString nameOf(const PartyNames& names, const QString& id)
{
    for (const auto& [partyId, name] : names)
        if (partyId == id)
            return name;
    return {};
}

// The page of the router the widget sits on: the detail covers it, so a route pushed from here
// shows over both and the router's back brings both back.
QWidget* hostPage(QWidget* from)
{
    for (QWidget* w = from; w; w = w->parentWidget())
        if (qobject_cast<RouterView*>(w->parentWidget()))
            return w;
    return from->window();
}

} // namespace

ExpenseEntryDetailScreen::ExpenseEntryDetailScreen(ExpenseEntryModel entry, ExpenseAccountModel account, QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry)), m_account(std::move(account)), m_current(m_entry)
{
    setObjectName(QStringLiteral("expenseEntryDetailScreen"));
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(translate(QStringLiteral("Entry Detail")), this);
    m_bar->setObjectName(QStringLiteral("expenseDetailAppBar"));
    connect(m_bar, &AppBar::backRequested, this, [this] {
        if (!m_busy)
            leave();
    });
    column->addWidget(m_bar);

    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    m_card = new QFrame(body);
    m_card->setObjectName(QStringLiteral("expenseDetailCard"));
    m_cardRows = new QVBoxLayout(m_card);
    m_cardRows->setContentsMargins(0, 0, 0, 0);
    m_cardRows->setSpacing(0);
    rows->addWidget(m_card);

    m_edit = new KitButton(translate(QStringLiteral("EDIT ENTRY")), ButtonKind::outlined, IconKind::edit, body);
    m_edit->setObjectName(QStringLiteral("expenseDetailEdit"));
    m_edit->setMinimumHeight(48);
    connect(m_edit, &QPushButton::clicked, this, &ExpenseEntryDetailScreen::editEntry);
    rows->addWidget(m_edit);
    m_delete = new KitButton(translate(QStringLiteral("DELETE ENTRY")), ButtonKind::danger, IconKind::bin, body);
    m_delete->setObjectName(QStringLiteral("expenseDetailDelete"));
    m_delete->setMinimumHeight(48);
    connect(m_delete, &QPushButton::clicked, this, &ExpenseEntryDetailScreen::deleteEntry);
    rows->addWidget(m_delete);
    rows->addStretch(1);
    column->addWidget(scrollColumn(body, {.maxWidth = 640, .margins = {16, 16, 16, 16}}), 1);

    ProviderScope& scope = AppContext::current().scope();
    // An edit stored here or pulled from another counter shows once the store or the book has it.
    connect(&expenseEntriesProvider(scope), &Notifier::changed, this, &ExpenseEntryDetailScreen::refresh);
    connect(&expenseBookProvider(scope), &ExpenseBookNotifier::bookRead, this, &ExpenseEntryDetailScreen::refresh);
    connect(&customersProvider(scope), &Notifier::changed, this, &ExpenseEntryDetailScreen::refresh);
    connect(&suppliersProvider(scope), &Notifier::changed, this, &ExpenseEntryDetailScreen::refresh);
    connect(&currencyProvider(scope), &Notifier::changed, this, &ExpenseEntryDetailScreen::refresh);
    refresh();
}

ExpenseEntryDetailScreen::~ExpenseEntryDetailScreen() = default;

QString ExpenseEntryDetailScreen::displayName() const
{
    if (m_current.partyId && !m_current.partyId->isEmpty()) {
        const PartyNameMaps names = partyNameMapsProvider(AppContext::current().scope());
        if (const QString supplier = nameOf(names.suppliers, *m_current.partyId); !supplier.isEmpty())
            return supplier;
        if (const QString customer = nameOf(names.customers, *m_current.partyId); !customer.isEmpty())
            return customer;
    }
    return m_account.name;
}

void ExpenseEntryDetailScreen::refresh()
{
    ProviderScope& scope = AppContext::current().scope();
    m_current = expenseEntriesProvider(scope).entry(m_entry.id).value_or(m_entry);
    const ExpenseEntryModel& e = m_current;
    const bool cashIn = ExpenseEntryHelper::isCashIn(e);
    const bool dark = KitTheme::isDark();
    const DetailColours c = coloursFor(dark);
    const QColor accent = cashIn ? c.in : c.out;
    // The bar keeps the deep shade in the dark theme too: its white title needs the contrast.
    const DetailColours light = coloursFor(false);
    setStyleSheet(QStringLiteral("QWidget#expenseEntryDetailScreen { background: %1; }").arg(c.page.name()));
    m_bar->setStyleSheet(QStringLiteral("QWidget#expenseDetailAppBar { background: %1; }").arg((cashIn ? light.in : light.out).name()));
    m_card->setStyleSheet(QStringLiteral("QFrame#expenseDetailCard { background: %1; border-radius: 16px; border: 1px solid %2; }")
                              .arg(c.card.name(), c.divider.name()));
    m_edit->setStyleSheet(QStringLiteral("QPushButton#expenseDetailEdit { color: %1; border: 1px solid %1; font-weight: 700; }").arg(accent.name()));
    m_edit->setIcon(makeIcon(IconKind::edit, accent, m_edit->iconSize().width()));
    // The bill file's tile is made again only for another file or theme: it reads and draws the
    // file, which an edit of the amount or a party's rename leaves as it is.
    const QString attachment = e.attachmentUrl.value_or(QString());
    const bool keepAttachment = m_attachment && m_attachmentUrl == attachment && m_attachmentDark == dark;
    while (QLayoutItem* item = m_cardRows->takeAt(0)) {
        if (keepAttachment && (item->widget() == m_attachment || item->widget() == m_attachmentDivider)) {
            delete item;
            continue;
        }
        delete item->widget();
        delete item->layout();
        delete item;
    }
    const auto padded = [&](QLayout* layout) {
        auto* row = new QWidget(m_card);
        layout->setContentsMargins(16, 14, 16, 14);
        row->setLayout(layout);
        return row;
    };
    const auto section = [&](const QString& title, QWidget* content) {
        m_cardRows->addWidget(entry_detail_parts::divider(c.divider, m_card));
        auto* box = new QVBoxLayout;
        box->setSpacing(6);
        box->addWidget(detailLabel(title, c.muted, 12, 600, m_card));
        box->addWidget(content);
        m_cardRows->addWidget(padded(box));
    };

    const QString name = displayName();
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    const QString initial = nameInitial(name);
    auto* avatar = detailLabel(initial.isEmpty() ? QStringLiteral("E") : initial, accent, 20, 700, m_card, "expenseDetailAvatar");
    avatar->setFixedSize(44, 44);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(avatar->styleSheet() + QStringLiteral("background: %1; border-radius: 22px;").arg(KitTheme::rgba(accent, 0.14)));
    header->addWidget(avatar, 0, Qt::AlignTop);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    QLabel* nameLabel = detailLabel(name, c.ink, 16, 700, m_card, "expenseDetailName");
    nameLabel->setWordWrap(true);
    who->addWidget(nameLabel);
    // An entry of the older form keeps only its day (stored at midnight): no invented "12:00 AM".
    const QDateTime when = e.expenseDate.toLocalTime();
    const QString date = when.time() == QTime(0, 0) ? QLocale().toString(when.date(), QStringLiteral("ddd, d MMM yy"))
                                                    : entry_detail::pageDateText(when);
    who->addWidget(detailLabel(date, c.muted, 12, 400, m_card, "expenseDetailDate"));
    if (e.category && !e.category->isEmpty()) {
        QLabel* category = detailLabel(translate(QStringLiteral("Category: %1")).arg(*e.category), c.muted, 12, 400, m_card,
                                       "expenseDetailCategory");
        category->setWordWrap(true);
        who->addWidget(category);
    }
    header->addLayout(who, 1);
    auto* money = new QVBoxLayout;
    money->setSpacing(2);
    const QString symbol = currencyProvider(scope).state().symbol();
    const QString amountText = (cashIn ? QStringLiteral("+ ") : QStringLiteral("- ")) + expenseReportAmount(symbol, e.amount);
    auto* amount = detailLabel(amountText, accent, 18, 800, m_card, "expenseDetailAmount");
    amount->setAlignment(reading_edges::trailing());
    auto* way = detailLabel(translate(directionText(cashIn)), c.muted, 12, 600, m_card, "expenseDetailDirection");
    way->setAlignment(reading_edges::trailing());
    money->addWidget(amount);
    money->addWidget(way);
    money->addStretch(1);
    header->addLayout(money);
    m_cardRows->addWidget(padded(header));

    // Tags are read without regard to letter case, so they are taken out the same way.
    const QString note = ExpenseEntryHelper::stripTypeTag(PartyLinkHelper::stripPartyTag(e.description));
    if (!note.isEmpty()) {
        QLabel* text = detailLabel(note, c.ink, 14, 400, m_card, "expenseDetailNote");
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        section(translate(QStringLiteral("Details")), text);
    }
    if (keepAttachment) {
        m_cardRows->addWidget(m_attachmentDivider);
        m_cardRows->addWidget(m_attachment);
    } else if (!attachment.isEmpty()) {
        // Opening only: a file is taken off an entry by editing it, and SAVE makes that so.
        auto* preview = new DesktopAttachmentPreview(attachment, {}, dark, m_card);
        preview->setObjectName(QStringLiteral("expenseDetailAttachment"));
        section(translate(QStringLiteral("Attachments")), preview);
        m_attachmentDivider = m_cardRows->itemAt(m_cardRows->count() - 2)->widget();
        m_attachment = m_cardRows->itemAt(m_cardRows->count() - 1)->widget();
        m_attachmentUrl = attachment;
        m_attachmentDark = dark;
    }
    m_edit->setVisible(DeviceSessionService::instance().canEdit());
    m_delete->setVisible(DeviceSessionService::instance().canDelete());
}

void ExpenseEntryDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_edit->setEnabled(!busy);
    m_delete->setBusy(busy);
}

void ExpenseEntryDetailScreen::leave(bool deleted)
{
    if (m_left)
        return;
    m_left = true;
    hide();
    emit closed(deleted);
    deleteLater();
}

bool ExpenseEntryDetailScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void ExpenseEntryDetailScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (!m_busy)
            leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExpenseEntryDetailScreen::editEntry()
{
    if (m_busy)
        return;
    const bool cashIn = ExpenseEntryHelper::isCashIn(m_current);
    const QVariantMap extra{{QStringLiteral("account"), QVariant::fromValue(m_account)},
                            {QStringLiteral("entry"), QVariant::fromValue(m_current)},
                            {QStringLiteral("isCashIn"), cashIn}};
    setBusy(true);
    startDetached([](QPointer<ExpenseEntryDetailScreen> self, QVariantMap extra, bool cashIn) -> QCoro::Task<> {
        // Named before its await: g++ 12 may end a temporary of the co_await too early.
        QCoro::Task<QVariant> editing = routerProvider().push(QStringLiteral("/add_expense_entry"), extra);
        const QVariant saved = co_await std::move(editing);
        if (!self)
            co_return;
        self->setBusy(false);
        self->refresh();
        // The way named is the one the page had when the edit began, whatever the edit made it.
        if (saved.typeId() == QMetaType::Bool && saved.toBool() && self->isVisible())
            SnackBar::show(self->window(),
                           translate(cashIn ? QStringLiteral("✓ Cash In entry updated successfully")
                                            : QStringLiteral("✓ Expense entry updated successfully")),
                           SnackKind::success);
    }(this, extra, cashIn));
}

void ExpenseEntryDetailScreen::deleteEntry()
{
    if (m_busy)
        return;
    startDetached([](QPointer<ExpenseEntryDetailScreen> self) -> QCoro::Task<> {
        QCoro::Task<bool> asking = confirmEntryDelete(self->window(), translate(QStringLiteral("Delete Entry?")),
                                                      translate(QStringLiteral("Are you sure you want to move this expense entry to the Recycle Bin?")));
        const bool yes = co_await std::move(asking);
        if (!self || !yes || self->m_busy || !self->isVisible())
            co_return;
        self->setBusy(true);
        // The store writes the delete and the recycle-bin copy together; the bill file stays with
        // that copy until the bin lets the entry go for good, so a restore finds it.
        ExpenseEntryNotifier& store = expenseEntriesProvider(AppContext::current().scope());
        QCoro::Task<bool> deleting = store.deleteEntry(self->m_entry.id);
        const bool done = co_await std::move(deleting);
        if (!self)
            co_return;
        self->setBusy(false);
        QWidget* window = self->window();
        if (!done) {
            const std::optional<QString> reason = store.lastError();
            SnackBar::show(window, translate(reason.value_or(QStringLiteral("Failed to delete expense entry"))), SnackKind::error);
            co_return;
        }
        self->leave(true);
        SnackBar::show(window, translate(QStringLiteral("✓ Moved expense entry to Recycle Bin")), SnackKind::success);
    }(this));
}

void openExpenseEntryDetail(QWidget* from, ExpenseEntryModel entry, ExpenseAccountModel account)
{
    if (!from)
        return;
    QWidget* host = hostPage(from);
    auto* page = new ExpenseEntryDetailScreen(std::move(entry), std::move(account), host);
    host->installEventFilter(page);
    page->setGeometry(host->rect());
    page->raise();
    page->show();
    page->setFocus();
}

} // namespace tv

#include "moc_expense_entry_detail_screen.cpp"
