/*
 * Shows the till's figures and latest entries on one tab and its day by day history on the other,
 * and leads from there to entry pages, day summaries, reports and printing. The overview is
 * redrawn from the notifier's held state, while the history is read asynchronously for the current
 * range and filter, with one read under way at a time. A change of range or filter is stored
 * first, then the bar is refreshed and the history read again. Work that waits runs in detached
 * coroutines holding guarded pointers, which are tested after a wait before the screen is used
 * again.
 */
#include "cash_book_screen.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/utils/clock.h"
#include "core/utils/start_only.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/text_label.h"
#include "features/business/state/business_notifier.h"
#include "features/cashbook/reports/cash_book_report.h"
#include "features/cashbook/screens/cash_book_entry_text.h"
#include "features/cashbook/screens/daily_cash_summary_page.h"
#include "features/cashbook/state/cash_book_notifier.h"
#include "features/cashbook/widgets/cash_book_colours.h"
#include "features/cashbook/widgets/cash_book_entry_tile.h"
#include "features/cashbook/widgets/cash_book_filter_sheet.h"
#include "features/cashbook/widgets/cash_book_range_sheet.h"
#include "features/cashbook/widgets/cash_entry_page.h"
#include "features/cashbook/widgets/cash_history_model.h"
#include "features/cashbook/widgets/cash_report_options_sheet.h"
#include "features/banks/state/bank_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/state/party_name_maps_provider.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <algorithm>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Local time, because the dates taken from this moment decide what counts as today, which month
// the first range covers and what the report files are called.
QDateTime bookNow()
{
    return Clock::instance().now().toLocalTime();
}

QString bookSymbol()
{
    return currencyProvider().state().symbol();
}

QString shownBusinessName()
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    return business ? business->name : QStringLiteral("TALVORO");
}

// Empty when no business is active or it has no creation time; CashBookRange::days() then has only
// the first entry's day to raise the start to. The conversion to local time comes before the date
// is taken, since near midnight the two can fall on different days.
std::optional<QDate> businessFirstDay()
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    if (!business || !business->createdAt)
        return std::nullopt;
    return business->createdAt->toLocalTime().date();
}

// A card of the Overview: a label over a figure.
QFrame* figureCard(const char* objectName, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QLatin1String(objectName));
    card->setAttribute(Qt::WA_StyledBackground);
    // The lambda keeps the bare pointer to the name, so the name must outlive the card; the
    // callers pass string literals. Selecting by object name keeps the border and background off
    // the labels inside the card.
    cashFollowTheme(card, [card, objectName] {
        const ThemeColors& c = KitTheme::colors();
        card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                                .arg(QLatin1String(objectName), c.card.name(), c.fieldBorder.name()));
    });
    return card;
}

// Starts with the loading text, so a card never shows an empty or zero amount before
// refreshOverview() has a figure to write.
QLabel* amountLabel(const char* objectName, const char* look, QWidget* parent, Qt::Alignment alignment = {})
{
    QLabel* label = textLabel(translate(QStringLiteral("Loading\u2026")), look, parent, alignment);
    label->setObjectName(QLatin1String(objectName));
    label->setWordWrap(false);
    // An amount reads left to right in Urdu too.
    label->setLayoutDirection(Qt::LeftToRight);
    return label;
}

// Replaces the label's whole style sheet. refreshOverview() relies on that when it sets an empty
// one to take the colour away again.
void colourAmount(QLabel* label, const QColor& colour)
{
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
}

// The object name is also the selector in the style sheet below, so it has to be a valid style
// sheet identifier as well as a name to find the button by.
KitButton* directionButton(CashDirection direction, const QString& objectName, QWidget* parent)
{
    const bool in = direction == CashDirection::cashIn;
    auto* b = new KitButton(translate(in ? QStringLiteral("Cash In") : QStringLiteral("Cash Out")), ButtonKind::filled,
                            in ? IconKind::arrowDown : IconKind::arrowUp, parent);
    b->setObjectName(objectName);
    b->setMinimumHeight(44);
    const QColor colour = in ? QColor(0x2E, 0x7D, 0x32) : QColor(0xC6, 0x28, 0x28);
    // Long captions (Roman Urdu) take less padding rather than widen a phone's page.
    b->setMinimumWidth(1);
    b->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; border: none; border-radius: 10px; padding: 6px 8px; }"
                                    "QPushButton#%1:hover { background: %3; }")
                         .arg(objectName, colour.name(), colour.darker(115).name()));
    QObject::connect(b, &QPushButton::clicked, b, [b, direction] { openCashEntryPage(b, direction); });
    return b;
}

void openReport(QWidget* context, ReportDateRange range, QList<CashEntryModel> entries, QString fileName, QString title)
{
    // Name and symbol are read now and copied into the build operation together with the entries.
    // The operation therefore refers to nothing of the screen and can run after this function has
    // returned.
    const QString business = shownBusinessName();
    const QString symbol = bookSymbol();
    ReportBuildOperation build = [business, range, entries = std::move(entries), symbol]() {
        return buildCashBookPdfDoc(business, range, entries, symbol);
    };
    startDetached(showReportActionOptionsSheet(context, std::move(build), std::move(fileName), std::move(title)));
}

} // namespace

// Looks the name maps up for a single entry. Code that draws a list uses the overload below and
// passes one set of maps for all its tiles.
std::optional<LinkedPartyInfo> cashEntryParty(const CashEntryModel& entry)
{
    return cashEntryParty(entry, partyNameMapsProvider(AppContext::current().scope()));
}

std::optional<LinkedPartyInfo> cashEntryParty(const CashEntryModel& entry, const PartyNameMaps& names)
{
    return LinkedPartyResolver::forCashEntry(CashEntryLink{entry.description, entry.partyType, entry.partyId, entry.category}, names.customers,
                                             names.suppliers, names.banks);
}

// Asks the ledger for a transaction with the entry's id and opens the transaction page when there
// is one, otherwise the cash entry page. A failed read takes the second way too, so the entry
// still opens.
void openCashEntryDetails(QWidget* from, const CashEntryModel& entry, const std::optional<LinkedPartyInfo>& party)
{
    // The lambda captures nothing and takes its values as parameters on purpose. Parameters are
    // copied into the coroutine and live as long as it does, whereas captures would die with the
    // temporary lambda at the first suspension. The other detached lambdas in the screen follow
    // the same pattern.
    startDetached([](QPointer<QWidget> from, CashEntryModel entry, std::optional<LinkedPartyInfo> party) -> QCoro::Task<> {
        const QString partyName = party ? party->name : QString();
        std::optional<TransactionModel> ledger;
        try {
            // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
            QCoro::Task<std::optional<TransactionModel>> reading = transactionsProvider().readEntry(entry.id);
            ledger = co_await std::move(reading);
        } catch (const std::exception&) {
            // An entry the ledger cannot be asked about opens as the cash entry it is.
        }
        // The read may outlast the widget or the user's stay on it. The guarded pointer is null
        // once the widget is deleted, and a hidden one means the user has moved on, so no page is
        // pushed over another.
        if (!from || !from->isVisible())
            co_return;
        QVariantMap extra{{QStringLiteral("partyName"), partyName}};
        if (party)
            extra.insert(QStringLiteral("linkedParty"), party->toMap());
        QString route;
        if (ledger) {
            route = QStringLiteral("/transaction-detail");
            extra.insert(QStringLiteral("transaction"), ledger->toJson().toVariantMap());
            extra.insert(QStringLiteral("runningBalance"), 0.0);
        } else {
            route = QStringLiteral("/cash-entry-detail");
            extra.insert(QStringLiteral("entry"), entry.toJson().toVariantMap());
        }
        QCoro::Task<QVariant> pushed = routerProvider().push(route, extra);
        co_await std::move(pushed);
    }(QPointer<QWidget>(from), entry, party));
}

// Builds the widgets first, then connects, then fills. The order matters because refreshBar() uses
// the bar, the frame, the floating buttons and the two history header buttons, and rereadHistory()
// ends in the history model; those pointers have to be set before the three calls at the end.
CashBookScreen::CashBookScreen(QWidget* parent)
    : QWidget(parent), m_book(cashBookProvider(AppContext::current().scope())), m_range(CashBookRange::initial(bookNow()))
{
    setObjectName("cashBookScreen");
    auto* content = new QWidget;
    content->setObjectName("cashBookContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(translate(QStringLiteral("Cash Book")), content);
    m_bar->setObjectName("cashBookAppBar");
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(m_bar);

    m_tabs = new QTabBar(content);
    m_tabs->setObjectName("cashBookTabs");
    m_tabs->addTab(translate(QStringLiteral("Overview")));
    m_tabs->addTab(translate(QStringLiteral("History")));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    cashFollowTheme(m_tabs, [this] {
        const ThemeColors& c = KitTheme::colors();
        m_tabs->setStyleSheet(QStringLiteral("QTabBar { background: %1; } QTabBar::tab { color: %2; padding: 10px 18px; background: transparent; }"
                                             "QTabBar::tab:selected { color: %3; border-bottom: 3px solid %3; font-weight: 600; }")
                                  .arg(c.card.name(), c.bodyMedium.name(), c.primary.name()));
    });
    column->addWidget(m_tabs);

    m_pages = new QStackedWidget(content);
    m_pages->setObjectName("cashBookPages");
    // The pages are added in the same order as the tabs, since the tab index is used unchanged as
    // the page index and is cast to and from Tab. A new tab has to be placed alike in both and in
    // the enum.
    m_pages->addWidget(buildOverview());
    m_pages->addWidget(buildHistory());
    column->addWidget(m_pages, 1);

    m_fabs = buildEntryButtons("cashBookFab", false);
    // Floating-button size at the trailing end, not a second full-width row.
    if (auto* line = qobject_cast<QHBoxLayout*>(m_fabs->layout())) {
        line->setContentsMargins(8, 6, 8, 8);
        line->setSpacing(8);
        line->insertStretch(0, 1);
        // buildEntryButtons() gave both buttons a stretch of 1. Setting them to 0 from index 1 on
        // leaves the spacer inserted at 0 to take the free width, which pushes the buttons to the
        // trailing end at their own size.
        for (int i = 1; i < line->count(); ++i)
            line->setStretch(i, 0);
    }
    column->addWidget(m_fabs);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/cash_book"), translate(QStringLiteral("Cash Book")), this);
    root->addWidget(m_frame);
    auto followFrame = [this](bool framed) { m_bar->setBackVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    // The signal reports changes only, so the state the frame already has is applied once by hand.
    // Inside the frame the bar's own back button is hidden.
    followFrame(m_frame->isFramed());

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        refreshBar();
    });
    connect(&m_book, &Notifier::changed, this, &CashBookScreen::refreshOverview);
    // The history is tied to bookRead rather than to changed, so a mere change of state redraws
    // the overview without starting another read of the days.
    connect(&m_book, &CashBookNotifier::bookRead, this, &CashBookScreen::rereadHistory);
    // A new currency alters only how amounts are written, so the rows already held are shown again
    // with the new symbol and nothing is read.
    connect(&currencyProvider(), &Notifier::changed, this, [this] {
        refreshOverview();
        m_history->show(m_history->days(), bookSymbol());
    });
    // The till's store reads the customers and suppliers its tiles name with the rows; the
    // bank accounts are a short list of their own store, read once when no list holds them yet.
    connect(&bankAccountsProvider(), &Notifier::changed, this, &CashBookScreen::refreshOverview);
    // Put off to the next turn of the event loop, after the constructor is done. With the screen
    // as context the call is dropped if the screen is destroyed before then. A list that is loaded
    // or loading is left alone, so no second load starts.
    QTimer::singleShot(0, this, [] {
        if (!bankAccountsProvider().state().loaded() && !bankAccountsProvider().state().isLoading())
            startDetached(bankAccountsProvider().loadBanks());
    });
    refreshBar();
    refreshOverview();
    rereadHistory();
}

CashBookScreen::~CashBookScreen() = default;

// Makes one row of the two direction buttons and names the parts after the prefix: cashBookFab
// gives cashBookFabRow, cashBookFabCashIn and cashBookFabCashOut. The row has no parent yet, so
// the caller must add it to a layout that belongs to a widget. Each use needs its own prefix to
// keep the names distinct.
QWidget* CashBookScreen::buildEntryButtons(const char* prefix, bool outFirst)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("%1Row").arg(QLatin1String(prefix)));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 10);
    line->setSpacing(12);
    KitButton* in = directionButton(CashDirection::cashIn, QStringLiteral("%1CashIn").arg(QLatin1String(prefix)), row);
    KitButton* out = directionButton(CashDirection::cashOut, QStringLiteral("%1CashOut").arg(QLatin1String(prefix)), row);
    line->addWidget(outFirst ? out : in, 1);
    line->addWidget(outFirst ? in : out, 1);
    return row;
}

// Creates the cards, the list and the empty notice once and keeps pointers to the parts that
// change. No figures are read here; refreshOverview() fills them in.
QWidget* CashBookScreen::buildOverview()
{
    auto* body = new QWidget;
    body->setObjectName("cashBookOverview");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    QFrame* hand = figureCard("cashBookHandCard", body);
    auto* handColumn = new QVBoxLayout(hand);
    handColumn->setContentsMargins(16, 14, 16, 14);
    handColumn->setSpacing(4);
    QLabel* handTitle = textLabel(translate(QStringLiteral("CASH IN HAND")), "bodyMedium", hand, Qt::AlignCenter);
    handTitle->setObjectName("cashBookHandTitle");
    handColumn->addWidget(handTitle);
    m_cashInHand = amountLabel("cashBookCashInHand", "displayMedium", hand, Qt::AlignCenter);
    handColumn->addWidget(m_cashInHand);
    m_today = textLabel(QString(), "bodyMedium", hand, Qt::AlignCenter);
    m_today->setObjectName("cashBookToday");
    handColumn->addWidget(m_today);
    column->addWidget(hand);

    auto* todayRow = new QHBoxLayout;
    todayRow->setSpacing(12);
    // Hands the amount label back through the last parameter, which is how m_todayIn and
    // m_todayOut get set. The card's name decides the label's name and is compared by its text,
    // not by its address.
    const auto todayCard = [body](const char* name, const QString& title, IconKind icon, const QColor& colour, QLabel** amount) {
        QFrame* card = figureCard(name, body);
        auto* cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(14, 12, 14, 12);
        cardColumn->setSpacing(4);
        auto* head = new QHBoxLayout;
        auto* mark = new QLabel(card);
        mark->setPixmap(makeIcon(icon, colour, 18).pixmap(18, 18));
        head->addWidget(mark);
        QLabel* text = textLabel(title, "bodyMedium", card);
        text->setObjectName(QStringLiteral("%1Title").arg(QLatin1String(name)));
        head->addWidget(text, 1);
        cardColumn->addLayout(head);
        *amount = amountLabel(name == QLatin1String("cashBookTodayInCard") ? "cashBookTodayIn" : "cashBookTodayOut", "title", card);
        cardColumn->addWidget(*amount);
        return card;
    };
    todayRow->addWidget(todayCard("cashBookTodayInCard", translate(QStringLiteral("Today's In")), IconKind::arrowDown, cashInColour(), &m_todayIn), 1);
    todayRow->addWidget(todayCard("cashBookTodayOutCard", translate(QStringLiteral("Today's Out")), IconKind::arrowUp, cashOutColour(), &m_todayOut), 1);
    column->addLayout(todayRow);

    column->addWidget(buildEntryButtons("cashBookOverview", false));

    m_listTitle = textLabel(QString(), "title", body);
    m_listTitle->setObjectName("cashBookListTitle");
    column->addWidget(m_listTitle);
    // Holds entry tiles and nothing else, because refreshOverview() empties it completely. The
    // title above and the notice below are therefore placed in the outer column.
    m_list = new QVBoxLayout;
    m_list->setSpacing(8);
    column->addLayout(m_list);

    m_empty = new QWidget(body);
    m_empty->setObjectName("cashBookEmpty");
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(16, 24, 16, 24);
    emptyColumn->setSpacing(6);
    auto* wallet = new QLabel(m_empty);
    wallet->setAlignment(Qt::AlignCenter);
    wallet->setPixmap(makeIcon(IconKind::wallet, KitTheme::colors().bodyMedium, 48).pixmap(48, 48));
    emptyColumn->addWidget(wallet);
    QLabel* emptyTitle = textLabel(translate(QStringLiteral("No entries yet")), "title", m_empty, Qt::AlignCenter);
    emptyTitle->setObjectName("cashBookEmptyTitle");
    emptyColumn->addWidget(emptyTitle);
    QLabel* emptyText = textLabel(translate(QStringLiteral("Tap Cash In or Cash Out to add your first entry")), "bodyMedium", m_empty, Qt::AlignCenter);
    emptyText->setObjectName("cashBookEmptyText");
    emptyText->setWordWrap(true);
    emptyColumn->addWidget(emptyText);
    column->addWidget(m_empty);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName("cashBookOverviewScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the width of the viewport, so with the horizontal bar off the page scrolls
    // only downwards.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    return scroll;
}

// Stacks the range and filter buttons, the table of days and the panel with entry and report
// buttons. Only the table is given stretch, so it takes the spare height and the panel stays at
// the bottom.
QWidget* CashBookScreen::buildHistory()
{
    auto* page = new QWidget;
    page->setObjectName("cashBookHistory");
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // Created without a caption; refreshBar() writes the current range into it.
    m_rangeChip = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, page);
    m_rangeChip->setObjectName("cashHistoryRange");
    connect(m_rangeChip, &QPushButton::clicked, this, &CashBookScreen::openRangePicker);
    header->addWidget(m_rangeChip);
    header->addStretch(1);
    m_filters = new KitButton(translate(QStringLiteral("Filters")), ButtonKind::outlined, IconKind::menu, page);
    m_filters->setObjectName("cashHistoryFilters");
    m_filters->setToolTip(translate(QStringLiteral("Filters")));
    // placeHeader() may take the caption away, so the tooltip and the accessible name keep saying
    // what the button does when only its icon is left.
    m_filters->setAccessibleName(m_filters->toolTip());
    // On a narrow page the button keeps its icon alone (placeHeader), so the header never widens it.
    m_filters->setMinimumWidth(1);
    m_rangeChip->setMinimumWidth(1);
    connect(m_filters, &QPushButton::clicked, this, &CashBookScreen::openFilters);
    header->addWidget(m_filters);
    column->addLayout(header);

    m_historyView = new QTableView(page);
    m_historyView->setObjectName("cashHistoryDays");
    // The view is the model's parent and deletes it. setModel() alone would not take ownership.
    m_history = new CashHistoryModel(m_historyView);
    m_historyView->setModel(m_history);
    m_historyView->setShowGrid(false);
    m_historyView->setSelectionMode(QAbstractItemView::NoSelection);
    m_historyView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_historyView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_historyView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_historyView->verticalHeader()->hide();
    m_historyView->verticalHeader()->setDefaultSectionSize(48);
    m_historyView->setFrameShape(QFrame::NoFrame);
    m_historyView->setWordWrap(false);
    QHeaderView* heads = m_historyView->horizontalHeader();
    heads->setHighlightSections(false);
    // Fixed sections cannot be dragged and do not size themselves, which leaves the widths
    // entirely to fitColumns().
    heads->setSectionResizeMode(QHeaderView::Fixed);
    heads->setStretchLastSection(false);
    cashFollowTheme(m_historyView, [this] {
        const ThemeColors& c = KitTheme::colors();
        m_historyView->setStyleSheet(QStringLiteral("QTableView { background: %1; border-radius: 12px; }"
                                                    "QTableView::item { border-bottom: 1px solid %2; padding: 0 8px; }"
                                                    "QHeaderView::section { background: %1; color: %3; font-weight: 600; border: none;"
                                                    " border-bottom: 2px solid %2; padding: 8px; }")
                                         .arg(c.card.name(), c.fieldBorder.name(), c.bodyMedium.name()));
    });
    connect(m_historyView, &QTableView::clicked, this, [this](const QModelIndex& index) { openDay(index.row()); });
    connect(m_historyView, &QTableView::activated, this, [this](const QModelIndex& index) { openDay(index.row()); });
    // The viewport can change width while the screen does not, for instance when a vertical scroll
    // bar appears. Watching the viewport itself catches that, where resizeEvent() would not.
    m_historyView->viewport()->installEventFilter(this);
    column->addWidget(m_historyView, 1);

    auto* panel = new QFrame(page);
    panel->setObjectName("cashHistoryPanel");
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 4, 0, 10);
    panelColumn->setSpacing(8);
    // The history has its own pair of entry buttons with Cash Out first, which is why refreshBar()
    // hides the floating pair on this tab.
    QWidget* buttons = buildEntryButtons("cashHistory", true);
    buttons->layout()->setContentsMargins(0, 0, 0, 0);
    panelColumn->addWidget(buttons);
    auto* reportRow = new QHBoxLayout;
    reportRow->setSpacing(12);
    auto* pdf = new KitButton(translate(QStringLiteral("PDF")), ButtonKind::outlined, IconKind::pdf, panel);
    pdf->setObjectName("cashHistoryPdf");
    pdf->setMinimumHeight(44);
    connect(pdf, &QPushButton::clicked, this, &CashBookScreen::openReportOptions);
    reportRow->addWidget(pdf, 1);
    auto* print = new QToolButton(panel);
    print->setObjectName("cashHistoryPrint");
    print->setIcon(makeIcon(IconKind::printer, Qt::white, 22));
    print->setIconSize(QSize(22, 22));
    print->setFixedSize(44, 44);
    print->setToolTip(translate(QStringLiteral("Print")));
    print->setAccessibleName(print->toolTip());
    print->setStyleSheet(QStringLiteral("QToolButton#cashHistoryPrint { background: %1; border-radius: 22px; border: none; }").arg(KitTheme::colors().primary.name()));
    // Prints the shown range and filters straight away, while the PDF button beside it first asks
    // which entries the report should hold.
    connect(print, &QToolButton::clicked, this, &CashBookScreen::printFiltered);
    reportRow->addWidget(print);
    panelColumn->addLayout(reportRow);
    column->addWidget(panel);
    return page;
}

void CashBookScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

void CashBookScreen::placeHeader()
{
    const QString caption = translate(QStringLiteral("Filters"));
    // The caption is put back before measuring. Without this the size hint would be that of the
    // bare icon, and the result could flip between the two forms from one call to the next.
    m_filters->setText(caption);
    const int room = m_historyView->width();
    // The 8 is the spacing of the header row. A chip of 220 and a filter button of 100 want 328,
    // so at a width of 300 the caption goes and at 340 it stays.
    const int wanted = m_rangeChip->sizeHint().width() + m_filters->sizeHint().width() + 8;
    if (room > 0 && wanted > room)
        m_filters->setText(QString());
}

void CashBookScreen::fitColumns()
{
    placeHeader();
    // The columns in the ratio 3 : 4 : 4, the chevron a narrow fixed one.
    QHeaderView* heads = m_historyView->horizontalHeader();
    const int chevron = 28;
    // With a viewport of 360 the chevron leaves 332, shared out as 90, 120 and 122. The closing
    // column takes whatever integer division drops, so the four widths add up to the viewport
    // exactly. A viewport narrower than the chevron counts as no room instead of a negative width.
    const int room = qMax(0, m_historyView->viewport()->width() - chevron);
    heads->resizeSection(CashHistoryModel::dateColumn, room * 3 / 11);
    heads->resizeSection(CashHistoryModel::balanceColumn, room * 4 / 11);
    heads->resizeSection(CashHistoryModel::closingColumn, room - room * 3 / 11 - room * 4 / 11);
    heads->resizeSection(CashHistoryModel::chevronColumn, chevron);
}

// The fitting is queued rather than done here, because the filter runs before the viewport has
// handled the event itself. The event is then passed on and not swallowed, so the table still lays
// itself out.
bool CashBookScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_historyView->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &CashBookScreen::fitColumns);
    return QWidget::eventFilter(watched, event);
}

// Moves only the tab bar. Its currentChanged signal then switches the page and refreshes the bar,
// so a tab chosen in code and one tapped by the user take the same path.
void CashBookScreen::showTab(Tab tab)
{
    m_tabs->setCurrentIndex(int(tab));
}

CashBookScreen::Tab CashBookScreen::currentTab() const
{
    return Tab(m_tabs->currentIndex());
}

// Derives titles, button visibility and header captions from the current tab, m_range and
// m_filter. Nothing watches those members, so this has to be called after one of them changes.
void CashBookScreen::refreshBar()
{
    const bool history = currentTab() == historyTab;
    m_bar->setTitle(translate(history ? QStringLiteral("Cash Report") : QStringLiteral("Cash Book")));
    m_frame->setTitle(translate(history ? QStringLiteral("Cash Report") : QStringLiteral("Cash Book")));
    m_fabs->setVisible(!history);
    m_rangeChip->setText(m_range.chipText());
    // A filter counts as set when it picks one direction or names a category; the filled button is
    // the sign that the days shown are not the whole till.
    const bool filtered = m_filter.type != till_rows::EntryType::all || m_filter.category;
    m_filters->setKind(filtered ? ButtonKind::filled : ButtonKind::outlined);
}

// Collected from the layout at each call. The pointers are good only until the next
// refreshOverview(), which deletes the tiles and makes new ones.
QList<CashBookEntryTile*> CashBookScreen::overviewTiles() const
{
    QList<CashBookEntryTile*> tiles;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* tile = qobject_cast<CashBookEntryTile*>(m_list->itemAt(i)->widget()))
            tiles.append(tile);
    return tiles;
}

// Redraws the whole overview from the state the notifier holds and starts no read itself, so it
// can be called for a change in the book, the currency or the bank names alike.
void CashBookScreen::refreshOverview()
{
    const QDateTime now = bookNow();
    const QString symbol = bookSymbol();
    m_today->setText(shownDate(localeProvider().state(), now.date(), QStringLiteral("ddd, dd MMM yyyy")));
    const CashBookState& state = m_book.state();
    // The last answer stays while the till is read again; none read yet is no zero.
    const bool known = state.value.has_value();
    if (known) {
        const till_rows::Figures& f = state.value->figures;
        m_cashInHand->setText(cash_book_text::withSymbol(symbol, f.cashInHand));
        colourAmount(m_cashInHand, f.cashInHand.isNegative() ? cashOutColour() : cashInColour());
        m_todayIn->setText(cash_book_text::withSymbol(symbol, f.todayIn));
        colourAmount(m_todayIn, cashInColour());
        m_todayOut->setText(cash_book_text::withSymbol(symbol, f.todayOut));
        colourAmount(m_todayOut, cashOutColour());
    } else {
        for (QLabel* l : {m_cashInHand, m_todayIn, m_todayOut}) {
            l->setText(translate(QStringLiteral("Loading\u2026")));
            // Clears the colour left by an earlier figure, so the loading text is not drawn in the
            // red or green of an amount.
            l->setStyleSheet(QString());
        }
    }

    // A layout item does not own its widget, so the tile is deleted first and the item after it.
    // Taking index 0 each time works because the remaining items move up.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<CashEntryModel> entries = known ? state.value->overview : QList<CashEntryModel>();
    // An empty list is never titled as today's, even when the state says that it holds today only.
    const bool todays = known && state.value->todayOnly && !entries.isEmpty();
    m_listTitle->setText(translate(todays ? QStringLiteral("Today's Entries") : QStringLiteral("Recent Entries")));
    // The maps are put together once for the whole list. The test for an empty list also guards
    // the access to state.value: entries can only be present when the value is.
    const PartyNameMaps names = entries.isEmpty() ? PartyNameMaps{}
                                                  : PartyNameMaps{state.value->names.customers, state.value->names.suppliers,
                                                                  bankNamesProvider(AppContext::current().scope())};
    for (const CashEntryModel& entry : entries) {
        auto* tile = new CashBookEntryTile(entry, cashEntryParty(entry, names), symbol);
        // The screen, not the tile, is passed as the origin. A refresh during the ledger read
        // deletes the tile, and the page would then not open because its guarded pointer had
        // become null.
        connect(tile, &CashBookEntryTile::tapped, this, [this, tile] { openCashEntryDetails(this, tile->entry(), tile->party()); });
        m_list->addWidget(tile);
    }
    // Shown only once an answer is known; before that an empty list means the till has not been
    // read yet.
    m_empty->setVisible(known && entries.isEmpty());
}

// The range must be stored before the read is asked for, because readHistory() copies m_range when
// it starts.
void CashBookScreen::applyRange(const CashBookRange& range)
{
    m_range = range;
    refreshBar();
    rereadHistory();
}

void CashBookScreen::applyFilter(const till_rows::Filter& filter)
{
    m_filter = filter;
    refreshBar();
    rereadHistory();
}

// Lets at most one read run and merges what arrives meanwhile. If three asks come in during a
// read, they raise the counter by three and set one flag, and a single further read answers them
// with the latest range and filter.
void CashBookScreen::rereadHistory()
{
    ++m_historyAsk;
    if (m_historyReads > 0) {
        // The read under way is answered for an older ask: one more read follows it.
        m_historyAgain = true;
        return;
    }
    startDetached(readHistory());
}

// Reads the days for the range and filter as they stand at the start and shows them only if no
// newer ask came in meanwhile. Each way out that still has a screen lowers m_historyReads again;
// leaving that out would make rereadHistory() wait for a read that never ends.
QCoro::Task<> CashBookScreen::readHistory()
{
    QPointer<CashBookScreen> self(this);
    ++m_historyReads;
    m_historyAgain = false;
    // Ask, range and filter are copied before the first wait, since the members can change while
    // the coroutine is suspended. Comparing the copied ask at the end tells whether they did.
    const quint64 ask = m_historyAsk;
    const CashBookRange range = m_range;
    const till_rows::Filter filter = m_filter;
    std::optional<QDate> firstEntryDay;
    // An applied range starts exactly where the user put it, so the first entry's day would not be
    // used and its read is skipped.
    if (!range.customApplied) {
        try {
            QCoro::Task<std::optional<QDate>> reading = m_book.firstDay();
            firstEntryDay = co_await std::move(reading);
        } catch (const std::exception&) {
            // Without the first entry's day the business's own first day is the floor.
        }
        // The local guarded pointer is tested because the screen may have been deleted during the
        // wait, and from then on no member may be touched, not even the counter.
        if (!self)
            co_return;
    }
    const CashBookRange::Days days = range.days(bookNow().date(), businessFirstDay(), firstEntryDay);
    QList<till_rows::Day> rows;
    try {
        QCoro::Task<QList<till_rows::Day>> reading = m_book.days(days.first, days.last, filter);
        rows = co_await std::move(reading);
    } catch (const std::exception&) {
        // The store logs its own failure; the rows held stay until a later ask reads them.
        if (!self)
            co_return;
        --m_historyReads;
        // After a failure another read starts only if one was asked for in the meantime. Starting
        // one regardless would repeat a lasting failure without end.
        if (m_historyAgain)
            startDetached(readHistory());
        co_return;
    }
    if (!self)
        co_return;
    // Lowered before a possible follow-up, which raises it again for itself.
    --m_historyReads;
    // If this read began as ask 4 and the filter changed during it, m_historyAsk is now 5. The
    // rows belong to the old filter, so they are dropped and a new read starts.
    if (ask == m_historyAsk && !m_historyAgain) {
        m_history->show(std::move(rows), bookSymbol());
        // The number of rows decides whether a vertical scroll bar takes width from the viewport,
        // so the columns are fitted once more.
        fitColumns();
    } else {
        startDetached(readHistory());
    }
}

// Uses no member after the wait, so nothing of the screen is needed by the time the entries
// arrive. Callers still have to test their own pointer before they go on.
QCoro::Task<QList<CashEntryModel>> CashBookScreen::filteredEntries()
{
    // The range's own days, its end not held back to today: entries dated tomorrow belong here.
    QCoro::Task<QList<CashEntryModel>> reading = m_book.entries(m_range.start.date(), m_range.end.date(), m_filter);
    QList<CashEntryModel> entries = co_await std::move(reading);
    co_return entries;
}

void CashBookScreen::openDay(int row)
{
    // An invalid index has row -1, and the model may hold fewer rows than when the view sent its
    // signal.
    if (row < 0 || row >= m_history->rowCount())
        return;
    const till_rows::Day& day = m_history->day(row);
    // The summary lists all the day's entries, so its correction starts from the whole day's net.
    openDailyCashSummary(this, day.day, day.closing, day.tillNet);
}

// Reads the categories, lets the user edit a copy of the filter in the sheet and applies it only
// when the sheet is accepted. Any other way of closing leaves m_filter and the history as they
// are.
void CashBookScreen::openFilters()
{
    startDetached([](QPointer<CashBookScreen> self) -> QCoro::Task<> {
        QCoro::Task<QStringList> reading = self->m_book.categories();
        QStringList categories = co_await std::move(reading);
        if (!self || !self->isVisible())
            co_return;
        QPointer<CashBookFilterSheet> sheet = new CashBookFilterSheet(self->m_filter, std::move(categories), self->window());
        auto answer = std::make_shared<int>(QDialog::Rejected);
        // Connected before the wait below is set up. Qt calls the receivers of a signal in the
        // order of connection, so the result is stored by the time the coroutine resumes and reads
        // it.
        QObject::connect(sheet, &QDialog::finished, sheet, [answer](int result) { *answer = result; });
        auto closed = qCoro(sheet.data(), &QDialog::finished);
        sheet->open();
        co_await std::move(closed);
        // The sheet is a child of the window and goes with it, in which case there is no choice
        // left to read.
        if (!sheet)
            co_return;
        // Copied out before the sheet is scheduled for deletion. The sheet is disposed of before
        // the screen is tested, so it does not linger when the screen is already gone.
        const till_rows::Filter chosen = sheet->pending();
        sheet->deleteLater();
        if (self && *answer == QDialog::Accepted)
            self->applyFilter(chosen);
    }(QPointer<CashBookScreen>(this)));
}

// The picker starts from the current range and answers with nothing when no range was applied; the
// history is then neither changed nor read again.
void CashBookScreen::openRangePicker()
{
    startDetached([](QPointer<CashBookScreen> self) -> QCoro::Task<> {
        QCoro::Task<std::optional<CashBookRange>> picking = showCashReportDateRangePicker(self, self->m_range);
        const std::optional<CashBookRange> chosen = co_await std::move(picking);
        if (self && chosen)
            self->applyRange(*chosen);
    }(QPointer<CashBookScreen>(this)));
}

// Runs the report dialogue from start to end: options sheet, range picker for a custom range,
// reading of the entries, and finally the sheet of report actions. Closing the options without a
// choice or leaving the picker without a range ends it before anything is read.
void CashBookScreen::openReportOptions()
{
    startDetached([](QPointer<CashBookScreen> self) -> QCoro::Task<> {
        QPointer<CashReportOptionsSheet> sheet = new CashReportOptionsSheet(self->m_range.selectedText(), self->window());
        auto closed = qCoro(sheet.data(), &QDialog::finished);
        sheet->open();
        co_await std::move(closed);
        if (!sheet)
            co_return;
        const CashReportOptionsSheet::Choice choice = sheet->choice();
        sheet->deleteLater();
        if (!self)
            co_return;
        if (choice == CashReportOptionsSheet::Choice::none)
            co_return;
        std::optional<CashBookRange> custom;
        if (choice == CashReportOptionsSheet::Choice::custom) {
            // The picked range is kept in a local and handed to reportFor(). It does not pass
            // through applyRange(), so the history behind the sheets does not move.
            QCoro::Task<std::optional<CashBookRange>> picking = showCashReportDateRangePicker(self, self->m_range);
            custom = co_await std::move(picking);
            if (!self || !custom)
                co_return;
        }
        QCoro::Task<CashReportRequest> asking = self->reportFor(choice, custom);
        CashReportRequest request = co_await std::move(asking);
        if (!self)
            co_return;
        openReport(self, request.range, std::move(request.entries), request.fileName, QStringLiteral("Cash Report PDF"));
    }(QPointer<CashBookScreen>(this)));
}

// Gathers entries, printed range and file name for one choice. The whole till and a custom range
// are read without filters, while duration takes the history's range and filters as shown. For
// none, or custom without a range, the request comes back empty. The optional is taken by value so
// that it outlives the waits.
QCoro::Task<CashReportRequest> CashBookScreen::reportFor(CashReportOptionsSheet::Choice choice, std::optional<CashBookRange> custom)
{
    CashReportRequest request;
    switch (choice) {
    case CashReportOptionsSheet::Choice::none:
        break;
    case CashReportOptionsSheet::Choice::entire: {
        QCoro::Task<QList<CashEntryModel>> reading = m_book.entries(kEverFirst, kEverLast, {});
        request.entries = co_await std::move(reading);
        const QDateTime now = bookNow();
        // Newest first: the last is the oldest.
        const QDate first = request.entries.isEmpty() ? QDate(2020, 1, 1) : request.entries.last().entryDate.toLocalTime().date();
        // The wide limits serve only to find the entries; the report itself is dated from the
        // oldest one. If that is from 3 March 2024, the range runs from that day at 00:00 to now,
        // and a till without entries starts at 1 January 2020.
        request.range = ReportDateRange{QDateTime(first, QTime(0, 0)), now};
        request.fileName = cash_report_files::entire(now.date());
        break;
    }
    case CashReportOptionsSheet::Choice::duration: {
        // Copied before the wait, so that dates and file name match the range the entries are read
        // for even if the user applies another one meanwhile.
        const CashBookRange r = m_range;
        QCoro::Task<QList<CashEntryModel>> reading = filteredEntries();
        request.entries = co_await std::move(reading);
        request.range = ReportDateRange{r.start, r.end};
        request.fileName = cash_report_files::forRange(r.start.date(), r.end.date());
        break;
    }
    case CashReportOptionsSheet::Choice::custom: {
        if (!custom)
            break;
        // The History's filters stay out of a range picked here, and its range stays as it is.
        QCoro::Task<QList<CashEntryModel>> reading = m_book.entries(custom->start.date(), custom->end.date(), {});
        request.entries = co_await std::move(reading);
        request.range = ReportDateRange{custom->start, custom->end};
        request.fileName = cash_report_files::forRange(custom->start.date(), custom->end.date());
        break;
    }
    }
    co_return request;
}

// Skips the options and the action sheet: the entries of the current range and filters go directly
// to generateCashBookPdf(), which builds the document and prints it. An empty list is passed on
// like any other.
void CashBookScreen::printFiltered()
{
    startDetached([](QPointer<CashBookScreen> self) -> QCoro::Task<> {
        QCoro::Task<QList<CashEntryModel>> reading = self->filteredEntries();
        QList<CashEntryModel> entries = co_await std::move(reading);
        if (!self)
            co_return;
        const CashBookRange r = self->m_range;
        QCoro::Task<> printing = generateCashBookPdf(self, shownBusinessName(), ReportDateRange{r.start, r.end}, std::move(entries), bookSymbol());
        co_await std::move(printing);
    }(QPointer<CashBookScreen>(this)));
}

// Registers a factory under the page's name. The route's arguments are ignored, and the new screen
// has no parent, so whoever asks for the page has to take it over.
TV_START_ONLY void registerCashBookPages()
{
    PageRegistry::instance().add(QStringLiteral("CashBookScreen"), [](const QVariantMap&) { return new CashBookScreen; });
}

} // namespace tv

#include "moc_cash_book_screen.cpp"
