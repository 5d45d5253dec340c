/*
 * Builds the bill book's window: the month's total, a search box with status and cashier
 * drop-downs, and a stack of pages of which the list of bills is one. The search and the
 * drop-downs store what was chosen and lead to refresh, which gathers it into one query for the
 * page notifier; showPage then turns the notifier's state into the page in sight. The constructor
 * builds the widgets before it makes the notifiers and connects them, because the handlers reach
 * for both, and it ends with a first refresh.
 */
#include "bill_book_screen.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/routing/router_provider.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/hardware_barcode_listener.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/bill_book/services/bill_book_figures.h"
#include "features/bill_book/state/bill_book_page_notifier.h"
#include "features/bill_book/widgets/bill_book_card_delegate.h"
#include "features/bill_book/widgets/bill_book_list_model.h"
#include "features/bill_book/widgets/bill_book_slip_scan.h"
#include "features/bill_book/widgets/bill_detail_sheet.h"
#include "features/customers/state/customer_notifier.h"
#include "features/pos/services/cashier_allocation.h"
#include "features/cashiers/services/report_cashier_name.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/widgets/counter_bill_book_report.h"
#include "features/shell/widgets/books_strip.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <optional>

#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Below this width the drop-downs go under the search box.
constexpr int kBillBookOneLineFrom = 720;
const QColor kBillBookGreen(0x16, 0xA3, 0x4A);

// Read afresh at each use, so a changed currency shows with the next refresh.
QString billBookSymbol()
{
    return currencyProvider().state().symbol();
}

QToolButton* billBookFieldTool(IconKind icon, const QString& tip, const char* objectName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setIcon(makeIcon(icon, KitTheme::colors().primary, 22));
    b->setIconSize(QSize(22, 22));
    b->setMinimumSize(40, 40);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    // The button shows only an icon, so the tip also serves as the name a screen reader speaks.
    b->setAccessibleName(tip);
    return b;
}

// A small icon in front of a control.
QLabel* billBookMark(IconKind icon, QWidget* parent)
{
    auto* mark = new QLabel(parent);
    mark->setPixmap(makeIcon(icon, KitTheme::colors().bodyMedium, 18).pixmap(18, 18));
    mark->setFixedSize(20, 20);
    return mark;
}

// One page of the list area: its widgets stacked in the middle.
QWidget* billBookStatePage(const char* objectName, QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QLatin1String(objectName));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    // Half of the centring: billBookEndPage has to add the stretch below the last widget, or the
    // contents sink to the bottom.
    column->addStretch(1);
    return page;
}

// Closes a page begun by billBookStatePage, whose layout is a QVBoxLayout; the cast here rests on
// that.
void billBookEndPage(QWidget* page)
{
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
}

QLabel* billBookPageText(const QString& text, const char* look, const char* objectName, QWidget* page)
{
    QLabel* label = textLabel(text, look, page, Qt::AlignCenter);
    label->setObjectName(QLatin1String(objectName));
    // A long translation breaks into lines instead of widening the page.
    label->setWordWrap(true);
    static_cast<QVBoxLayout*>(page->layout())->addWidget(label);
    return label;
}

QLabel* billBookPageIcon(IconKind icon, int side, const QColor& colour, bool tinted, QWidget* page)
{
    auto* mark = new QLabel(page);
    mark->setAlignment(Qt::AlignCenter);
    // A tinted icon sits in a circle twice its side: a side of 48 gives a box of 96 with a radius
    // of 48, while the picture itself stays 48.
    const int box = tinted ? side * 2 : side;
    mark->setFixedSize(box, box);
    mark->setPixmap(makeIcon(icon, colour, side).pixmap(side, side));
    if (tinted)
        mark->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(KitTheme::rgba(colour, 0.12)).arg(box / 2));
    static_cast<QVBoxLayout*>(page->layout())->addWidget(mark, 0, Qt::AlignHCenter);
    return mark;
}

// These are indexes into m_pages, so their order must be the order in which buildStatePages adds
// the pages. A page put in at one place only would make showPage and shown name the wrong ones.
enum BillBookShownPage { loadingPage, errorPage, noBillsPage, noMatchPage, billsPage };

} // namespace

BillBookScreen::BillBookScreen(bool showAppBar, bool showBottomNav, QWidget* parent)
    : QWidget(parent), m_showAppBar(showAppBar), m_showBottomNav(showBottomNav)
{
    setObjectName("billBookScreen");
    // Made without a parent, as its owner is settled only at the end: the scaffold where there is
    // an app bar, this screen otherwise.
    auto* content = new QWidget;
    content->setObjectName("billBookContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (m_showAppBar) {
        m_bar = new AppBar(translate(QStringLiteral("Bill Book")), content);
        m_bar->setObjectName("billBookAppBar");
        connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
        QToolButton* scan = appBarTool(IconKind::qrCode, translate(QStringLiteral("Scan Slip QR / Barcode")), "billBookBarScan", m_bar);
        // The scan runs on by itself and may outlast the screen, so it gets a guarded pointer that
        // turns null when the screen is destroyed.
        connect(scan, &QToolButton::clicked, this, [this] { startDetached(scanBillBookSlipWithCamera(QPointer<BillBookScreen>(this))); });
        QToolButton* report = appBarTool(IconKind::pdf, translate(QStringLiteral("Download PDF Report")), "billBookBarReport", m_bar);
        connect(report, &QToolButton::clicked, this, &BillBookScreen::openReport);
        if (auto* row = qobject_cast<QHBoxLayout*>(m_bar->layout())) {
            row->addWidget(scan);
            row->addWidget(report);
        }
        column->addWidget(m_bar);
    }

    auto* body = new QWidget(content);
    body->setObjectName("billBookBody");
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(12, 12, 12, 0);
    bodyColumn->setSpacing(10);

    auto* month = new QFrame(body);
    month->setObjectName("billBookMonthCard");
    month->setAttribute(Qt::WA_StyledBackground);
    auto* monthRow = new QHBoxLayout(month);
    monthRow->setContentsMargins(16, 12, 16, 12);
    QLabel* monthTitle = textLabel(translate(QStringLiteral("Total sales this month")), "bodyLarge", month);
    monthTitle->setObjectName("billBookMonthTitle");
    monthRow->addWidget(monthTitle, 1);
    m_monthTotal = textLabel(QString(), "titleLarge", month);
    m_monthTotal->setObjectName("billBookMonthTotal");
    // An amount must stay on one line; the title beside it takes the remaining width.
    m_monthTotal->setWordWrap(false);
    m_monthTotal->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kBillBookGreen.name()));
    // An amount reads left to right in Urdu too.
    m_monthTotal->setLayoutDirection(Qt::LeftToRight);
    monthRow->addWidget(m_monthTotal);
    bodyColumn->addWidget(month);

    bodyColumn->addWidget(buildFilterRow());
    bodyColumn->addWidget(buildStatePages(), 1);
    column->addWidget(body, 1);

    // Always shown, above the bottom strip where there is one.
    auto* createRow = new QHBoxLayout;
    createRow->setContentsMargins(12, 6, 12, 8);
    createRow->addStretch(1);
    auto* create = new KitButton(QStringLiteral("+  ") + translate(QStringLiteral("CREATE NEW BILL")), ButtonKind::filled, content);
    create->setObjectName("billBookCreateNewBill");
    connect(create, &QPushButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/create_new_bill"))); });
    createRow->addWidget(create);
    column->addLayout(createRow);
    if (m_showBottomNav) {
        m_bottom = buildBottomStrip();
        column->addWidget(m_bottom);
    }

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    if (m_showAppBar) {
        m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/bill_book"), translate(QStringLiteral("Bill Book")), this);
        root->addWidget(m_frame);
        connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, &BillBookScreen::followFrame);
        // The signal tells only of later changes, so the state the frame starts in is applied by
        // hand.
        followFrame(m_frame->isFramed());
    } else {
        content->setParent(this);
        root->addWidget(content);
    }

    KitTheme::follow(month, [month] {
        const ThemeColors& c = KitTheme::colors();
        // The rule names the card by its object name, so the border and background do not spread
        // to the labels inside it.
        month->setStyleSheet(QStringLiteral("#billBookMonthCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                 .arg(c.card.name(), c.fieldBorder.name()));
    });

    m_listener = new HardwareBarcodeListener(this);
    // A code from a hardware scanner takes the same path as Enter in the search box.
    connect(m_listener, &HardwareBarcodeListener::scanned, this,
            [this](const QString& code) { startDetached(handleBillBookSlipScan(QPointer<BillBookScreen>(this), code)); });

    m_page = new BillBookPageNotifier(AppContext::current(), this);
    m_cashiers = new BillBookCashiersNotifier(AppContext::current(), this);
    connect(m_page, &Notifier::changed, this, &BillBookScreen::showPage);
    // New cashier names can change the drop-down and with it the cashier the query asks for, so
    // they need a whole refresh, where a newly read page only needs showing.
    connect(m_cashiers, &Notifier::changed, this, &BillBookScreen::refresh);
    // A bill stored, edited or deleted here; a customer's name or phone, which the search reads.
    connect(&invoicesProvider(), &Notifier::changed, this, [this] {
        // A bill can change the page as well as the names the drop-down offers, so both notifiers
        // are told before refresh asks again.
        m_page->bookChanged();
        m_cashiers->bookChanged();
        refresh();
    });
    connect(&customersProvider(), &Notifier::changed, this, [this] {
        // Without a search no filter of the query looks at the customers, so the page is left as
        // it is.
        if (!BillBookFilter::searchQuery(m_search).isEmpty())
            m_page->bookChanged();
    });
    connect(&monthlySalesTotalProvider(AppContext::current().scope()), &Notifier::changed, this, &BillBookScreen::refresh);
    connect(&currencyProvider(), &Notifier::changed, this, &BillBookScreen::refresh);
    // The model keeps this callback, so it holds the notifier by a guarded pointer and does
    // nothing once the notifier is gone.
    m_model->setFetchMore([page = QPointer<BillBookPageNotifier>(m_page)] {
        if (page)
            page->showMore();
    });
    // No signal has come yet; this first call fills the total and the drop-down and sends the
    // first query.
    refresh();
}

BillBookScreen::~BillBookScreen() = default;

// Makes the report button for the filter row; refreshCashierControl hides it on a cashier's
// device.
QToolButton* BillBookScreen::reportTool(QWidget* parent, const char* objectName)
{
    QToolButton* report = billBookFieldTool(IconKind::pdf, translate(QStringLiteral("Download PDF Report")), objectName, parent);
    connect(report, &QToolButton::clicked, this, &BillBookScreen::openReport);
    return report;
}

// Puts the search box and the scan button on m_filterLine and everything else into m_controls.
// That widget starts on the line below, and placeFilters later moves it as a whole.
QWidget* BillBookScreen::buildFilterRow()
{
    m_filters = new QWidget;
    m_filters->setObjectName("billBookFilters");
    // The one-line arrangement is taken only where it fits (placeFilters), so the row never holds
    // the window wider than its two-line arrangement needs.
    m_filters->setMinimumWidth(1);
    auto* lines = new QVBoxLayout(m_filters);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    m_filterLine = new QHBoxLayout;
    m_filterLine->setSpacing(8);
    lines->addLayout(m_filterLine);

    m_searchBox = new QLineEdit(m_filters);
    m_searchBox->setObjectName("billBookSearch");
    m_searchBox->setPlaceholderText(translate(QStringLiteral("Search or scan bill#, slip QR, customer...")));
    m_searchBox->setAccessibleName(m_searchBox->placeholderText());
    m_searchBox->setClearButtonEnabled(true);
    m_searchBox->setMinimumHeight(40);
    m_searchBox->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    // Each change of the text starts the timer anew, so the book is asked only once typing has
    // paused for kSearchDelay, not at every letter.
    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(kSearchDelay);
    connect(&m_searchDelay, &QTimer::timeout, this, &BillBookScreen::refresh);
    connect(m_searchBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_search = text;
        m_searchDelay.start();
    });
    // Enter hands the text over as if it had been scanned, since the box takes slip codes as well
    // as plain searches.
    connect(m_searchBox, &QLineEdit::returnPressed, this,
            [this] { startDetached(handleBillBookSlipScan(QPointer<BillBookScreen>(this), m_searchBox->text())); });
    m_filterLine->addWidget(m_searchBox, 1);
    QToolButton* scan = billBookFieldTool(IconKind::qrCode, translate(QStringLiteral("Scan Slip QR / Barcode")), "billBookSearchScan", m_filters);
    connect(scan, &QToolButton::clicked, this, [this] { startDetached(scanBillBookSlipWithCamera(QPointer<BillBookScreen>(this))); });
    m_filterLine->addWidget(scan);

    m_controls = new QWidget(m_filters);
    m_controls->setObjectName("billBookFilterControls");
    m_controlLine = new QHBoxLayout(m_controls);
    m_controlLine->setContentsMargins(0, 0, 0, 0);
    m_controlLine->setSpacing(8);
    m_controlLine->addWidget(billBookMark(IconKind::menu, m_controls));
    m_statusBox = new QComboBox(m_controls);
    m_statusBox->setObjectName("billBookStatus");
    m_statusBox->setAccessibleName(translate(QStringLiteral("Status")));
    // Each item carries its filter as data. The handler below reads that, so neither the
    // translated text nor the position of an item matters to the query.
    m_statusBox->addItem(translate(QStringLiteral("All")), int(BillStatusFilter::all));
    m_statusBox->addItem(translate(QStringLiteral("Paid")), int(BillStatusFilter::paid));
    m_statusBox->addItem(translate(QStringLiteral("Unpaid")), int(BillStatusFilter::unpaid));
    m_statusBox->setMinimumHeight(40);
    connect(m_statusBox, &QComboBox::activated, this, [this](int index) {
        m_status = BillStatusFilter(m_statusBox->itemData(index).toInt());
        refresh();
    });
    m_controlLine->addWidget(m_statusBox, 1);

    m_controlLine->addWidget(billBookMark(IconKind::person, m_controls));
    m_cashierBox = new QComboBox(m_controls);
    m_cashierBox->setObjectName("billBookCashier");
    m_cashierBox->setAccessibleName(translate(QStringLiteral("Cashier")));
    m_cashierBox->setMinimumHeight(40);
    // The box is sized for ten characters and not for its longest name, so a long cashier's name
    // cannot widen the row.
    m_cashierBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cashierBox->setMinimumContentsLength(10);
    // activated comes from the user's choice only. The index that refreshCashierControl sets in
    // code does not come back here as a choice and start another refresh.
    connect(m_cashierBox, &QComboBox::activated, this, [this](int index) {
        // The item's data is the name as written; the text shown may be a translation and would
        // match no bill.
        m_cashier = m_cashierBox->itemData(index).toString();
        refresh();
    });
    m_controlLine->addWidget(m_cashierBox, 1);
    // Stands in for the drop-down on a cashier's device: refreshCashierControl shows one of the
    // two and hides the other.
    m_myBills = new QWidget(m_controls);
    m_myBills->setObjectName("billBookMyBills");
    m_myBills->setAttribute(Qt::WA_StyledBackground);
    auto* badgeRow = new QHBoxLayout(m_myBills);
    badgeRow->setContentsMargins(10, 6, 12, 6);
    badgeRow->setSpacing(6);
    auto* person = new QLabel(m_myBills);
    person->setPixmap(makeIcon(IconKind::person, KitTheme::colors().primary, 18).pixmap(18, 18));
    badgeRow->addWidget(person);
    QLabel* myText = textLabel(translate(QStringLiteral("My Bills")), "bodyMedium", m_myBills);
    myText->setObjectName("billBookMyBillsText");
    myText->setWordWrap(false);
    badgeRow->addWidget(myText);
    m_myBills->setStyleSheet(QStringLiteral("#billBookMyBills { background: %1; border-radius: 10px; }")
                                 .arg(KitTheme::rgba(KitTheme::colors().primary, 0.12)));
    m_controlLine->addWidget(m_myBills);
    if (!m_showAppBar) {
        // Made only where no app bar carries the report button, so m_rowReport is tested before
        // each use.
        m_rowReport = reportTool(m_controls, "billBookRowReport");
        m_controlLine->addWidget(m_rowReport);
    }
    lines->addWidget(m_controls);
    return m_filters;
}

// Builds the pages showPage chooses from. Their texts are set once here; only the list changes
// later, through m_model.
QWidget* BillBookScreen::buildStatePages()
{
    m_pages = new QStackedWidget;
    m_pages->setObjectName("billBookPages");
    const ThemeColors& c = KitTheme::colors();

    QWidget* loading = billBookStatePage("billBookLoading", m_pages);
    static_cast<QVBoxLayout*>(loading->layout())->addWidget(new Spinner(32, loading), 0, Qt::AlignHCenter);
    billBookPageText(translate(QStringLiteral("Loading bills...")), "bodyMedium", "billBookLoadingText", loading);
    billBookEndPage(loading);
    m_pages->addWidget(loading);

    QWidget* error = billBookStatePage("billBookError", m_pages);
    billBookPageIcon(IconKind::cloud, 48, c.error, false, error);
    billBookPageText(translate(QStringLiteral("Error loading bills")), "titleMedium", "billBookErrorTitle", error);
    billBookPageText(translate(QStringLiteral("Please check your connection and try again.")), "bodyMedium", "billBookErrorText", error);
    auto* retry = new KitButton(translate(QStringLiteral("Retry")), ButtonKind::filled, IconKind::refresh, error);
    retry->setObjectName("billBookRetry");
    // Only the page is asked for again; the search text and the chosen filters stay as they were.
    connect(retry, &QPushButton::clicked, this, [this] { m_page->invalidate(); });
    static_cast<QVBoxLayout*>(error->layout())->addWidget(retry, 0, Qt::AlignHCenter);
    billBookEndPage(error);
    m_pages->addWidget(error);

    QWidget* none = billBookStatePage("billBookNoBills", m_pages);
    billBookPageIcon(IconKind::receipt, 48, c.primary, true, none);
    billBookPageText(translate(QStringLiteral("No bills logged yet.")), "bodyLarge", "billBookNoBillsText", none);
    billBookEndPage(none);
    m_pages->addWidget(none);

    QWidget* noMatch = billBookStatePage("billBookNoMatch", m_pages);
    billBookPageText(translate(QStringLiteral("No bills match your search.")), "bodyLarge", "billBookNoMatchText", noMatch);
    billBookEndPage(noMatch);
    m_pages->addWidget(noMatch);

    m_list = new QListView(m_pages);
    m_list->setObjectName("billBookList");
    m_list->setFrameShape(QFrame::NoFrame);
    // The view takes one card's size for all of them, which keeps a long list quick to lay out.
    // Cards of differing heights would be placed wrongly.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cards are not selected, but the arrow keys still move the current index, and Enter in
    // eventFilter relies on that index.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Without tracking, the view hears of mouse moves only while a button is held down.
    m_list->setMouseTracking(true);
    m_list->setAttribute(Qt::WA_Hover);
    m_model = new BillBookListModel(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new BillBookCardDelegate(m_list));
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { openBill(index.row()); });
    m_list->installEventFilter(this);
    m_pages->addWidget(m_list);
    return m_pages;
}

QWidget* BillBookScreen::buildBottomStrip()
{
    auto* strip = new QWidget;
    strip->setObjectName("billBookBottomStrip");
    strip->setProperty("tvBottomBar", true);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    // BILL has no route, unlike the other four, as it stands for the book already open here.
    addBooksStripButtons(row, strip, QStringLiteral("billBookNav_"),
                         {{"CASH", IconKind::cash, "/cash_book"}, {"STOCK", IconKind::warehouse, "/inventory"},
                          {"BILL", IconKind::receipt, nullptr}, {"STAFF", IconKind::people, "/staff_book"},
                          {"EXPENSE", IconKind::chart, "/expense_book"}});
    return strip;
}

// Runs once when the screen is built and again whenever the frame comes or goes. The bottom strip
// exists only if the constructor was asked for it, hence the test.
void BillBookScreen::followFrame(bool framed)
{
    // In the frame the sidebar leads everywhere: no back arrow, no bottom strip.
    if (m_bar)
        m_bar->setBackVisible(!framed);
    if (m_bottom)
        m_bottom->setVisible(!framed);
}

// The arrangement depends on the width alone, so each resize checks it; placeFilters returns early
// while the width stays on the same side of the limit.
void BillBookScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFilters();
}

// Moves m_controls between the search line and the line below it: at a width of 719 the drop-downs
// go below, at 720 they join the search box.
void BillBookScreen::placeFilters()
{
    const bool wide = width() >= kBillBookOneLineFrom;
    if (wide == m_wideFilters && m_controls->parentWidget())
        return;
    m_wideFilters = wide;
    auto* lines = static_cast<QVBoxLayout*>(m_filters->layout());
    // Taken out of both layouts, so there is no need to know which one holds it; the layout that
    // does not is left unchanged. The widget stays a child of m_filters throughout.
    lines->removeWidget(m_controls);
    m_filterLine->removeWidget(m_controls);
    if (wide)
        m_filterLine->addWidget(m_controls, 1);
    else
        lines->addWidget(m_controls);
}

void BillBookScreen::openReport()
{
    startDetached(offerCounterBillBookReport(this));
}

// Opens the details of the bill in a row of the model, for a click and for Enter alike. With 20
// bills loaded, rows 0 to 19 pass and any other does nothing.
void BillBookScreen::openBill(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    showInvoiceDetails(this, billBookSymbol(), m_model->bill(row));
}

bool BillBookScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a card opens it, as a tap does.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the one on the number pad. Answering true ends the
        // event here, so the list does not act on it as well; with no current card the key goes on
        // as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            openBill(m_list->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Sets the search without writing it into the box, so refresh reads m_search and not the box's
// text. It asks at once, because a scanned code comes whole and needs no typing delay.
void BillBookScreen::setScanSearch(const QString& text)
{
    m_search = text;
    refresh();
}

// Read back from the stack itself, so the answer cannot differ from the page in sight; the default
// stands for billsPage.
BillBookScreen::Shown BillBookScreen::shown() const
{
    switch (m_pages->currentIndex()) {
    case loadingPage: return Shown::loading;
    case errorPage: return Shown::error;
    case noBillsPage: return Shown::noBills;
    case noMatchPage: return Shown::noMatch;
    default: return Shown::bills;
    }
}

// Fits the controls to the device. A cashier's device gets the "My Bills" badge and neither the
// drop-down nor the report buttons; any other device gets them, with the drop-down brought up to
// date.
void BillBookScreen::refreshCashierControl(bool cashierDevice)
{
    m_cashierBox->setVisible(!cashierDevice);
    m_myBills->setVisible(cashierDevice);
    // The report covers every bill of the shop: the owner's tool, as at the counter.
    if (m_rowReport)
        m_rowReport->setVisible(!cashierDevice);
    if (m_bar)
        if (auto* report = m_bar->findChild<QToolButton*>("billBookBarReport"))
            report->setVisible(!cashierDevice);
    // The drop-down is hidden on such a device, and refresh takes the name from the device
    // instead, so no items are worked out.
    if (cashierDevice)
        return;
    // The names come from two places: the cashier of the active allocation, if there is one, and
    // the cashiers found in the bills, an empty list until they are first read.
    QStringList roster;
    if (const std::optional<CashierAllocationModel> entry = activeAllocation(AppContext::current()))
        roster.append(entry->cashierName);
    const QStringList items = BillBookFilter::cashierItems(roster, m_cashiers->state().value.value_or(QStringList()));
    // Clearing, filling and setting the index all move the current item. The signals stay blocked
    // to the end of the function, so none of this is announced as a change.
    const QSignalBlocker quiet(m_cashierBox);
    // Rebuilt only when the names differ, so a refresh for another reason does not empty a
    // drop-down the user has open.
    if (m_cashierItems != items) {
        m_cashierItems = items;
        m_cashierBox->clear();
        for (const QString& item : items) {
            // The two fixed items speak the user's language; cashiers' names are shown as written.
            const bool fixed = item == BillBookFilters::kAllCashiers || item == kOwnerMainCounter;
            m_cashierBox->addItem(fixed ? translate(item) : item, item);
        }
    }
    // The index follows from m_cashier and the items. m_cashier itself is not written, so a
    // refresh does not replace what the user chose.
    m_cashierBox->setCurrentIndex(int(items.indexOf(BillBookFilter::shownCashier(m_cashier, items))));
}

// Brings the total and the cashier controls up to date, then builds the query from the stored
// search, status and cashier and hands it to the page notifier. Calling it again with nothing
// changed asks the same query.
void BillBookScreen::refresh()
{
    // Whatever refreshes asks with the text typed so far; the delayed ask has nothing left to do.
    m_searchDelay.stop();
    const QString symbol = billBookSymbol();
    // The last total read stays while the book is read again; none read yet is no zero.
    const std::optional<Money>& month = monthlySalesTotalProvider(AppContext::current().scope()).state().value;
    m_monthTotal->setText(month ? bill_book::wholeAmountText(symbol, *month) : translate(QStringLiteral("Loading…")));

    const DeviceSessionService& device = DeviceSessionService::instance();
    const bool cashierDevice = device.isCashier();
    // Must come before the query is built: it may replace m_cashierItems, from which the shown
    // cashier is worked out below.
    refreshCashierControl(cashierDevice);

    BillBookQuery query;
    query.search = m_search;
    query.status = m_status;
    // A cashier device lists only the bills of its own name (all bills while it has none).
    const QString shownCashier = cashierDevice ? device.activeDeviceDisplayName().trimmed() : BillBookFilter::shownCashier(m_cashier, m_cashierItems);
    // An empty cashier means no filter, so the item for all cashiers has to become an empty
    // string; otherwise bills would be looked for under that label as a name.
    query.cashier = shownCashier == BillBookFilters::kAllCashiers ? QString() : shownCashier;
    m_page->setQuery(std::move(query));
    // Called directly and not left to the notifier's signal: a new currency symbol leaves the
    // query the same, yet the cards have to be drawn with it.
    showPage();
}

// Whether anything on the screen may still change through a read. It counts the typing delay and
// rereads asked for, besides the page, the cashiers and the month's total being loaded.
bool BillBookScreen::reading() const
{
    return m_searchDelay.isActive() || m_page->rereadAsked() || m_cashiers->rereadAsked() || m_page->state().isLoading() ||
           m_cashiers->state().isLoading() ||
           monthlySalesTotalProvider(AppContext::current().scope()).state().isLoading();
}

// Chooses the page by the first case that holds: an error, nothing read yet, an empty book, and
// last the bills or the lack of a match. An error wins even where an earlier value is still held.
void BillBookScreen::showPage()
{
    const QString symbol = billBookSymbol();
    const QueryState<BillBookPage>& state = m_page->state();
    if (state.status == QueryState<BillBookPage>::Status::error) {
        m_pages->setCurrentIndex(errorPage);
        // Emptied, so that no bills from before the error stay in the model to be opened.
        m_model->show({}, symbol, false);
        return;
    }
    // A new read keeps the bills in sight; only a first read shows the circle.
    if (!state.value) {
        m_pages->setCurrentIndex(loadingPage);
        return;
    }
    const BillBookPage& page = *state.value;
    // inBook counts the live bills whatever the filters. A search that lists bills leaves it at
    // -1, which passes this test; one that finds nothing has it counted. So 0 means an empty book,
    // while 12 with no rows leads to the page for no match.
    if (page.inBook == 0) {
        m_model->show({}, symbol, false);
        m_pages->setCurrentIndex(noBillsPage);
        return;
    }
    // Filled before the page is switched, so the list comes into sight with its new bills and not
    // the old ones.
    m_model->show(page.bills.rows, symbol, m_page->hasMore());
    m_pages->setCurrentIndex(page.bills.rows.isEmpty() ? noMatchPage : billsPage);
}

} // namespace tv

#include "moc_bill_book_screen.cpp"
