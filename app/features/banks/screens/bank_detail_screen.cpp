/*
 * Shows one bank account with its balance, its statement and the actions on them, and registers
 * the pages of the banks feature. The constructor builds the widgets first, then connects the
 * notifiers and draws, because showAccount and showStatement write straight into those widgets.
 * Search, filter and scrolling work by putting a new query into m_statement, whose changed signal
 * leads to showStatement, which rebuilds the rows. The screen's own coroutines hold a QPointer to
 * it and test that after a wait, since the user may have left by then.
 */
#include "bank_detail_screen.h"

#include "add_bank_screen.h"
#include "core/utils/start_only.h"

#include "core/app_context.h"
#include "core/ledger/party_link_helper.h"
#include "core/providers/provider_scope.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/models/bank_amount_text.h"
#include "features/banks/widgets/bank_colours.h"
#include "features/banks/state/bank_notifier.h"
#include "features/banks/state/bank_statement_notifier.h"
#include "features/banks/widgets/bank_edit_sheet.h"
#include "features/banks/widgets/bank_filter_sheet.h"
#include "features/banks/widgets/bank_statement_report.h"
#include "features/banks/widgets/bank_statement_row.h"
#include "features/business/state/business_notifier.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/parties/services/linked_party_resolver.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {


QString symbol()
{
    return currencyProvider().state().symbol();
}

QLabel* headerCell(const QString& text, Qt::Alignment align, QWidget* parent)
{
    auto* label = new QLabel(translate(text), parent);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 12px;").arg(KitTheme::colors().bodyMedium.name()));
    return label;
}

} // namespace

// The notifier is given m_id and not accountId, which has been moved from. Members are initialised
// in the order the class declares them, so m_id must stay declared before m_statement. The first
// query sets only the limit: no search, no dates, newest first, offset 0.
BankDetailScreen::BankDetailScreen(QString accountId, QWidget* parent)
    : QWidget(parent), m_id(std::move(accountId)), m_statement(new BankStatementNotifier(AppContext::current().scope(), m_id, {.limit = kPage}, this))
{
    setObjectName("bankDetailScreen");
    auto* content = new QWidget;
    content->setObjectName("bankDetailContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(QString(), content);
    m_bar->setObjectName("bankDetailAppBar");
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    QToolButton* refresh = appBarTool(IconKind::refresh, translate(QStringLiteral("Refresh")), "bankDetailBarRefresh", m_bar);
    connect(refresh, &QToolButton::clicked, this, [this] {
        // The account record and its statement are held by two notifiers, so a refresh has to
        // reach both.
        startDetached(bankAccountsProvider(scope()).loadBanks());
        m_statement->invalidate();
    });
    QToolButton* more = appBarTool(IconKind::more, translate(QStringLiteral("More")), "bankDetailMenu", m_bar);
    auto* menu = new QMenu(more);
    menu->setObjectName("bankDetailMenuItems");
    connect(menu->addAction(translate(QStringLiteral("Edit Bank & Logo"))), &QAction::triggered, this, &BankDetailScreen::openEditSheet);
    connect(menu->addAction(translate(QStringLiteral("Delete Bank"))), &QAction::triggered, this, [this] { startDetached(confirmDelete()); });
    more->setMenu(menu);
    more->setPopupMode(QToolButton::InstantPopup);
    if (auto* row = qobject_cast<QHBoxLayout*>(m_bar->layout())) {
        row->addWidget(refresh);
        row->addWidget(more);
    }
    column->addWidget(m_bar);

    auto* body = new QWidget;
    body->setObjectName("bankDetailBody");
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(12, 12, 12, 12);
    bodyColumn->setSpacing(10);
    bodyColumn->addWidget(buildBalanceCard(body));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    auto* report = new KitButton(translate(QStringLiteral("Report")), ButtonKind::outlined, IconKind::pdf, body);
    report->setObjectName("bankDetailReport");
    connect(report, &QPushButton::clicked, this, [this] { startDetached(generateReport()); });
    auto* reload = new KitButton(translate(QStringLiteral("Refresh")), ButtonKind::outlined, IconKind::refresh, body);
    reload->setObjectName("bankDetailRefresh");
    // Passes the press on to the bar's button, so both run the same refresh. This works in the
    // desktop frame too, where the bar is hidden, because click() needs an enabled button, not a
    // visible one.
    connect(reload, &QPushButton::clicked, refresh, &QToolButton::click);
    for (KitButton* b : {report, reload}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        actions->addWidget(b, 1);
    }
    bodyColumn->addLayout(actions);

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    m_search = new QLineEdit(body);
    m_search->setObjectName("bankDetailSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    // Never below the height its text and frame need: a fixed minimum under that let a full page
    // squeeze the field and cut its placeholder.
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_search->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    // Runs at each change of the text. The limit returns to kPage because the lines scrolled in so
    // far belonged to the old search; otherwise a new search would read as many lines as the
    // longest scroll had reached.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        bank_rows::StatementQuery q = m_statement->query();
        q.search = text;
        q.limit = kPage;
        m_statement->setQuery(q);
    });
    searchRow->addWidget(m_search, 1);
    m_filter = new QToolButton(body);
    m_filter->setObjectName("bankDetailFilter");
    m_filter->setToolTip(translate(QStringLiteral("Filter & Sort")));
    m_filter->setAccessibleName(m_filter->toolTip());
    m_filter->setAutoRaise(true);
    m_filter->setIconSize(QSize(24, 24));
    m_filter->setMinimumSize(40, 40);
    connect(m_filter, &QToolButton::clicked, this, [this] {
        QPointer<BankDetailScreen> self(this);
        // The lambda captures nothing and gets the pointer as a parameter: a coroutine copies its
        // parameters into its own frame, while captures would die with the temporary lambda at the
        // first wait. Without an answer the present query stands.
        startDetached([](QPointer<BankDetailScreen> screen) -> QCoro::Task<> {
            QCoro::Task<std::optional<bank_rows::StatementQuery>> asking = showBankFilterSheet(screen->window(), screen->m_statement->query());
            const std::optional<bank_rows::StatementQuery> answer = co_await asking;
            if (screen && answer)
                screen->applyFilter(*answer);
        }(self));
    });
    searchRow->addWidget(m_filter);
    bodyColumn->addLayout(searchRow);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 0, 12, 0);
    header->addWidget(headerCell(QStringLiteral("Entries"), Qt::AlignLeading, body), 2);
    header->addWidget(headerCell(QStringLiteral("Cash Out"), Qt::AlignHCenter, body), 1);
    header->addWidget(headerCell(QStringLiteral("Cash In"), Qt::AlignTrailing, body), 1);
    bodyColumn->addLayout(header);

    m_rowsBox = new QWidget(body);
    m_rowsBox->setObjectName("bankDetailRows");
    m_rows = new QVBoxLayout(m_rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    bodyColumn->addWidget(m_rowsBox);
    // This label and the loading one live outside m_rowsBox, so rebuilding the rows leaves them
    // alone; showStatement decides which is visible.
    m_empty = new QLabel(translate(QStringLiteral("No transactions yet")), body);
    m_empty->setObjectName("bankDetailEmpty");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color: %1; padding: 24px;").arg(KitTheme::colors().bodyMedium.name()));
    bodyColumn->addWidget(m_empty);
    m_loading = new QLabel(translate(QStringLiteral("Loading...")), body);
    m_loading->setObjectName("bankDetailLoading");
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setStyleSheet(QStringLiteral("color: %1; padding: 12px;").arg(KitTheme::colors().bodyMedium.name()));
    bodyColumn->addWidget(m_loading);
    bodyColumn->addStretch(1);

    m_scroll = new QScrollArea(content);
    m_scroll->setObjectName("bankDetailScroll");
    m_scroll->setWidget(body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The next page is read when the list is scrolled to its end.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const auto& page = m_statement->state().value;
        // Nothing is asked before the bar reaches its end, before a first page exists, or during a
        // read. The last keeps a burst of scrolling from raising the limit again before the answer
        // comes.
        if (value < m_scroll->verticalScrollBar()->maximum() || !page || m_statement->state().isLoading())
            return;
        // The limit grows and the offset stays, so the answer holds the earlier lines too: after a
        // first page of kPage lines, the next query asks for 2 * kPage from the same start.
        if (page->lines.size() < page->matching)
            askPage(m_statement->query().limit + kPage);
    });
    column->addWidget(m_scroll, 1);
    column->addWidget(buildBottomBar(content));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/party?tab=banks"), translate(QStringLiteral("Bank Account Details")), this);
    root->addWidget(m_frame);
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, &BankDetailScreen::followFrame);
    followFrame(m_frame->isFramed());

    connect(&bankAccountsProvider(scope()), &Notifier::changed, this, &BankDetailScreen::showAccount);
    connect(m_statement, &Notifier::changed, this, &BankDetailScreen::showStatement);
    // The symbol stands in the cash buttons, the balance and the rows, so both halves are drawn
    // again.
    connect(&currencyProvider(), &Notifier::changed, this, [this] {
        showAccount();
        showStatement();
    });
    startDetached(bankAccountsProvider(scope()).loadBanks());
    // Drawn at once, without waiting for loadBanks: an account already listed shows right away,
    // and the statement shows its loading state until it has a value.
    showAccount();
    showStatement();
}

ProviderScope& BankDetailScreen::scope() const
{
    return AppContext::current().scope();
}

void BankDetailScreen::followFrame(bool framed)
{
    // The app bar shows only outside the desktop frame, where the scaffold has a title of its own.
    // The constructor calls this once by hand, as the signal was not connected while the scaffold
    // was being built.
    m_bar->setVisible(!framed);
}

// Looks the account up at every call, so the next caller sees a rename or a deletion. The
// placeholder carries no id, and showAccount tells it from a real bank by that.
BankAccountModel BankDetailScreen::account() const
{
    if (const std::optional<BankAccountModel> listed = bankAccountsProvider(scope()).account(m_id))
        return *listed;
    BankAccountModel unknown;
    unknown.bankName = QStringLiteral("Unknown");
    unknown.bankCode = QStringLiteral("?");
    return unknown;
}

// The rows come in the order they were added, which is the statement's order. The pointers last
// only until showStatement next deletes the rows.
QList<BankStatementRow*> BankDetailScreen::rows() const
{
    return m_rowsBox->findChildren<BankStatementRow*>(QString(), Qt::FindDirectChildrenOnly);
}

// Leaves the labels empty but stores them in members: showAccount fills the avatar, name, title
// and number, showStatement the balance and caption. It must run before either of them.
QWidget* BankDetailScreen::buildBalanceCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName("bankDetailCard");
    card->setAttribute(Qt::WA_StyledBackground);
    KitTheme::follow(card, [card] {
        const ThemeColors& c = KitTheme::colors();
        // The rule names the card by its object name; a bare declaration would also give the
        // labels inside a border and background.
        card->setStyleSheet(QStringLiteral("#bankDetailCard { background: %1; border: 1px solid %2; border-radius: 12px; }").arg(c.card.name(), c.fieldBorder.name()));
    });
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_avatar = new EntityAvatar({.fallbackIcon = IconKind::bank, .radius = 24, .isSquare = true, .cornerRadius = 10}, card);
    m_avatar->setObjectName("bankDetailAvatar");
    m_avatar->setFixedSize(48, 48);
    row->addWidget(m_avatar);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new QLabel(card);
    m_name->setObjectName("bankDetailName");
    m_name->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    m_name->setProperty("tvData", true);
    m_name->setWordWrap(true);
    names->addWidget(m_name);
    m_title = new QLabel(card);
    m_title->setObjectName("bankDetailTitle");
    m_title->setProperty("tvText", "bodyMedium");
    m_title->setWordWrap(true);
    names->addWidget(m_title);
    row->addLayout(names, 1);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    m_balance = new QLabel(card);
    m_balance->setObjectName("bankDetailBalance");
    m_balance->setLayoutDirection(Qt::LeftToRight);
    m_balance->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    figures->addWidget(m_balance);
    m_caption = new QLabel(card);
    m_caption->setObjectName("bankDetailCaption");
    m_caption->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    figures->addWidget(m_caption);
    row->addLayout(figures);
    column->addLayout(row);
    m_number = new QLabel(card);
    m_number->setObjectName("bankDetailNumber");
    m_number->setProperty("tvText", "bodyMedium");
    m_number->setWordWrap(true);
    column->addWidget(m_number);
    return card;
}

// The buttons start without captions: showAccount writes them with the currency's symbol, and
// again whenever the currency changes.
QWidget* BankDetailScreen::buildBottomBar(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName("bankDetailBottomBar");
    bar->setProperty("tvBottomBar", true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 10);
    row->setSpacing(10);
    m_cashOut = new KitButton(QString(), ButtonKind::filled, bar);
    m_cashOut->setObjectName("bankDetailCashOut");
    m_cashIn = new KitButton(QString(), ButtonKind::filled, bar);
    m_cashIn->setObjectName("bankDetailCashIn");
    m_cashOut->setStyleSheet(QStringLiteral("background: %1;").arg(kBankOut.name()));
    m_cashIn->setStyleSheet(QStringLiteral("background: %1;").arg(kBankIn.name()));
    for (KitButton* b : {m_cashOut, m_cashIn}) {
        // The words are capitals already; the currency's symbol stays as the shop wrote it.
        b->setCaptionAsWritten(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(44);
        row->addWidget(b, 1);
    }
    connect(m_cashOut, &QPushButton::clicked, this, [this] { startDetached(openAddTransaction(false)); });
    connect(m_cashIn, &QPushButton::clicked, this, [this] { startDetached(openAddTransaction(true)); });
    return bar;
}

// Draws what depends on the account record and not on its lines. U+2066 and U+2069 open and close
// a left-to-right isolate around the number and the symbol.
void BankDetailScreen::showAccount()
{
    const BankAccountModel a = account();
    m_bar->setTitle(a.id ? a.bankName : translate(a.bankName));
    m_avatar->setPhotoUrl(a.logoUrl);
    m_avatar->setEntityKeyName(a.id ? std::optional(EntityMediaService::entityKey(MediaKind::bank, *a.id)) : std::nullopt);
    // At most three characters go to the avatar: MEZ stays whole, APNA becomes APN, and a bank
    // without a code gets a question mark.
    m_avatar->setName(a.bankCode.isEmpty() ? QStringLiteral("?") : a.bankCode.left(3));
    // The placeholder of an account not on this PC speaks the user's language; a real name is data.
    m_name->setText(a.id ? a.bankName : translate(a.bankName));
    m_title->setText(a.accountTitle);
    m_title->setVisible(!a.accountTitle.isEmpty());
    // The number keeps its own order in a right-to-left line.
    m_number->setText(translate(QStringLiteral("Account No: ")) + QChar(0x2066) + a.accountNumber + QChar(0x2069));
    // Without a number the whole line is hidden, since its text still holds the caption.
    m_number->setVisible(!a.accountNumber.isEmpty());
    // The symbol keeps its own order in a right-to-left line ("Rs.", not ".Rs").
    const QString sym = QChar(0x2066) + symbol() + QChar(0x2069);
    m_cashOut->setText(translate(QStringLiteral("CASH OUT ")) + sym);
    m_cashIn->setText(translate(QStringLiteral("CASH IN ")) + sym);
}

// Draws the present state of m_statement, whoever calls. Once there is a value, its lines stay on
// screen while a newer read runs, with the loading text beneath them. The rows are deleted and
// built again in full, not compared with the old ones.
void BankDetailScreen::showStatement()
{
    const auto& state = m_statement->state();
    const bank_rows::StatementQuery& q = m_statement->query();
    // Only dates and sort colour the icon; a search already shows in its own field.
    const bool filtered = q.from || q.to || q.sort != bank_rows::StatementSort::newest;
    m_filter->setIcon(makeIcon(IconKind::calendar, filtered ? KitTheme::colors().primary : KitTheme::colors().bodyMedium, 24));
    // Until the first answer the balance is not known: it shows no figure rather than 0.
    if (!state.value) {
        m_balance->setText(QStringLiteral("\u2014"));
        m_caption->clear();
        m_loading->setVisible(true);
        m_empty->setVisible(false);
        return;
    }
    const bank_rows::StatementPage& page = *state.value;
    // A balance of exactly zero is not negative, so it counts as available.
    const bool overdrawn = page.balance.isNegative();
    // bankMoneyText drops the sign, so colour and caption must tell it: with the symbol "Rs.", a
    // balance of -1,500 reads "Rs. 1,500" in the colour for money out, above "Overdrawn".
    m_balance->setText(bankMoneyText(symbol(), page.balance));
    m_balance->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 18px;").arg((overdrawn ? kBankOut : kBankIn).name()));
    m_caption->setText(translate(overdrawn ? QStringLiteral("Overdrawn") : QStringLiteral("Available Balance")));
    m_caption->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg((overdrawn ? kBankOut : kBankIn).name()));
    m_loading->setVisible(state.isLoading());

    // Deleted on the spot and not with deleteLater, so that rows() finds none of the old rows
    // beside the new ones. Deletion also takes them out of m_rows.
    for (BankStatementRow* old : rows())
        delete old;
    const PartyNameMaps names = partyNameMapsProvider(scope());
    const BankAccountModel a = account();
    const BankViewer viewer{.currentBankId = m_id, .currentBankName = a.bankName};
    const QString sym = symbol();
    for (const BankStatementLine& line : page.lines) {
        std::optional<LinkedPartyInfo> party = LinkedPartyResolver::forCashEntry(bankEntryLink(line.entry), names.customers, names.suppliers, names.banks, viewer);
        auto* row = new BankStatementRow(line, std::move(party), sym, m_rowsBox);
        // The captured row is also the sender, so these connections end when the row is deleted
        // and cannot be called with a stale pointer.
        connect(row, &BankStatementRow::opened, this, [this, row] { openEntry(row); });
        connect(row, &BankStatementRow::partyTapped, this, [this, row] { openParty(row); });
        connect(row, &BankStatementRow::actionsRequested, this, [this, row] { openEntryActions(row); });
        m_rows->addWidget(row);
    }
    // An empty list means no transactions only once the read has ended; until then the loading
    // text stands in its place.
    m_empty->setVisible(page.lines.isEmpty() && !state.isLoading());
}

// Changes the limit alone; search, dates, sort and offset stay, so the longer answer continues the
// same list.
void BankDetailScreen::askPage(int limit)
{
    bank_rows::StatementQuery q = m_statement->query();
    q.limit = limit;
    m_statement->setQuery(q);
}

// Takes just the dates and the sort from the answer. Its search is ignored because the search
// field governs that, and the limit starts again at kPage because the lines scrolled in belonged
// to the old selection or order.
void BankDetailScreen::applyFilter(const bank_rows::StatementQuery& query)
{
    bank_rows::StatementQuery q = m_statement->query();
    q.from = query.from;
    q.to = query.to;
    q.sort = query.sort;
    q.limit = kPage;
    m_statement->setQuery(q);
    // Drawn here as well, so the filter icon, which reads the query, follows at once.
    showStatement();
}

// The detail page gets the entry and party as plain maps, so it does not depend on this row, which
// the next showStatement deletes. Without a party, linkedParty holds an invalid value.
void BankDetailScreen::openEntry(BankStatementRow* row)
{
    const std::optional<LinkedPartyInfo>& party = row->party();
    const QVariantMap extra{{"entry", row->line().entry.toJson().toVariantMap()},
                            {"partyName", account().bankName},
                            {"linkedParty", party ? QVariant(party->toMap()) : QVariant()}};
    startDetached(routerProvider(scope()).push(QStringLiteral("/cash-entry-detail"), extra));
}

// Picks the page by the party's type, compared in lower case. A party without an id, or of a type
// other than these three, opens nothing.
void BankDetailScreen::openParty(BankStatementRow* row)
{
    const std::optional<LinkedPartyInfo>& party = row->party();
    if (!party || !party->id || party->id->isEmpty())
        return;
    const QString type = party->type.toLower();
    // Another bank's statement opens too, as the entry's own detail does.
    const QString route = type == LinkedPartyInfo::kCustomer   ? QStringLiteral("/customer-detail")
                        : type == LinkedPartyInfo::kSupplier ? QStringLiteral("/supplier-detail")
                        : type == LinkedPartyInfo::kBank     ? QStringLiteral("/bank-detail")
                                                             : QString();
    if (!route.isEmpty())
        startDetached(routerProvider(scope()).push(route, *party->id));
}

// Offers a button only for what the device session allows. The entry is copied out of the row at
// once, because the statement may be redrawn, and the row deleted, while the sheet is open.
void BankDetailScreen::openEntryActions(BankStatementRow* row)
{
    const CashEntryModel entry = row->line().entry;
    auto* sheet = new BottomSheet(window());
    sheet->setObjectName("bankEntryActions");
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout* content = sheet->contentLayout();
    const DeviceSessionService& device = DeviceSessionService::instance();
    QPointer<BankDetailScreen> self(this);
    if (device.canEdit()) {
        auto* edit = new KitButton(translate(QStringLiteral("Edit Entry")), ButtonKind::text, IconKind::edit, sheet->panel());
        edit->setObjectName("bankEntryEdit");
        connect(edit, &QPushButton::clicked, sheet, [self, sheet, entry] {
            sheet->close();
            if (!self)
                return;
            const QString name = self->account().bankName;
            const QVariantMap extra{{"editCashEntry", entry.toJson().toVariantMap()}, {"customerName", name}, {"partyName", name}, {"bankId", self->m_id}};
            startDetached(routerProvider(self->scope()).push(QStringLiteral("/add-transaction"), extra));
        });
        content->addWidget(edit);
    }
    if (device.canDelete()) {
        auto* remove = new KitButton(translate(QStringLiteral("Delete Entry")), ButtonKind::danger, IconKind::bin, sheet->panel());
        remove->setObjectName("bankEntryDelete");
        connect(remove, &QPushButton::clicked, sheet, [self, sheet, id = entry.id] {
            sheet->close();
            if (self)
                startDetached(self->deleteEntry(id));
        });
        content->addWidget(remove);
    }
    sheet->open();
}

// Takes the id by value, so the coroutine keeps its own copy when the sheet that held it is gone.
// Success shows no message from here.
QCoro::Task<> BankDetailScreen::deleteEntry(QString id)
{
    QPointer<BankDetailScreen> self(this);
    CashEntryNotifier& store = cashEntryProvider(scope());
    QCoro::Task<bool> deleting = store.deleteEntry(id);
    const bool done = co_await deleting;
    // A refusal or failure says why; the entry stays in the statement.
    if (self && !done)
        SnackBar::show(self, store.errorMessage().value_or(translate(QStringLiteral("The entry could not be deleted."))), SnackKind::refused);
}

void BankDetailScreen::openEditSheet()
{
    BankEditSheet::open(window(), account());
}

// Deletes the bank from inside the dialog, so the question can stay open when the deletion fails.
// The confirm button accepts the dialog only after deleteBank has succeeded, and that acceptance
// is what makes the screen go back at the end.
QCoro::Task<> BankDetailScreen::confirmDelete()
{
    QPointer<BankDetailScreen> self(this);
    const BankAccountModel a = account();
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Delete Bank?")), window());
    dialog->setObjectName("bankDeleteDialog");
    auto* text = new QLabel(translate(QStringLiteral("Are you sure you want to delete ")) + a.bankName +
                                translate(QStringLiteral("? It goes to the recycle bin; its entries stay in the cash book.")),
                            dialog->panel());
    text->setObjectName("bankDeleteText");
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    auto* reason = new QLabel(dialog->panel());
    reason->setObjectName("bankDeleteReason");
    reason->setWordWrap(true);
    reason->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    reason->hide();
    dialog->contentLayout()->addWidget(reason);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
    cancel->setObjectName("bankDeleteCancel");
    KitButton* confirm = dialog->addAction(translate(QStringLiteral("Delete")), ButtonKind::danger);
    confirm->setObjectName("bankDeleteConfirm");
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // A copy, so the handler needs nothing from the screen, which may go before the dialog does.
    const QString id = m_id;
    connect(confirm, &QPushButton::clicked, dialog, [dialog, confirm, cancel, reason, id] {
        // The button stays busy until the store answers, so a second click cannot start a second
        // deletion.
        if (confirm->isBusy())
            return;
        // The coroutine keeps these parameters in its own frame. The plain pointers are to widgets
        // of the dialog, so testing d after the wait covers them too.
        startDetached([](QPointer<AppDialog> d, KitButton* button, KitButton* back, QLabel* why, QString account) -> QCoro::Task<> {
            button->setBusy(true);
            back->setEnabled(false);
            // Cancel and dismissal are both shut off while the store works; a failure opens them
            // again below.
            d->setDismissible(false);
            BankNotifier& store = bankAccountsProvider(AppContext::current().scope());
            QCoro::Task<bool> deleting = store.deleteBank(account);
            const bool done = co_await deleting;
            if (!d)
                co_return;
            if (done) {
                d->accept();
                co_return;
            }
            // Nothing was deleted: the question stays with the reason.
            button->setBusy(false);
            back->setEnabled(true);
            d->setDismissible(true);
            why->setText(store.errorMessage().value_or(translate(QStringLiteral("Unknown error"))));
            why->show();
        }(dialog, confirm, cancel, reason, id));
    });
    QCoro::Task<bool> asking = openAndAwaitAccepted(dialog);
    const bool deleted = co_await asking;
    if (self && deleted)
        goBackOrDashboard();
}

// Opens the entry form for this bank and waits for its result. The subtype carries the direction:
// payment_received for cash in, credit_entry for cash out.
QCoro::Task<> BankDetailScreen::openAddTransaction(bool cashIn)
{
    QPointer<BankDetailScreen> self(this);
    const QString name = account().bankName;
    const QVariantMap extra{{"initialSubType", cashIn ? QStringLiteral("payment_received") : QStringLiteral("credit_entry")},
                            {"bankId", m_id},
                            {"bankName", name},
                            {"partyName", name}};
    QCoro::Task<QVariant> pushing = routerProvider(scope()).push(QStringLiteral("/add-transaction"), extra);
    const QVariant result = co_await pushing;
    // A form left without a result gives an invalid value, which toBool reads as false, so nothing
    // is reloaded then.
    if (self && result.toBool()) {
        startDetached(bankAccountsProvider(self->scope()).loadBanks());
        self->m_statement->invalidate();
    }
}

// Builds the report from a fresh read and not from the rows on screen, which hold only the pages
// scrolled in so far. The account, party names, business and symbol are fetched after the wait, so
// they are current when the report is made.
QCoro::Task<> BankDetailScreen::generateReport()
{
    QPointer<BankDetailScreen> self(this);
    QCoro::Task<QueryOutcome<bank_rows::StatementPage>> reading = readWholeStatement(AppContext::current(), m_id, m_statement->query());
    const QueryOutcome<bank_rows::StatementPage> read = co_await reading;
    // The steps below use the screen and its members, so a screen closed during the read ends here
    // without a message.
    if (!self)
        co_return;
    if (!read.ok()) {
        SnackBar::show(self, translate(kReportFailurePrefix) + read.error, SnackKind::error);
        co_return;
    }
    const std::optional<Business> active = businessProvider(scope()).state().activeBusiness();
    const BankAccountModel a = account();
    BankStatementReport report =
        bankStatementReport(a, read.value->lines, partyNameMapsProvider(scope()), active ? active->name : QString(), symbol(), Clock::instance().now());
    QCoro::Task<> showing = showBankStatementReport(self, std::move(report), a.logoUrl, EntityMediaService::entityKey(MediaKind::bank, m_id));
    co_await showing;
}

// Gives the registry a maker for each of the two bank pages. A missing bankId argument reads as an
// empty account id.
TV_START_ONLY void registerBankPages()
{
    PageRegistry& pages = PageRegistry::instance();
    pages.add(QStringLiteral("AddBankScreen"), [](const QVariantMap&) { return new AddBankScreen; });
    pages.add(QStringLiteral("BankDetailScreen"), [](const QVariantMap& args) { return new BankDetailScreen(args.value(QStringLiteral("bankId")).toString()); });
}

} // namespace tv

#include "moc_bank_detail_screen.cpp"
