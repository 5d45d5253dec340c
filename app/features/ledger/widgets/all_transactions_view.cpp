/*
 * Builds the page that lists a ledger's entries, with a search and date filter, a summary of
 * totals and a PDF or print report. Input is gathered in m_filterState, and applyFilter() hands it
 * to m_book; when m_book reports a change, follow() puts its page into m_ledger, brings the model
 * up to date and has refreshFigures() write the summary and choose between list, empty text and
 * loading or failure page. Scrolling goes the other way: showRowsOnScreen() tells m_book which
 * rows are in view. Date picking, row details and reports run as coroutines that can outlast the
 * page, so they hold it through a QPointer.
 */
#include "all_transactions_view.h"

#include "all_transactions_model.h"
#include "all_transactions_row_delegate.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/routing/router_provider.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/stacking_row.h"
#include "features/banks/state/bank_notifier.h"
#include "features/business/state/business_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/all_entries_notifier.h"
#include "features/parties/services/all_entries_links.h"
#include "features/parties/services/linked_party_resolver.h"
#include "features/reports/widgets/ledger_book_delivery.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The texts stay in English here and go through translate() where they are shown, so the language
// is looked up at that moment and not when the program starts.
const QString kNoRows = QStringLiteral("No transactions found");
const QString kLoading = QStringLiteral("Loading\u2026");
const QString kUnreadable = QStringLiteral("The entries could not be read.");
// A figure still being read, and one of a book that could not be read: short in every language,
// so the summary keeps its phone width while the page below says what is going on.
const QString kFigureComing = QStringLiteral("\u2026");
// Shown as it is, without translate(), when a read has failed; the dots above it mean a read that
// has not finished.
const QString kNoFigure = QStringLiteral("\u2014");
// Passed to the report as the business name when no business is active.
const QString kTalvoro = QStringLiteral("Talvoro");
// Used for the notices of a starting report and for the one that refuses an action while figures
// are still being read.
constexpr std::chrono::milliseconds kReportSnack{2000};

// The size is in pixels, so it does not scale with the font resolution as a point size would. The
// font is set on the label itself, and a later colour() call, which sets a colour alone, leaves it
// as it is.
QLabel* label(const QString& text, int pixels, QFont::Weight weight, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixels);
    f.setWeight(weight);
    l->setFont(f);
    return l;
}

// Replaces the label's whole style sheet, so a label coloured here must not carry other rules of
// its own. QColor::name() gives #rrggbb, which drops any transparency.
void colour(QLabel* l, const QColor& c)
{
    l->setStyleSheet(QStringLiteral("color: %1;").arg(c.name()));
}

// The symbol is read at each call, so texts made here go stale when the currency changes;
// refreshFigures() must then write them again. A blank stands between symbol and figure, unlike in
// the rows' balance chip.
QString withSymbol(Money amount)
{
    return currencyProvider().state().symbol() + u' ' + AllTransactionsModel::wholeAmount(amount);
}

// Month names follow the application's default locale; in English, 5 March 2025 gives "05 Mar
// 2025".
QString dayText(const QDate& day)
{
    return QLocale().toString(day, QStringLiteral("dd MMM yyyy"));
}

// Any day from 1 January 2000 to 1 January 2100; none when the picker is closed without one.
QCoro::Task<std::optional<QDate>> pickDay(QWidget* host, QDate initial)
{
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select date")), host);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("CANCEL")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // Named: temporaries inside a co_await expression are not safe under g++ 12.
    QCoro::Task<std::optional<QDate>> pick = pickDayIn(dialog, QStringLiteral("allEntriesCalendar"), initial, QDate(2000, 1, 1), QDate(2100, 1, 1));
    std::optional<QDate> picked = co_await std::move(pick);
    co_return picked;
}

} // namespace

// Widgets and the timer come first, then the connections, then one call of follow() by hand,
// because a change m_book announced earlier would not have been heard. follow(), refreshFigures()
// and restyle() use the bar, labels, list and stack without null checks, so these calls must stay
// at the end.
AllTransactionsView::AllTransactionsView(bool isDesktop, QWidget* parent)
    : QWidget(parent), m_isDesktop(isDesktop), m_book(new AllEntriesNotifier(AppContext::current(), &allEntriesLinkRule, &LinkedPartyResolver::lookedUpBy, allEntriesBanks(), this))
{
    setObjectName(QStringLiteral("allTransactionsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(translate(QStringLiteral("All Transactions")), this);
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(m_bar);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(16, 12, 16, 0);
    content->setSpacing(10);
    // The doubled ampersand is drawn as a single one; one alone would be taken as the mark of a
    // keyboard shortcut.
    m_profitLoss = new KitButton(translate(QStringLiteral("Profit && Loss Report")), ButtonKind::outlined, IconKind::receipt, this);
    m_profitLoss->setObjectName(QStringLiteral("profitLossButton"));
    connect(m_profitLoss, &QPushButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/reports/profit_loss"))); });
    content->addWidget(m_profitLoss);
    content->addWidget(buildSearchBar());
    content->addWidget(buildDateRow());
    // Built before the column header, because alignColumnHeader() also aligns m_entries, which is
    // a label of this summary. In the other order the count would miss its first alignment.
    content->addWidget(buildSummary());
    content->addWidget(buildColumnHeader());
    column->addLayout(content);

    // Works with m_ledger, so follow() sets the new page there before it asks the model to reload
    // or refresh.
    m_model = new AllTransactionsModel(m_ledger, this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("allTransactionsList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new AllTransactionsRowDelegate(m_list));
    // Lets the view measure one row and use its height for the rest, so the delegate must not vary
    // the height from row to row.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    m_empty = new QLabel(translate(kNoRows), this);
    m_empty->setObjectName(QStringLiteral("noTransactions"));
    m_empty->setAlignment(Qt::AlignCenter);
    // One page serves both waiting and failure: refreshFigures() swaps its text and shows the
    // retry button on failure alone. The stretches above and below keep it in the middle.
    m_unread = new QWidget(this);
    auto* unread = new QVBoxLayout(m_unread);
    unread->addStretch(1);
    m_unreadText = new QLabel(translate(kLoading), m_unread);
    m_unreadText->setObjectName(QStringLiteral("entriesUnread"));
    m_unreadText->setAlignment(Qt::AlignCenter);
    m_unreadText->setWordWrap(true);
    unread->addWidget(m_unreadText);
    m_retry = new KitButton(translate(QStringLiteral("Retry")), ButtonKind::filled, IconKind::refresh, m_unread);
    m_retry->setObjectName(QStringLiteral("entriesRetry"));
    // Retry asks m_book to read again; the page itself changes when the answer comes back through
    // follow().
    connect(m_retry, &QPushButton::clicked, m_book, &AllEntriesNotifier::invalidate);
    unread->addWidget(m_retry, 0, Qt::AlignHCenter);
    unread->addStretch(1);
    m_body = new QStackedWidget(this);
    m_body->addWidget(m_list);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_unread);
    column->addWidget(m_body, 1);
    column->addWidget(buildBottomBar());

    m_searchPause = new QTimer(this);
    // Each change of the search text starts the timer afresh, so the filter is applied once, after
    // kSearchPauseMs without typing, and not for each letter.
    m_searchPause->setSingleShot(true);
    m_searchPause->setInterval(kSearchPauseMs);
    connect(m_searchPause, &QTimer::timeout, this, &AllTransactionsView::applyFilter);
    connect(m_book, &Notifier::changed, this, &AllTransactionsView::follow);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &AllTransactionsView::showRowsOnScreen);
    // Other rows can come into view without the scroll value moving, for example when the window
    // grows or a reload adds rows at position 0, so a new range is heard too.
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &AllTransactionsView::showRowsOnScreen);
    // A party renamed or added changes the names the list shows and the parties it links.
    connect(&customersProvider(), &Notifier::changed, m_book, &AllEntriesNotifier::readSoon);
    connect(&suppliersProvider(), &Notifier::changed, m_book, &AllEntriesNotifier::readSoon);
    // m_book was given the bank list at construction, so a change of the accounts has to hand it a
    // new one.
    connect(&bankAccountsProvider(), &Notifier::changed, this, [this] { m_book->setBanks(allEntriesBanks()); });
    // The rows show the symbol too. refreshFigures() gives the model the new one first, and the
    // repaint then picks it up.
    connect(&currencyProvider(), &Notifier::changed, this, [this] {
        refreshFigures();
        m_list->viewport()->update();
    });
    KitTheme::follow(this, [this] { restyle(); });

    setDesktop(isDesktop);
    follow();
    restyle();
}

// Puts the text field and the party choice in one frame. Both write to m_filterState, but the text
// waits for a pause in typing while a new party applies at once.
QWidget* AllTransactionsView::buildSearchBar()
{
    m_searchBar = new QFrame(this);
    m_searchBar->setObjectName(QStringLiteral("allEntriesSearchBar"));
    m_searchBar->setFixedHeight(50);
    auto* row = new QHBoxLayout(m_searchBar);
    row->setContentsMargins(12, 4, 6, 4);
    row->setSpacing(8);
    auto* icon = new QLabel(m_searchBar);
    icon->setObjectName(QStringLiteral("searchIcon"));
    icon->setFixedSize(20, 20);
    row->addWidget(icon);
    m_search = new QLineEdit(m_searchBar);
    m_search->setObjectName(QStringLiteral("allEntriesSearch"));
    m_search->setPlaceholderText(translate(QStringLiteral("Search Entries")));
    m_search->setFrame(false);
    m_search->setFixedHeight(40);
    // The text is stored at once and only its use is delayed. If a party or date is chosen before
    // the pause ends, applyFilter() already sends the new text and stops the timer, so it is not
    // sent a second time.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_filterState.searchText = text;
        m_searchPause->start();
    });
    row->addWidget(m_search, 1);
    auto* divider = new QFrame(m_searchBar);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedHeight(24);
    row->addWidget(divider);
    m_filter = new QComboBox(m_searchBar);
    m_filter->setObjectName(QStringLiteral("allEntriesPartyFilter"));
    // The filter value travels as item data, so the choice depends neither on the translated text
    // nor on the item's position.
    const QList<QPair<QString, EntryPartyFilter>> items{{translate(QStringLiteral("All")), EntryPartyFilter::all},
                                                       {translate(QStringLiteral("Customers")), EntryPartyFilter::customer},
                                                       {translate(QStringLiteral("Suppliers")), EntryPartyFilter::supplier},
                                                       {translate(QStringLiteral("Banks")), EntryPartyFilter::bank},
                                                       {translate(QStringLiteral("Cash")), EntryPartyFilter::cash}};
    for (const auto& [text, value] : items)
        m_filter->addItem(text, int(value));
    QFont bold = m_filter->font();
    bold.setBold(true);
    m_filter->setItemData(0, bold, Qt::FontRole);
    // Connected after the items are added: the first item put into an empty combo box moves the
    // index from -1 to 0, which would run applyFilter() before the constructor has made
    // m_searchPause.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_filterState.party = EntryPartyFilter(m_filter->itemData(index).toInt());
        applyFilter();
    });
    row->addWidget(m_filter);
    return m_searchBar;
}

QWidget* AllTransactionsView::buildDateRow()
{
    // The end date under the start on a phone, where the two long labels do not share a line.
    auto* holder = new StackingRow(this);
    QBoxLayout* row = holder->row();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_start = new KitButton(translate(QStringLiteral("Start Date")), ButtonKind::outlined, IconKind::calendar, holder);
    m_start->setObjectName(QStringLiteral("startDateButton"));
    m_end = new KitButton(translate(QStringLiteral("End Date")), ButtonKind::outlined, IconKind::calendar, holder);
    m_end->setObjectName(QStringLiteral("endDateButton"));
    m_clearDates = new QToolButton(holder);
    m_clearDates->setObjectName(QStringLiteral("clearDatesButton"));
    m_clearDates->setIcon(makeIcon(IconKind::close, AllTransactionsModel::kGave));
    m_clearDates->setAutoRaise(true);
    m_clearDates->setToolTip(translate(QStringLiteral("Clear")));
    // Takes the place of the clear button while no date is set; refreshFigures() shows one of the
    // two and hides the other.
    m_clearGap = new QWidget(holder);
    m_clearGap->setFixedWidth(8);
    connect(m_start, &QPushButton::clicked, this, [this] { pickDate(true); });
    connect(m_end, &QPushButton::clicked, this, [this] { pickDate(false); });
    connect(m_clearDates, &QToolButton::clicked, this, &AllTransactionsView::clearDates);
    auto* start = new QHBoxLayout;
    start->setSpacing(8);
    start->addWidget(m_start, 1);
    start->addWidget(m_clearDates);
    start->addWidget(m_clearGap);
    row->addLayout(start, 1);
    row->addWidget(m_end, 1);
    return holder;
}

// Creates the value labels empty, or with a fixed tint; refreshFigures() fills them. Each gets an
// object name so that it can be found from outside.
QWidget* AllTransactionsView::buildSummary()
{
    m_summary = new QFrame(this);
    m_summary->setObjectName(QStringLiteral("allEntriesSummary"));
    auto* column = new QVBoxLayout(m_summary);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(label(translate(QStringLiteral("Net Balance")), 15, QFont::DemiBold, m_summary));
    top->addStretch(1);
    m_net = label(QString(), 20, QFont::Bold, m_summary);
    m_net->setObjectName(QStringLiteral("netBalance"));
    m_netSide = label(QString(), 12, QFont::Normal, m_summary);
    m_netSide->setObjectName(QStringLiteral("netBalanceSide"));
    auto* net = new QVBoxLayout;
    net->setSpacing(0);
    net->addWidget(m_net, 0, Qt::AlignRight);
    net->addWidget(m_netSide, 0, Qt::AlignRight);
    top->addLayout(net);
    column->addLayout(top);
    auto* rule = new QFrame(m_summary);
    rule->setFrameShape(QFrame::HLine);
    column->addWidget(rule);
    auto* figures = new QHBoxLayout;
    m_entries = label(QString(), 12, QFont::Normal, m_summary);
    m_entries->setObjectName(QStringLiteral("entriesCount"));
    figures->addWidget(m_entries, 1);
    // Takes the member pointer by reference, because the label is created here and
    // refreshFigures() needs it later. The tint of these totals stays fixed; only the net balance
    // changes colour with its sign.
    const auto side = [&](const QString& title, QLabel*& value, const char* name, const QColor& tint) {
        auto* box = new QVBoxLayout;
        box->setSpacing(2);
        auto* heading = label(title, 12, QFont::Normal, m_summary);
        heading->setAlignment(Qt::AlignCenter);
        value = label(QString(), 14, QFont::Bold, m_summary);
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignCenter);
        colour(value, tint);
        box->addWidget(heading);
        box->addWidget(value);
        figures->addLayout(box, 1);
    };
    side(translate(QStringLiteral("You Gave")), m_gave, "totalGave", AllTransactionsModel::kGave);
    side(translate(QStringLiteral("You Got")), m_got, "totalGot", AllTransactionsModel::kGot);
    column->addLayout(figures);
    // What the parties owe and are owed, apart: the net alone hides a large payable.
    auto* position = new QHBoxLayout;
    // Sets heading and value side by side, where the helper above stacks them. Receivable shares
    // its tint with "You Got" and payable with "You Gave", so money coming in and money going out
    // keep one colour each.
    const auto figure = [&](const QString& title, QLabel*& value, const char* name, const QColor& tint) {
        auto* heading = label(title, 12, QFont::Normal, m_summary);
        value = label(QString(), 14, QFont::Bold, m_summary);
        value->setObjectName(QLatin1String(name));
        colour(value, tint);
        position->addWidget(heading);
        position->addWidget(value);
        position->addStretch(1);
    };
    figure(translate(QStringLiteral("Receivable")), m_receivable, "receivable", AllTransactionsModel::kGot);
    figure(translate(QStringLiteral("Payable")), m_payable, "payable", AllTransactionsModel::kGave);
    column->addLayout(position);
    return m_summary;
}

// The stretches 5, 3 and 3 repeat the shares in which the delegate draws a row, so of 1100 pixels
// the headings get about 500, 300 and 300. A change here needs the same change there.
QWidget* AllTransactionsView::buildColumnHeader()
{
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 4, 0, 0);
    auto* entries = label(translate(QStringLiteral("Entries")), 12, QFont::DemiBold, holder);
    auto* gave = label(translate(QStringLiteral("You Gave")), 12, QFont::DemiBold, holder);
    auto* got = label(translate(QStringLiteral("You Got")), 12, QFont::DemiBold, holder);
    entries->setObjectName(QStringLiteral("columnEntries"));
    gave->setObjectName(QStringLiteral("columnGave"));
    got->setObjectName(QStringLiteral("columnGot"));
    colour(gave, AllTransactionsModel::kGave);
    colour(got, AllTransactionsModel::kGot);
    row->addWidget(entries, 5);
    row->addWidget(gave, 3);
    row->addWidget(got, 3);
    // Must be set before alignColumnHeader() runs, which reads the page's direction from it. The
    // event filter calls that method again when the direction changes later.
    m_columnHeader = holder;
    holder->installEventFilter(this);
    alignColumnHeader();
    return holder;
}

// A label aligns by its own text's direction, so English headings (and the summary's entry count)
// would stay put in a right-to-left page while the painted rows mirror; the sides are set from the
// page's direction.
void AllTransactionsView::alignColumnHeader()
{
    const bool rtl = m_columnHeader->layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute stops Qt from mirroring the side once more in a right-to-left page. There
    // "Entries" goes to the right edge and both amount headings to the left; in a left-to-right
    // page it is the reverse.
    const Qt::Alignment lead = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment trail = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    // The labels are found by the object names given in buildColumnHeader(), and the result is
    // used without a check, so the names in both places must stay the same.
    m_columnHeader->findChild<QLabel*>(QStringLiteral("columnEntries"))->setAlignment(lead);
    m_columnHeader->findChild<QLabel*>(QStringLiteral("columnGave"))->setAlignment(trail);
    m_columnHeader->findChild<QLabel*>(QStringLiteral("columnGot"))->setAlignment(trail);
    if (m_entries)
        m_entries->setAlignment(lead);
}

QWidget* AllTransactionsView::buildBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("allEntriesBottomBar"));
    bar->setProperty("tvBottomBar", true);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(16, 8, 16, 12);
    column->setSpacing(6);
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("ledgerBookProgress"));
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    // Stays hidden until deliverReport() shows it, and is hidden again when the report ends or its
    // read fails.
    m_progress->hide();
    column->addWidget(m_progress);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_pdf = new KitButton(QStringLiteral("PDF"), ButtonKind::outlined, IconKind::pdf, bar);
    m_pdf->setObjectName(QStringLiteral("ledgerBookPdfButton"));
    m_print = new QToolButton(bar);
    m_print->setObjectName(QStringLiteral("ledgerBookPrintButton"));
    m_print->setToolTip(translate(QStringLiteral("Print Report")));
    m_print->setIcon(makeIcon(IconKind::printer, Qt::black));
    m_print->setIconSize(QSize(22, 22));
    m_print->setFixedSize(48, 48);
    m_print->setCursor(Qt::PointingHandCursor);
    // A radius of 24 on a button of 48 by 48 makes a circle. The colours are set once here and not
    // in restyle(), so a change of theme leaves the button alone.
    m_print->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 24px; }").arg(kPrintAmber.name()));
    connect(m_pdf, &QPushButton::clicked, this, [this] { openReport(false); });
    connect(m_print, &QToolButton::clicked, this, [this] { openReport(true); });
    row->addWidget(m_pdf, 1);
    row->addWidget(m_print);
    column->addLayout(row);
    return bar;
}

// On the desktop the app bar is hidden, and its back button with it.
void AllTransactionsView::setDesktop(bool isDesktop)
{
    m_isDesktop = isDesktop;
    m_bar->setVisible(!isDesktop);
}

// Runs on a change of theme and at the end of refreshFigures(), because the borders of the date
// buttons depend on the filter as well as on the theme.
void AllTransactionsView::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    m_bar->setStyleSheet(QStringLiteral("QWidget[tvRole=\"appBar\"] { background: %1; } QLabel { color: white; }").arg(kAccent.name()));
    // The object name in the selector keeps background and border on the frame itself. A plain
    // QFrame rule would also match the icon label and the divider inside it, since QLabel is a
    // QFrame.
    m_searchBar->setStyleSheet(QStringLiteral("QFrame#allEntriesSearchBar { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                              " QLineEdit { background: transparent; border: none; padding: 0 4px; min-height: 0; }"
                                              " QComboBox { background: transparent; border: none; padding: 4px 8px; min-width: 96px; }")
                                   .arg(c.card.name(), c.fieldBorder.name()));
    // A pixmap does not follow a style sheet, so the icon is drawn again in the theme's text
    // colour.
    m_searchBar->findChild<QLabel*>(QStringLiteral("searchIcon"))->setPixmap(makeIcon(IconKind::search, c.bodyMedium, 20).pixmap(20));
    m_summary->setStyleSheet(QStringLiteral("QFrame#allEntriesSummary { background: %1; border: 1px solid %2; border-radius: 14px; }")
                                 .arg(c.card.name(), c.fieldBorder.name()));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
    const QString accentBorder = QStringLiteral("KitButton { border-color: %1; }").arg(kAccent.name());
    // A set date gives its button an accent border; an empty style sheet takes it away again.
    m_start->setStyleSheet(m_filterState.startDate ? accentBorder : QString());
    m_end->setStyleSheet(m_filterState.endDate ? accentBorder : QString());
    m_list->viewport()->update();
}

// Serves two watched objects: the column header, realigned when its direction changes, and the
// list, where Return or Enter opens the current row. That key is then consumed so that the list
// does not act on it too; without a current row it passes on as usual.
bool AllTransactionsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_columnHeader && event->type() == QEvent::LayoutDirectionChange)
        alignColumnHeader();
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            openRow(m_list->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Forms a pair with hideEvent(), so m_book knows whether the page is on screen. Qt also sends
// these events when the window is minimised and restored.
void AllTransactionsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_book->setShown(true);
}

void AllTransactionsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_book->setShown(false);
}

// Brings list and summary in line with m_book after any change. It compares row count, filter and
// known figures with those last shown, and reloads the model if one differs; otherwise it
// refreshes the rows and leaves scroll position and current row alone.
void AllTransactionsView::follow()
{
    // Comes first, since the count, filter and figures below are all read from m_ledger. While no
    // page has been read, the default filter is used for the comparison.
    m_ledger.setPage(m_book->page());
    const std::optional<AllEntriesPage>& page = m_ledger.page();
    const int count = m_ledger.rowCount();
    const AllEntriesFilter filter = page ? page->filter : AllEntriesFilter{};
    const bool known = m_ledger.figuresKnown();
    if (count != m_shownCount || !(filter == m_shownFilter) || known != m_shownKnown) {
        // The same rows of another length keep the row the keyboard is on.
        const int current = filter == m_shownFilter ? m_list->currentIndex().row() : -1;
        // Worked out, like the current row above, before m_shownFilter is overwritten. With the
        // keyboard on row 40 and the same filter, growth from 60 to 75 rows selects row 40 again,
        // while a drop to 30 rows leaves none selected.
        const bool refiltered = !(filter == m_shownFilter);
        m_shownCount = count;
        m_shownFilter = filter;
        m_shownKnown = known;
        m_model->reload();
        // Another filter's rows start from the newest, as its page was read.
        if (refiltered)
            m_list->scrollToTop();
        else if (current >= 0 && current < count)
            m_list->setCurrentIndex(m_model->index(current, 0));
    } else {
        m_model->refresh();
    }
    refreshFigures();
    // New rows can appear without any scrolling, so m_book is told here as well which ones are in
    // view.
    showRowsOnScreen();
}

// Finds the first and last visible row by asking which index lies under the top and bottom pixel
// of the viewport, and passes that range to m_book. An empty list asks for nothing.
void AllTransactionsView::showRowsOnScreen()
{
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    const QModelIndex top = m_list->indexAt(QPoint(0, 0));
    const QModelIndex bottom = m_list->indexAt(QPoint(0, m_list->viewport()->height() - 1));
    const int first = top.isValid() ? top.row() : 0;
    // No row lies under the bottom pixel when the list ends above it or is not laid out yet, so
    // the last row is estimated and capped. From row 0 in a viewport of 600 pixels, 600 / 88 + 1
    // gives 7; with 3 rows in the list it becomes 2.
    const int last = bottom.isValid() ? bottom.row() : std::min(count - 1, first + m_list->viewport()->height() / AllTransactionsRowDelegate::kRowHeight + 1);
    m_book->showRows(first, last);
}

bool AllTransactionsView::listed() const
{
    return m_book->current();
}

// Sends the whole filter, including text still waiting for its pause, which is why the timer is
// stopped first. The figures are refreshed at once so that the date buttons show the new choice
// before the new page arrives.
void AllTransactionsView::applyFilter()
{
    m_searchPause->stop();
    m_book->setFilter(m_filterState);
    refreshFigures();
}

// Ends the typing pause early. If no text is waiting it does nothing, so the book is not asked
// again for the same filter.
void AllTransactionsView::applySearchNow()
{
    if (m_searchPause->isActive())
        applyFilter();
}

// Writes everything on the page that depends on the state of the read, the currency or the filter.
// A failed read can still hold the value of an earlier one: the summary then keeps those figures
// while the body shows the failure and its retry button.
void AllTransactionsView::refreshFigures()
{
    m_model->setCurrencySymbol(currencyProvider().state().symbol());
    const bool failed = m_book->state().status == QueryState<AllEntriesPage>::Status::error;
    const bool read = m_book->state().value.has_value();
    // The newest entries shown while the file makes its decisions have no figures of the book:
    // none shows until the book's are read.
    const bool known = read && m_ledger.figuresKnown();
    m_unreadText->setText(translate(failed ? kUnreadable : kLoading));
    m_retry->setVisible(failed);
    if (known) {
        const Money net = m_ledger.netBalance();
        m_net->setText(withSymbol(net));
        m_netSide->setText(translate(net.isPositive()   ? QStringLiteral("You will get")
                                     : net.isNegative() ? QStringLiteral("You will give")
                                                        : QStringLiteral("Settled")));
        // Zero is not negative, so a settled book takes the "You Got" colour.
        colour(m_net, net.isNegative() ? AllTransactionsModel::kGave : AllTransactionsModel::kGot);
        colour(m_netSide, net.isNegative() ? AllTransactionsModel::kGave : AllTransactionsModel::kGot);
        m_receivable->setText(withSymbol(m_ledger.receivable()));
        m_payable->setText(withSymbol(m_ledger.payable()));
        // The line break puts the count under its heading within a single label.
        m_entries->setText(translate(QStringLiteral("Entries")) + u'\n' + QString::number(m_ledger.entryCount()));
        m_gave->setText(withSymbol(m_ledger.totalGave()));
        m_got->setText(withSymbol(m_ledger.totalGot()));
    } else {
        // Nothing read is no zero: each figure says it is still coming, or that it could not be read.
        const QString unread = failed ? kNoFigure : kFigureComing;
        for (QLabel* figure : {m_net, m_receivable, m_payable, m_gave, m_got})
            figure->setText(unread);
        m_netSide->clear();
        m_entries->setText(translate(QStringLiteral("Entries")) + u'\n' + unread);
    }
    // A failed read says so with its retry, over the rows of the last read if there were any.
    // A stretch without a listed row says nothing yet: the whole book may list some.
    if (failed || !read || (!known && m_ledger.rowCount() == 0))
        m_body->setCurrentWidget(m_unread);
    else
        m_body->setCurrentWidget(m_ledger.rowCount() == 0 ? static_cast<QWidget*>(m_empty) : m_list);
    // The buttons double as the display of the dates: a set date replaces the label, a cleared one
    // brings it back.
    m_start->setText(m_filterState.startDate ? dayText(*m_filterState.startDate) : translate(QStringLiteral("Start Date")));
    m_end->setText(m_filterState.endDate ? dayText(*m_filterState.endDate) : translate(QStringLiteral("End Date")));
    const bool dated = m_filterState.startDate || m_filterState.endDate;
    m_clearDates->setVisible(dated);
    m_clearGap->setVisible(!dated);
    // The filter may have gained or lost a date, and the button borders are set in restyle().
    restyle();
}

// An empty day removes the start date. The filter is applied at once, without the pause used for
// typing.
void AllTransactionsView::setStartDate(std::optional<QDate> day)
{
    m_filterState.startDate = day;
    applyFilter();
}

void AllTransactionsView::setEndDate(std::optional<QDate> day)
{
    m_filterState.endDate = day;
    applyFilter();
}

// Clears both dates before applying, so the book gets one new filter and not two in a row.
void AllTransactionsView::clearDates()
{
    m_filterState.startDate.reset();
    m_filterState.endDate.reset();
    applyFilter();
}

// Opens the calendar on the date already chosen, or on today. Closing it without a choice leaves
// the filter as it was; removing a date is left to the clear button.
void AllTransactionsView::pickDate(bool start)
{
    // The lambda captures nothing and gets its values as parameters, because a coroutine keeps its
    // parameters while it waits, whereas captures would go with the lambda object.
    startDetached([](QPointer<AllTransactionsView> self, bool start) -> QCoro::Task<> {
        const std::optional<QDate> chosen = start ? self->m_filterState.startDate : self->m_filterState.endDate;
        const QDate initial = chosen.value_or(Clock::instance().now().date());
        const std::optional<QDate> picked = co_await pickDay(self->window(), initial);
        // The page may have been closed while the calendar was open, so self is checked before it
        // is used again.
        if (!self || !picked)
            co_return;
        if (start)
            self->setStartDate(picked);
        else
            self->setEndDate(picked);
    }(this, start));
}

// Returns true when the caller must stop, after telling the user why. It guards actions that need
// figures of the whole book and not just of its newest entries.
bool AllTransactionsView::refuseUntilKnown()
{
    if (m_ledger.figuresKnown())
        return false;
    SnackBar::show(this, translate(QStringLiteral("The entries are still being read")), SnackKind::info, kReportSnack);
    return true;
}

void AllTransactionsView::openRow(int index)
{
    // The detail shows the running balance, which the newest stretch has once the book's figures are read.
    if (index < 0 || index >= m_ledger.rowCount() || refuseUntilKnown() || !m_ledger.heldAt(index))
        return;
    // Row and extra are copies made before the detail opens, so a page that arrives in the
    // meantime does not alter what is handed over.
    const AllEntriesRow row = m_ledger.row(index);
    QVariantMap extra{{QStringLiteral("transaction"), row.transaction.toJson().toVariantMap()},
                      {QStringLiteral("partyName"), row.partyName},
                      {QStringLiteral("runningBalance"), row.runningBalance.toDouble()}};
    // The key is left out when there is no linked party, so the receiver sees a missing entry and
    // not an empty one.
    if (row.linkedParty)
        extra.insert(QStringLiteral("linkedParty"), row.linkedParty->toMap());
    startDetached([](QPointer<AllTransactionsView> self, QVariantMap extra) -> QCoro::Task<> {
        // Named, not temporaries of the co_await: g++ 12 may end those before the await resumes.
        QCoro::Task<QVariant> detail = routerProvider().push(QStringLiteral("/transaction-detail"), extra);
        const QVariant result = co_await std::move(detail);
        // Only a change made there reads the list again.
        if (!self || !result.toBool())
            co_return;
        self->m_book->invalidate();
    }(this, std::move(extra)));
}

// Starts the report and returns at once; the work goes on in deliverReport(), with the progress
// bar as its sign.
void AllTransactionsView::openReport(bool forPrint)
{
    // A report of the newest stretch would leave out the older entries.
    if (refuseUntilKnown())
        return;
    SnackBar::show(this, translate(forPrint ? QStringLiteral("Opening Print Preview...") : QStringLiteral("Downloading Ledger Book PDF...")),
                   SnackKind::info, kReportSnack);
    startDetached(deliverReport(forPrint));
}

// Reads the listed rows, turns them into report entries, works out the period and hands all of it
// to the PDF generator. The page can be destroyed during either wait, so after each one self is
// checked before a member is touched.
QCoro::Task<> AllTransactionsView::deliverReport(bool forPrint)
{
    QPointer<AllTransactionsView> self(this);
    // A range from 0 to 0 makes the bar show activity without a count, as the number of steps is
    // not known yet.
    m_progress->setRange(0, 0);
    m_progress->show();
    // The listed rows under the filter shown, read whole on the worker.
    const AllEntriesFilter filter = m_filterState;
    // The filter is a copy and is used again for the period after the wait, so a change made
    // meanwhile cannot set the rows and the period of one report at odds.
    QCoro::Task<QueryOutcome<AllEntriesReportRows>> reading = m_book->readReport(filter);
    QueryOutcome<AllEntriesReportRows> read = co_await std::move(reading);
    if (!self)
        co_return;
    if (!read.ok()) {
        // The screen shows nothing of a failed report; the notice keeps its reason.
        notice(QStringLiteral("Ledger book: "), read.error);
        self->m_progress->hide();
        co_return;
    }
    QList<LedgerBookEntry> entries;
    entries.reserve(read.value->rows.size());
    for (const entry_links::PageRow& r : read.value->rows)
        entries.append({r.row.transaction, r.row.partyName, r.row.isYouGot});
    // Takes the last row as the oldest, which relies on rows that run from newest to oldest. An
    // empty report has no such date, and constLast() must not be called on an empty list.
    const std::optional<QDateTime> oldest =
        entries.isEmpty() ? std::nullopt : std::optional<QDateTime>(read.value->rows.constLast().row.transaction.transactionDate);
    const EntryPeriod period = AllEntriesLedger::reportPeriod(filter, oldest, forPrint, Clock::instance().now());
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    QString businessName = business ? business->name : kTalvoro;
    LedgerBookOptions options;
    // Receivable and payable come from the same read as the rows, not from m_ledger, which may
    // hold another page by now.
    options.position = LedgerBookPosition{read.value->figures.receivable, read.value->figures.payable};
    // The generator can still report progress after the page has closed, so self is checked in
    // each call. A total of 0 is ignored.
    options.progress = [self](int done, int total) {
        if (!self || total <= 0)
            return;
        // Laid out; painting the pages follows without a count of its own.
        if (done >= total) {
            // With a total of 40, a count of 10 fills a quarter of the bar, while 40 turns it back
            // to activity without a count.
            self->m_progress->setRange(0, 0);
            return;
        }
        // The range goes before the value, because a progress bar ignores a value outside its
        // current range.
        self->m_progress->setRange(0, total);
        self->m_progress->setValue(done);
    };
    ReportDateRange range{period.start, period.end};
    QString symbol = currencyProvider().state().symbol();
    try {
        // Nothing has been awaited since the last check of self, so the page still exists when its
        // pointer is passed.
        QCoro::Task<> delivery = generateLedgerBookPdf(std::move(businessName), std::move(symbol), range, std::move(entries),
                                                       std::move(options), forPrint, self.data());
        co_await std::move(delivery);
    } catch (const std::exception& e) {
        // An error from the generator ends here as a notice, so the bar below is hidden after a
        // failure just as after a success.
        notice(QStringLiteral("Ledger book: "), QString::fromUtf8(e.what()));
    }
    if (self)
        self->m_progress->hide();
}

} // namespace tv

#include "moc_all_transactions_view.cpp"
