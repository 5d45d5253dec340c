/*
 * Shows one party's ledger: balance header, action tiles, search and filter, the entries and the
 * two buttons that add an entry. The feed supplies rows and balance; a change in the feed, the
 * currency, the parties, the bank accounts or the theme schedules a refresh, and refresh()
 * rewrites the widgets from the current state. Search and filter choices are kept in m_query and
 * passed on to the feed. Longer actions run as detached coroutines that hold a QPointer to the
 * screen and test it after waiting, because the screen may be closed meanwhile.
 */
#include "party_ledger_screen.h"
#include "features/shell/widgets/device_right_gate.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/business/state/business_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/services/ledger_report_request.h"
#include "features/parties/services/party_reminder.h"
#include "features/parties/state/party_feed_notifier.h"
#include "features/banks/state/bank_notifier.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/parties/widgets/ledger_filter_sheet.h"
#include "features/parties/widgets/party_ledger_row_delegate.h"
#include "features/parties/widgets/party_ledger_rows_model.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

namespace {

constexpr int kLedgerContentMaxWidth = 900;
const QColor kLedgerGaveColour{0xDC, 0x26, 0x26};
const QColor kLedgerGotColour{0x16, 0xA3, 0x4A};
const QColor kLedgerWhatsAppGreen{0x25, 0xD3, 0x66};

QToolButton* ledgerBarAction(IconKind icon, const QString& tip, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(makeIcon(icon, Qt::white));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// One action tile: the icon above a small label on a rounded card with a faint border.
QToolButton* ledgerActionTile(const QString& label, IconKind icon, const QColor& iconColour, const char* name, QWidget* parent)
{
    auto* tile = new QToolButton(parent);
    tile->setObjectName(QLatin1String(name));
    tile->setText(label);
    tile->setIcon(makeIcon(icon, iconColour, 24));
    tile->setIconSize(QSize(24, 24));
    tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tile->setMinimumHeight(64);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setProperty("tvLedgerTile", true);
    return tile;
}

// The sign is dropped, so -2350.6 reads "2351"; the header tells the direction by its colour and
// caption.
QString ledgerWholeAmount(Money amount)
{
    return QString::number(qint64(std::llround(std::fabs(amount.toDouble()))));
}

} // namespace

PartyLedgerScreen::PartyLedgerScreen(Setup setup, QWidget* parent)
    : QWidget(parent), m_setup(std::move(setup)), m_scope(AppContext::current().scope())
{
    setObjectName("partyLedgerScreen");
    m_feed = new PartyFeedNotifier(scope(), m_setup.kind, m_setup.partyId, this);
    // Must run before restyle(), which uses the tiles, filter, header and list without checking
    // that they exist.
    build();
    watch(*m_feed);
    watch(currencyProvider(scope()));
    watch(customersProvider(scope()));
    watch(suppliersProvider(scope()));
    watch(bankAccountsProvider(scope()));
    // Style sheets are renewed by restyle(), but the filter icon, the balance colour and the
    // border of the CNIC label are set while refreshing, so a theme change needs both.
    KitTheme::follow(this, [this] {
        restyle();
        scheduleRefresh();
    });
    restyle();
    // The feed reads from its making. The party stores are not read again on every open: they
    // follow this device's writes and the rows pulled from the backend themselves, and reading
    // 10,000 parties again held the window's thread each time; the refresh button still does.
}

PartyLedgerScreen::~PartyLedgerScreen() = default;

// Makes the widgets once and connects them. Texts that depend on the party, the balance or the
// currency are left for refresh() to fill in.
void PartyLedgerScreen::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_bar = new AppBar(translate(m_setup.fallbackTitle), this);
    connect(m_bar, &AppBar::backRequested, this, [this] { goBack(); });
    // The bar's own layout has to be a QHBoxLayout, since the result of the cast is used directly.
    auto* barRow = qobject_cast<QHBoxLayout*>(m_bar->layout());
    auto* refreshButton = ledgerBarAction(IconKind::refresh, translate(QStringLiteral("Refresh entries")), "ledgerRefresh", m_bar);
    m_settings = ledgerBarAction(IconKind::settings, translate(QStringLiteral("Settings")), "ledgerSettings", m_bar);
    // Inserting at count - 1 keeps the bar's last item last. With three items, refresh goes in at
    // 2 and settings, now that there are four, at 3, so they stand in that order.
    barRow->insertWidget(barRow->count() - 1, refreshButton);
    barRow->insertWidget(barRow->count() - 1, m_settings);
    connect(refreshButton, &QToolButton::clicked, this, [this] { refreshLedger(); });
    connect(m_settings, &QToolButton::clicked, this, [this] { startDetached(openSettings()); });
    // A label has no clicked signal, so eventFilter() catches the mouse release on the title and
    // opens the settings from there.
    m_bar->titleLabel()->installEventFilter(this);
    m_bar->titleLabel()->setCursor(Qt::PointingHandCursor);
    root->addWidget(m_bar);

    m_body = new QStackedWidget(this);
    root->addWidget(m_body, 1);

    // Page 0: waiting for the record, or the store's error.
    auto* waiting = new QWidget(m_body);
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->addStretch(1);
    auto* spinner = new Spinner(32, waiting);
    spinner->setObjectName("ledgerSpinner");
    waitingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    // Shares the page with the spinner; refresh() shows the message when the party's record failed
    // to load and the spinner otherwise.
    m_message = textLabel(QString(), "bodyLarge", waiting, Qt::AlignCenter);
    m_message->setObjectName("ledgerMessage");
    waitingColumn->addWidget(m_message);
    waitingColumn->addStretch(1);
    m_body->addWidget(waiting);

    // Page 1: the ledger, no wider than a comfortable reading width.
    auto* page = new QWidget(m_body);
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(page);
    content->setMaximumWidth(kLedgerContentMaxWidth);
    centring->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(10);

    auto* header = new QFrame(content);
    header->setObjectName("ledgerHeader");
    header->setProperty("tvCard", true);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 12, 14, 12);
    m_avatar = new EntityAvatar(EntityAvatar::Params{.fallbackIcon = m_setup.placeholderIcon, .radius = 24}, header);
    headerRow->addWidget(m_avatar);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    m_balance = new QLabel(header);
    m_balance->setObjectName("ledgerBalance");
    QFont big = m_balance->font();
    big.setPixelSize(24);
    big.setWeight(QFont::Bold);
    m_balance->setFont(big);
    m_caption = textLabel(QString(), "bodyMedium", header);
    m_caption->setObjectName("ledgerBalanceCaption");
    figures->addWidget(m_balance);
    figures->addWidget(m_caption);
    headerRow->addLayout(figures, 1);
    m_cnic = new QLabel(header);
    m_cnic->setObjectName("ledgerCnic");
    // Stays hidden until showHeader() is given a party with a number to show.
    m_cnic->setVisible(false);
    headerRow->addWidget(m_cnic);
    column->addWidget(header);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(10);
    auto* report = ledgerActionTile(translate(QStringLiteral("Report")), IconKind::pdf, kLedgerGaveColour, "ledgerReport", content);
    auto* reminder = ledgerActionTile(translate(QStringLiteral("Reminder")), IconKind::message, kLedgerWhatsAppGreen, "ledgerReminder", content);
    auto* third = ledgerActionTile(translate(m_setup.thirdTileLabel), m_setup.thirdTileIcon, KitTheme::colors().primary, "ledgerThirdAction", content);
    m_tiles = {report, reminder, third};
    for (QToolButton* tile : m_tiles)
        tiles->addWidget(tile);
    column->addLayout(tiles);
    connect(report, &QToolButton::clicked, this, [this] { startDetached(reportListed()); });
    connect(reminder, &QToolButton::clicked, this, [this] { startDetached(openReminder()); });
    connect(third, &QToolButton::clicked, this, [this] { startDetached(runThirdAction()); });

    auto* searchRow = new QHBoxLayout;
    m_search = new QLineEdit(content);
    m_search->setObjectName("ledgerSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search")));
    m_search->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 18), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_filter = new QToolButton(content);
    m_filter->setObjectName("ledgerFilter");
    m_filter->setToolTip(translate(QStringLiteral("Filter & Sort")));
    m_filter->setIconSize(QSize(22, 22));
    m_filter->setCursor(Qt::PointingHandCursor);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_filter);
    column->addLayout(searchRow);
    // Typing passes just the search text to the feed, while setQuery() hands over the whole query.
    // The refresh follows at once, so the filter button is redrawn from the changed m_query.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_query.search = t;
        m_feed->setSearch(t);
        refresh();
    });
    connect(m_filter, &QToolButton::clicked, this, [this] { startDetached(showFilterDialog()); });

    // The stretches 2, 1, 1 and the 12 pixel margins follow the delegate's columns, which give
    // half the inner width to the entry and a quarter to each amount. Change one and the heads no
    // longer stand over their figures.
    auto* heads = new QHBoxLayout;
    heads->setContentsMargins(12, 0, 12, 0);
    heads->addWidget(textLabel(translate(QStringLiteral("Entries")), "bodyMedium", content), 2);
    heads->addWidget(textLabel(translate(QStringLiteral("You Gave")), "bodyMedium", content, Qt::AlignCenter), 1);
    heads->addWidget(textLabel(translate(QStringLiteral("You Got")), "bodyMedium", content, Qt::AlignRight | Qt::AlignVCenter), 1);
    column->addLayout(heads);

    m_model = new PartyLedgerRowsModel(m_setup.kind, this);
    m_list = new QListView(content);
    m_list->setObjectName("ledgerEntries");
    m_list->setModel(m_model);
    // The delegate reads rows straight from this model, not from whatever model the list has, so
    // the two must be changed together.
    m_delegate = new PartyLedgerRowDelegate(*m_model, m_list);
    m_list->setItemDelegate(m_delegate);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    // Rows differ in height, so the list needs a size hint for each one. Laying out 200 at a time
    // lets the window handle events between batches of a long ledger.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(200);
    // Activating a row opens the entry itself, while a click on the linked party's chip comes
    // through badgeClicked and opens that party.
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& i) { startDetached(openEntry(i.row())); });
    connect(m_delegate, &PartyLedgerRowDelegate::badgeClicked, this, [this](int row) { openLinkedParty(row); });
    m_empty = textLabel(translate(QStringLiteral("No transactions yet")), "bodyMedium", content, Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setObjectName("ledgerEmpty");
    m_empty->setContentsMargins(0, 100, 0, 0);
    // The list and the notice take the same place in the column; refresh() shows exactly one of
    // them.
    column->addWidget(m_list, 1);
    column->addWidget(m_empty, 1);
    m_body->addWidget(page);

    // The bar is added to the root layout, not to a page of m_body, so it stays in place while the
    // record is loading or has failed.
    auto* bottom = new QWidget(this);
    bottom->setObjectName("ledgerBottomBar");
    bottom->setProperty("tvBottomBar", true);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(12, 8, 12, 12);
    // The currency symbol stays as written, so these are not the kit's capitalising buttons.
    m_gave = new QPushButton(bottom);
    m_gave->setObjectName("ledgerYouGave");
    m_got = new QPushButton(bottom);
    m_got->setObjectName("ledgerYouGot");
    gateOnDeviceRight(m_gave, DeviceRight::add);
    gateOnDeviceRight(m_got, DeviceRight::add);
    // These colours do not come from the theme, so the style is set once here and restyle() leaves
    // both buttons alone. The darker border marks keyboard focus.
    for (auto [b, colour] : {std::pair{m_gave, kLedgerGaveColour}, std::pair{m_got, kLedgerGotColour}}) {
        b->setMinimumHeight(48);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 24px;"
                                        " font-weight: bold; font-size: 15px; padding: 0 16px; }"
                                        "QPushButton:focus { border: 3px solid %2; }")
                             .arg(colour.name(), colour.darker(160).name()));
        b->installEventFilter(this);
        buttons->addWidget(b, 1);
    }
    // The same side means a different entry for each kind: giving to a customer is a creditEntry
    // and getting from one a paymentReceived, while giving to a supplier is a debitEntry and
    // getting from one a creditEntry. Since creditEntry stands on opposite sides, the subtype
    // alone does not tell the column.
    const TransactionSubType gave = m_setup.kind == PartyKind::customer ? TransactionSubType::creditEntry : TransactionSubType::debitEntry;
    const TransactionSubType got = m_setup.kind == PartyKind::customer ? TransactionSubType::paymentReceived : TransactionSubType::creditEntry;
    connect(m_gave, &QPushButton::clicked, this, [this, gave] { startDetached(openAddTransaction(gave)); });
    connect(m_got, &QPushButton::clicked, this, [this, got] { startDetached(openAddTransaction(got)); });
    root->addWidget(bottom);

    // Each call puts its second widget right after its first, so the pairs have to be set in this
    // order to form one chain from the search box to YOU GOT.
    setTabOrder(m_search, m_filter);
    setTabOrder(m_filter, m_list);
    setTabOrder(m_list, m_gave);
    setTabOrder(m_gave, m_got);
}

bool PartyLedgerScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Enter presses the focused entry button as Space does.
    if ((watched == m_gave || watched == m_got) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QPushButton*>(watched)->click();
            // Returning true stops the key here, so the button does not handle the same press
            // again.
            return true;
        }
    }
    if (watched == m_bar->titleLabel() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The title follows the settings button: where that is hidden, because the party was not
        // found or offers no settings, a click on the title does nothing but is still consumed.
        if (m_settings->isVisible())
            startDetached(openSettings());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PartyLedgerScreen::goBack()
{
    AppRouter& router = routerProvider(scope());
    // With no page beneath this one there is nothing to pop, so the way back leads to the
    // dashboard.
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/dashboard"));
}

// Covers the style sheets that take their colours from the theme. The card text is a bare list of
// declarations, so it can be put inside the braces of different selectors.
void PartyLedgerScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QString card = QStringLiteral("background: %1; border: 1px solid %2; border-radius: 12px;")
                             .arg(c.card.name(), KitTheme::rgba(c.bodyMedium, 0.25));
    for (QToolButton* tile : m_tiles)
        tile->setStyleSheet(QStringLiteral("QToolButton { %1 color: %2; font-size: 12px; padding: 6px; }"
                                           "QToolButton:hover, QToolButton:focus { border-color: %3; }")
                                .arg(card, c.bodyLarge.name(), c.primary.name()));
    m_filter->setStyleSheet(QStringLiteral("QToolButton { %1 padding: 8px; } QToolButton:focus { border-color: %2; }")
                                .arg(card, c.primary.name()));
    // The selector names this one frame. QLabel is a QFrame too, so a plain QFrame rule would draw
    // the card's border around the labels in the header as well. The frame is found by the object
    // name given in build(), so both must change together.
    findChild<QFrame*>("ledgerHeader")->setStyleSheet(QStringLiteral("QFrame#ledgerHeader { %1 }").arg(card));
    m_list->setStyleSheet(QStringLiteral("QListView { background: %1; border-radius: 12px; }").arg(c.card.name()));
}

// The screen is the receiver, so the connection ends when the screen is destroyed, even though the
// stores live on.
void PartyLedgerScreen::watch(Notifier& notifier)
{
    connect(&notifier, &Notifier::changed, this, &PartyLedgerScreen::scheduleRefresh);
}

void PartyLedgerScreen::scheduleRefresh()
{
    m_refreshCall.request();
}

// m_query is set first because setText() runs the textChanged handler straight away, and that
// handler refreshes from m_query. The comparison leaves the box and its cursor alone when the text
// is already the same. The feed then gets the whole query, not just the search.
void PartyLedgerScreen::setQuery(LedgerViewQuery query)
{
    m_query = std::move(query);
    if (m_search->text() != m_query.search)
        m_search->setText(m_query.search);
    m_feed->setQuery(m_query);
    refresh();
}

// These are the rows handed to the model so far; reportListed() asks the feed instead.
QList<LedgerRow> PartyLedgerScreen::visibleRows() const
{
    return m_model->rows();
}

// Gives zero while nothing has been read, which looks the same as a settled party. Where the
// difference matters, ask balanceShown() first.
Money PartyLedgerScreen::balance() const
{
    const auto& page = m_feed->state().value;
    return page ? page->balance : Money();
}

// Not a plain test: when the balance has not been read it also tells the user so, and the caller
// should then stop.
bool PartyLedgerScreen::balanceShown()
{
    if (m_feed->state().value)
        return true;
    SnackBar::show(this, translate(QStringLiteral("The balance is still loading.")), SnackKind::info);
    return false;
}

// Empty while the party is loading, has failed or is missing.
QString PartyLedgerScreen::partyName() const
{
    const LedgerPartyView party = partyView();
    return party.status == LedgerPartyView::Status::found ? party.name : QString();
}

QString PartyLedgerScreen::businessName() const
{
    const std::optional<Business> active = businessProvider(scope()).state().activeBusiness();
    return PartyReminder::businessName(active ? std::optional<QString>(active->name) : std::nullopt);
}

QString PartyLedgerScreen::currencySymbol() const
{
    return currencyProvider(scope()).state().symbol();
}

// read is empty until the feed has a balance. The zero put in its place below serves the
// arithmetic alone: colour, figure and caption each check read before using it.
void PartyLedgerScreen::showHeader(const LedgerPartyView& party, std::optional<Money> read)
{
    m_avatar->setPhotoUrl(party.photoUrl);
    m_avatar->setEntityKeyName(party.mediaKey);
    // A customer without a name is shown as "C"; a supplier's empty name is passed on as it is.
    m_avatar->setName(party.name.isEmpty() && m_setup.kind == PartyKind::customer ? QStringLiteral("C") : party.name);
    const Money balance = read.value_or(Money());
    // Turned to the business's point of view, one rule serves both kinds: 500 is green with "You
    // will get", -500 is red with "You will give" and 0 is grey with "Settled".
    const Money owed = owedToBusiness(m_setup.kind, balance);
    const QColor colour = read && owed.isPositive() ? kLedgerGotColour : read && owed.isNegative() ? kLedgerGaveColour : QColor(0x9E, 0x9E, 0x9E);
    // A balance not read yet is no zero.
    m_balance->setText(read ? currencySymbol() + u' ' + ledgerWholeAmount(balance) : translate(QStringLiteral("Loading…")));
    // Figures read left to right; they stand at the reading direction's start all the same.
    const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignVCenter | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    // AlignAbsolute stops Qt from mirroring left and right by itself; the side was already chosen
    // for the reading direction, and mirroring would turn it back.
    m_balance->setAlignment(start);
    m_caption->setAlignment(start);
    m_balance->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    m_caption->setText(!read ? QString()
                             : translate(owed.isPositive() ? QStringLiteral("You will get")
                                                           : owed.isNegative() ? QStringLiteral("You will give") : QStringLiteral("Settled")));
    const QString cnic = party.cnic.value_or(QString()).trimmed();
    // A number made of spaces alone is trimmed to nothing and hides the label.
    m_cnic->setVisible(!cnic.isEmpty());
    m_cnic->setText(cnic);
    m_cnic->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; padding: 4px 8px; }")
                              .arg(KitTheme::rgba(KitTheme::colors().bodyMedium, 0.4)));
}

// Can be run at any time, as it reads the state afresh and keeps none of its own. Both ways out
// emit refreshed, so a listener hears of the waiting and error states too.
void PartyLedgerScreen::refresh()
{
    const LedgerPartyView party = partyView();
    const bool found = party.status == LedgerPartyView::Status::found;
    m_bar->setTitle(found ? party.name : translate(m_setup.fallbackTitle));
    m_settings->setVisible(found && offersSettings());
    const QString symbol = currencySymbol();
    // In a right-to-left reading the symbol keeps its own left-to-right order ("Rs." not ".Rs").
    const QString shownSymbol = isRightToLeft() ? QChar(0x2066) + symbol + QChar(0x2069) : symbol;
    m_gave->setText(translate(QStringLiteral("YOU GAVE")) + u' ' + shownSymbol);
    m_got->setText(translate(QStringLiteral("YOU GOT")) + u' ' + shownSymbol);
    m_filter->setIcon(makeIcon(IconKind::menu, m_query.narrows() ? KitTheme::colors().primary : KitTheme::colors().bodyMedium, 22));
    m_filter->setProperty("tvHighlighted", m_query.narrows());

    // Covers both waiting and failure, and only a failure has a message. The ledger page keeps its
    // old contents, but is hidden until the party is found.
    if (!found) {
        m_body->setCurrentIndex(0);
        const bool failed = party.status == LedgerPartyView::Status::error;
        m_message->setText(failed ? translate(QStringLiteral("Error: ")) + party.error : QString());
        m_message->setVisible(failed);
        m_body->widget(0)->findChild<Spinner*>()->setVisible(!failed);
        emit refreshed();
        return;
    }
    m_body->setCurrentIndex(1);
    const auto& page = m_feed->state().value;
    showHeader(party, page ? std::optional(page->balance) : std::nullopt);
    m_delegate->setCurrencySymbol(symbol);
    // The viewer goes in before the rows, so that linked parties are worked out against the right
    // id and name.
    m_model->setViewer(m_setup.partyId, party.name);
    // While nothing has been read the list is empty. setRows() itself decides between adding rows
    // at the end, which keeps the scroll position, and a full reset.
    m_model->setRows(page ? page->rows : QList<LedgerRow>(), partyNameMapsProvider(scope()));
    // The model is a child of this screen, so the captured pointer does not outlive it. The list
    // reaches showMore() through the model's fetchMore() when scrolled to its end.
    m_model->setMore(m_feed->hasMore(), [this] { m_feed->showMore(); });
    // Nothing listed is told only once the books said so; a read that failed says why.
    const bool failed = !page && m_feed->state().error.has_value();
    // A page with rows shows the list, a page without rows shows the notice, and no page with an
    // error shows the error. With neither page nor error the blank list stays, so "No transactions
    // yet" is not claimed too early. A page already read stays listed even if a later read fails.
    const bool empty = page && m_model->rowCount() == 0;
    m_empty->setText(failed ? translate(QStringLiteral("Error: ")) + *m_feed->state().error : translate(QStringLiteral("No transactions yet")));
    m_list->setVisible(!empty && !failed);
    m_empty->setVisible(empty || failed);
    emit refreshed();
}

// An entry can change the party records as well as the ledger, so the feed is told its data is out
// of date and the parties are loaded again.
void PartyLedgerScreen::refreshLedger()
{
    m_feed->invalidate();
    reloadParties();
}

// The loads are not waited for; their results arrive through the watched stores. Bank accounts are
// watched too, but not loaded again here.
void PartyLedgerScreen::reloadParties()
{
    startDetached(customersProvider(scope()).loadCustomers());
    startDetached(suppliersProvider(scope()).loadSuppliers());
    scheduleRefresh();
}

QCoro::Task<> PartyLedgerScreen::reportListed()
{
    QPointer<PartyLedgerScreen> self(this);
    // The feed is asked instead of the model, since the model may hold just the first pages of a
    // long ledger and the report would stop where the scrolling did.
    QCoro::Task<QueryOutcome<QList<LedgerRow>>> reading = m_feed->listedRows();
    QueryOutcome<QList<LedgerRow>> listed = co_await std::move(reading);
    if (!self)
        co_return;
    // A failed read is told to the user and no report is made, so a partial list is not passed off
    // as the whole.
    if (!listed.ok()) {
        SnackBar::show(self, listed.error, SnackKind::error);
        co_return;
    }
    co_await self->generateReport(std::move(*listed.value));
}

QCoro::Task<> PartyLedgerScreen::openAddTransaction(TransactionSubType subType)
{
    QPointer<PartyLedgerScreen> self(this);
    const QVariantMap extra = entryExtra(subType);
    const QString route = QStringLiteral("/add-transaction");
    co_await routerProvider(scope()).push(route, extra);
    // The ledger is read again however the form was closed, as its result is not looked at.
    if (self)
        self->refreshLedger();
}

QCoro::Task<> PartyLedgerScreen::showFilterDialog()
{
    QPointer<PartyLedgerScreen> self(this);
    // A copy goes to the sheet, so m_query stays as it is until an answer comes back. A sheet
    // closed without one changes nothing.
    const LedgerViewQuery current = m_query;
    const std::optional<LedgerViewQuery> answer = co_await showLedgerFilterSheet(this, current);
    if (self && answer)
        self->setQuery(*answer);
}

QCoro::Task<> PartyLedgerScreen::openEntry(int row)
{
    // The row number comes from a view signal, so it is checked against the model before the
    // unchecked row access below.
    if (row < 0 || row >= m_model->rowCount())
        co_return;
    QPointer<PartyLedgerScreen> self(this);
    // r and linked point into the model and may dangle once its rows change. Everything needed
    // from them is therefore copied into extra before the wait, and they must not be used after
    // it.
    const LedgerRow& r = m_model->row(row);
    const std::optional<LinkedPartyInfo>& linked = m_model->linkedParty(row);
    QVariantMap extra{{"transaction", r.transaction.toJson().toVariantMap()},
                      {"partyName", partyName()},
                      {"runningBalance", r.runningBalance.toDouble()},
                      {"linkedParty", linked ? QVariant(linked->toMap()) : QVariant()}};
    const QString route = QStringLiteral("/transaction-detail");
    const QVariant result = co_await routerProvider(scope()).push(route, extra);
    if (self && result.toBool())
        self->scheduleRefresh();
}

void PartyLedgerScreen::openLinkedParty(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const std::optional<LinkedPartyInfo>& party = m_model->linkedParty(row);
    // A party known by name alone has no page to open, so the click does nothing.
    if (!party || !party->id || party->id->isEmpty())
        return;
    // Lowered so that the spelling of the stored type does not matter when it is compared with the
    // constants.
    const QString type = party->type.toLower();
    const bool own = type == (m_setup.kind == PartyKind::customer ? LinkedPartyInfo::kCustomer : LinkedPartyInfo::kSupplier)
                  && *party->id == m_setup.partyId;
    // This party's ledger is already on screen, and opening it again would stack the same page on
    // itself.
    if (own)
        return;
    const QString route = type == LinkedPartyInfo::kCustomer   ? QStringLiteral("/customer-detail")
                        : type == LinkedPartyInfo::kSupplier ? QStringLiteral("/supplier-detail")
                        : type == LinkedPartyInfo::kBank     ? QStringLiteral("/bank-detail")
                                                             : QString();
    // A type other than customer, supplier or bank leaves the route empty, and the click is
    // ignored.
    if (!route.isEmpty())
        startDetached(routerProvider(scope()).push(route, *party->id));
}

// The report covers the rows passed in, whatever the list shows at the moment. build() is not
// given the business name and the currency symbol, so they are filled in afterwards.
LedgerReportRequest PartyLedgerScreen::reportRequest(const QList<LedgerRow>& rows) const
{
    LedgerReportRequest request = LedgerReportRequest::build(m_setup.kind, m_setup.partyId, partyName(), rows,
                                                             partyNameMapsProvider(scope()));
    request.businessName = businessName();
    request.currencySymbol = currencySymbol();
    return request;
}

} // namespace tv

#include "moc_party_ledger_screen.cpp"
