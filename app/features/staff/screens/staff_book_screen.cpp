/*
 * Shows a month of staff attendance and pay on three tabs, lets marks and payments be entered, and
 * prints the month as a PDF. User actions arrive as signals from the tabs, carrying only ids. Each
 * handler looks up the member, changes the marks held in memory or opens a dialog or page, then
 * calls refresh(), which redraws the visible tab and leaves the others stale. Storage notices come
 * back through askMonthReload() to loadMonthAttendance(), which replaces the marks. The shown
 * month and the marking date are shared by every tab, so both are set before refresh() runs.
 */
#include "staff_book_screen.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/amount_text.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/text_label.h"
#include "core/widgets/underlined_tabs.h"
#include "features/business/state/business_notifier.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/staff/models/staff_payment_day.h"
#include "features/staff/reports/staff_monthly_payroll_pdf.h"
#include "features/staff/services/staff_payroll_calculator.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "features/staff/widgets/staff_attendance_status_dialog.h"
#include "features/staff/widgets/staff_book_grid_tab.h"
#include "features/staff/widgets/staff_book_history_tab.h"
#include "features/staff/widgets/staff_book_month_bar.h"
#include "features/staff/widgets/staff_book_team_tab.h"
#include "features/staff/widgets/staff_payment_action_dialog.h"
#include "features/staff/widgets/staff_status_meta.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Kept untranslated and passed through translate() where it is shown: this constant is initialised
// once, so a translated text here would stay in one language for the whole run.
const QString kBookTitle = QStringLiteral("Staff, Attendance & Payroll");
const QColor kBookGreen(0x10, 0xB9, 0x81);
const QColor kBookRed(0xEF, 0x44, 0x44);
const QColor kBookAmber(0xF5, 0x9E, 0x0B);

// Reads the symbol from the provider at each call and keeps no copy, so the refresh that a
// currency change triggers already draws the new symbol.
QString bookCurrency()
{
    return currencyProvider().state().symbol();
}

QString bookAmount(Money amount)
{
    return amountGroupedText(bookCurrency(), amount);
}

QString bookDate(const QDate& date, const QString& pattern)
{
    return shownDate(localeProvider().state(), date, pattern);
}

// Matches the three named types and gives every other one the last colour. Salary payments take
// that path, and so does a type not known here, so a history row is drawn whatever its type.
QColor historyColour(const QString& type)
{
    if (type == QLatin1String("advance"))
        return kBookAmber;
    if (type == QLatin1String("bonus"))
        return kBookGreen;
    if (type == QLatin1String("deduction"))
        return kBookRed;
    return QColor(0x5F, 0x5A, 0xF6);
}

// The designation is trimmed before the test, so one made only of spaces counts as missing and the
// role is shown instead. With " Cashier " the badge reads "Cashier".
QString cardBadge(const StaffModel& staff)
{
    const QString designation = staff.designation.value_or(QString()).trimmed();
    return designation.isEmpty() ? staff.role : designation;
}

} // namespace

StaffBookScreen::StaffBookScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("staffBookScreen");
    // Converted to local time before the date is taken, since the day can differ from UTC: at
    // 22:00 UTC on 31 May, a device five hours ahead opens on June with 1 June as the marking
    // date.
    const QDate today = Clock::instance().now().toLocalTime().date();
    m_monthYear = today.year();
    m_monthNumber = today.month();
    m_selectedDate = today;

    auto* content = new QWidget;
    content->setObjectName("staffBookContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    // The order of these tabs, the order in which the pages are added to m_pages below, and the
    // values teamTab, gridTab and historyTab must agree. One index picks the page, the stale flag
    // and the refresh method.
    m_tabs = underlinedTabs({translate(QStringLiteral("Team & Payroll")), translate(QStringLiteral("Monthly Attendance")),
                             translate(QStringLiteral("History & PDF"))},
                            content);
    m_tabs->setObjectName("staffBookTabs");
    column->addWidget(m_tabs);

    // refresh() picks two of these children by position: 0 is the loading text and 2 is the tabs
    // page, with the error label between them. Adding a child before the tabs page means changing
    // those numbers as well.
    m_body = new QStackedWidget(content);
    m_body->setObjectName("staffBookBody");
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch(1);
    QLabel* loadingText = textLabel(translate(QStringLiteral("Loading...")), "bodyMedium", loading, Qt::AlignCenter);
    loadingText->setObjectName("staffBookLoading");
    loadingColumn->addWidget(loadingText);
    loadingColumn->addStretch(1);
    m_body->addWidget(loading);
    m_error = textLabel(QString(), "bodyMedium", nullptr, Qt::AlignCenter);
    m_error->setObjectName("staffBookError");
    m_body->addWidget(m_error);

    auto* tabsPage = new QWidget;
    auto* tabsColumn = new QVBoxLayout(tabsPage);
    tabsColumn->setContentsMargins(12, 10, 12, 0);
    tabsColumn->setSpacing(10);
    m_monthBar = new StaffBookMonthBar(tabsPage);
    tabsColumn->addWidget(m_monthBar);
    m_pages = new QStackedWidget(tabsPage);
    m_pages->setObjectName("staffBookPages");
    m_team = new StaffBookTeamTab;
    m_grid = new StaffBookGridTab;
    m_history = new StaffBookHistoryTab;
    m_pages->addWidget(scrollPage(m_team));
    m_pages->addWidget(scrollPage(m_grid));
    m_pages->addWidget(scrollPage(m_history));
    tabsColumn->addWidget(m_pages, 1);
    m_body->addWidget(tabsPage);
    column->addWidget(m_body, 1);

    // "Add Staff" stands below every tab, never over a card.
    auto* footer = new QWidget(content);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 8, 12, 10);
    footerRow->addStretch(1);
    // Built after the pages but before connectTabs(), which connects its click; the same holds for
    // the tabs, the month bar and the three tab widgets, so connectTabs() must stay below them
    // all.
    m_add = new KitButton(translate(QStringLiteral("Add Staff")), ButtonKind::filled, IconKind::personAdd, footer);
    m_add->setObjectName("staffBookAdd");
    footerRow->addWidget(m_add);
    column->addWidget(footer);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/staff_book"), translate(kBookTitle), this);
    root->addWidget(m_frame);
    // The back button is hidden while the scaffold is framed. framedChanged reports only later
    // changes, so the function is also called once by hand for the state at opening. It uses
    // m_back, which buildAppBar() must have set by then.
    auto followFrame = [this](bool framed) { m_back->setVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    followFrame(m_frame->isFramed());

    connectTabs();

    AppContext& context = AppContext::current();
    StaffNotifier& staff = staffProvider(context.scope());
    StaffPaymentsNotifier& payments = staffPaymentsProvider(context.scope());
    // Both notifiers are connected before the loads below are queued, so a change made by a load
    // reaches refresh(). Passing this as the receiver lets Qt drop the connections when the screen
    // is destroyed, while the notifiers may live on.
    connect(&staff, &Notifier::changed, this, &StaffBookScreen::refresh);
    connect(&payments, &Notifier::changed, this, &StaffBookScreen::refresh);
    connect(&currencyProvider(), &Notifier::changed, this, &StaffBookScreen::refresh);
    connect(&StaffStorage::instance(), &StaffStorage::attendanceChanged, this, &StaffBookScreen::askMonthReload);
    // Marks can also change from the cloud side, where the notice names a domain. Only the two
    // staff domains and the catch-all lead to a new read; notices for other domains cost nothing
    // here.
    connect(&RetailCloudMirror::instance(), &RetailCloudMirror::changes, this, [this](const QString& domain) {
        if (domain == QLatin1String("staff_attendance") || domain == QLatin1String("staff_accounts") || domain == RetailCloudMirror::kAll)
            askMonthReload();
    });
    refresh();

    // After the first frame: the register, the payments with the cloud's, then the month's marks.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<StaffBookScreen>(this)] {
            if (!self)
                return;
            // The three loads are started one after the other without waiting for each other's
            // result, so they may finish in any order. Each ends in a redraw of its own, and a
            // slow one does not hold the others back.
            AppContext& ctx = AppContext::current();
            startDetached(staffProvider(ctx.scope()).loadStaff());
            startDetached(staffPaymentsProvider(ctx.scope()).loadPayments(true));
            startDetached(self->loadMonthAttendance());
        },
        Qt::QueuedConnection);
}

StaffBookScreen::~StaffBookScreen() = default;

// Sets m_back, m_title, m_pdf and m_print on the way, so it must run before the constructor uses
// m_back. The row to fill comes back through the pointer passed to toolAppBar(). The two report
// buttons share exportMonthlyPdf() and differ only in the last argument, true for printing.
QWidget* StaffBookScreen::buildAppBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = toolAppBar("staffBookAppBar", nullptr, &row);
    m_back = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "staffBookBack", bar);
    m_back->setIcon(makeIcon(IconKind::back, Qt::white, 24));
    connect(m_back, &QToolButton::clicked, this, [] { goBackOrDashboard(); });
    row->addWidget(m_back);
    m_title = new ElidedLabel(translate(kBookTitle), "appBarTitle", 1, bar);
    m_title->setObjectName("staffBookTitle");
    QFont bold = m_title->font();
    bold.setPointSizeF(15);
    bold.setBold(true);
    m_title->setFont(bold);
    row->addWidget(m_title, 1);
    m_pdf = appBarTool(IconKind::pdf, translate(QStringLiteral("Download Monthly Attendance & Payroll PDF")), "staffBookPdf", bar);
    row->addWidget(m_pdf);
    m_print = appBarTool(IconKind::printer, translate(QStringLiteral("Print Monthly Sheet")), "staffBookPrint", bar);
    row->addWidget(m_print);
    connect(m_pdf, &QToolButton::clicked, this, [this] {
        startDetached(exportMonthlyPdf(allStaff(), staffPaymentsProvider().state().payments, false));
    });
    connect(m_print, &QToolButton::clicked, this, [this] {
        startDetached(exportMonthlyPdf(allStaff(), staffPaymentsProvider().state().payments, true));
    });
    return bar;
}

// Wraps a tab in a holder, which adds the 12 pixels below the content, and puts the holder in a
// vertical scroll area that owns it. The area's name is the page's own name plus "Scroll", so the
// page needs its object name before it comes here.
QWidget* StaffBookScreen::scrollPage(QWidget* page)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 12);
    column->addWidget(page);
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(holder);
    return area;
}

void StaffBookScreen::connectTabs()
{
    // Changing the tab also draws it if a refresh happened while it was hidden. The date controls
    // are hidden on the history tab, which lists payments and takes no marks.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        m_monthBar->setDateControlsVisible(index != historyTab);
        refreshCurrentTab();
    });
    connect(m_monthBar, &StaffBookMonthBar::monthStepped, this, &StaffBookScreen::changeMonth);
    connect(m_monthBar, &StaffBookMonthBar::searchChanged, this, [this](const QString& query) {
        // An unchanged query ends here, because refresh() makes every tab stale and recalculates
        // the visible one.
        if (query == m_searchQuery)
            return;
        m_searchQuery = query;
        refresh();
    });
    // Marking and clearing a day take the whole register, not the members the search has left on
    // screen. With 12 members and 2 matching the search, all 12 are written.
    connect(m_monthBar, &StaffBookMonthBar::markAllRequested, this, [this] { startDetached(markAllForDate(allStaff(), m_selectedDate)); });
    connect(m_monthBar, &StaffBookMonthBar::clearDayRequested, this, [this] { startDetached(clearAllForDate(allStaff(), m_selectedDate)); });

    connect(m_team, &StaffBookTeamTab::chipTapped, this, &StaffBookScreen::tapChip);
    // The tabs send an id and the record is looked up at the moment of the tap, so the detail page
    // gets the member as the register holds it now. An id the register does not know opens
    // nothing.
    connect(m_team, &StaffBookTeamTab::openRequested, this, [this](const QString& id) {
        if (const std::optional<StaffModel> s = member(id))
            openStaffDetail(*s);
    });
    connect(m_team, &StaffBookTeamTab::payRequested, this, &StaffBookScreen::pay);
    connect(m_team, &StaffBookTeamTab::slipRequested, this, &StaffBookScreen::openSlip);
    connect(m_team, &StaffBookTeamTab::pickDateRequested, this, &StaffBookScreen::askMarkingDate);

    connect(m_grid->grid(), &StaffBookGrid::dayTapped, this, &StaffBookScreen::tapGridDay);
    connect(m_grid->grid(), &StaffBookGrid::nameTapped, this, [this](const QString& id) {
        if (const std::optional<StaffModel> s = member(id))
            openStaffDetail(*s);
    });

    connect(m_history, &StaffBookHistoryTab::typeChosen, this, [this](const QString& key) {
        m_historyType = key;
        refresh();
    });
    connect(m_history, &StaffBookHistoryTab::allMonthsToggled, this, [this](bool all) {
        m_showAllMonths = all;
        refresh();
    });
    connect(m_history, &StaffBookHistoryTab::exportRequested, this, [this](bool print) {
        startDetached(exportMonthlyPdf(allStaff(), staffPaymentsProvider().state().payments, print));
    });
    connect(m_history, &StaffBookHistoryTab::openRequested, this, [this](const QString& id) {
        if (const std::optional<StaffModel> s = member(id))
            openStaffDetail(*s);
    });
    connect(m_add, &QPushButton::clicked, this, &StaffBookScreen::addStaff);
}

// The key under which payments are filed. Filtering the history, the payroll figures and the PDF
// and filing a new payment all go through it, so they agree on which month a payment belongs to.
QString StaffBookScreen::monthKey() const
{
    return StaffPayrollCalculator::formatMonthKey(m_monthYear, m_monthNumber);
}

// Case and outer spaces of the query do not count, and a match may sit anywhere in the name, the
// phone number or the third text: " CASH " finds a "Cashier". An empty query or one of spaces
// returns the list as it came, in the same order.
QList<StaffModel> StaffBookScreen::filteredStaff(const QList<StaffModel>& staff, const QString& query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return staff;
    QList<StaffModel> passed;
    for (const StaffModel& s : staff) {
        // A member without a designation is found by the role in its place.
        const QString& third = s.designation ? *s.designation : s.role;
        if (s.name.toLower().contains(q) || s.phoneNumber.toLower().contains(q) || third.toLower().contains(q))
            passed.append(s);
    }
    return passed;
}

QList<StaffModel> StaffBookScreen::allStaff() const
{
    return staffProvider().state().listOrEmpty();
}

std::optional<StaffModel> StaffBookScreen::member(const QString& staffId) const
{
    return staffProvider().record(staffId);
}

// Uses the active id the provider already holds and asks the service only when that is missing or
// empty. Callers wait for the answer either way, so they must expect the screen to have closed in
// the meantime.
QCoro::Task<QString> StaffBookScreen::businessId()
{
    const std::optional<QString> active = businessProvider().state().activeBusinessId;
    if (active && !active->isEmpty())
        co_return *active;
    QCoro::Task<QString> asking = BusinessService::instance().getActiveBusinessId();
    co_return co_await std::move(asking);
}

// Steps from the first of the month, since a later day could be cut short by addMonths(). The
// marking date keeps its day number where the new month has it: from 31 January one step gives
// first = 1 February and min(31, 28) = 28 in a common year. A further step stays on 28 March, not
// 31.
void StaffBookScreen::changeMonth(int delta)
{
    const QDate first = QDate(m_monthYear, m_monthNumber, 1).addMonths(delta);
    m_monthYear = first.year();
    m_monthNumber = first.month();
    m_selectedDate = QDate(first.year(), first.month(), std::min(m_selectedDate.day(), first.daysInMonth()));
    refresh();
    startDetached(loadMonthAttendance());
}

// Moves the shown month along with the date. Together with changeMonth() this keeps the rule that
// the marking date lies in the shown month, which the chips, the day's figures and the mark-all
// and clear actions build on.
void StaffBookScreen::pickMarkingDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_selectedDate = date;
    m_monthYear = date.year();
    m_monthNumber = date.month();
    refresh();
    startDetached(loadMonthAttendance());
}

// Reads the marks of the month shown at the start. Loads may overlap: if May is number 1 and June
// number 2, and May answers last, its serial 1 differs from 2 and the answer is dropped. The
// loading sign follows m_loadsRunning instead, so it goes out only when the last running load has
// ended, whichever that is.
QCoro::Task<> StaffBookScreen::loadMonthAttendance()
{
    QPointer<StaffBookScreen> self(this);
    const quint64 serial = ++m_loadSerial;
    ++m_monthReads;
    ++m_loadsRunning;
    m_isLoadingMonth = true;
    refreshBar();
    // Copied before the first wait, because the user can step to another month while the business
    // id is being found, and the read must match the serial taken above.
    const int year = m_monthYear;
    const int month = m_monthNumber;
    try {
        QCoro::Task<QString> finding = businessId();
        const QString business = co_await std::move(finding);
        if (!self)
            co_return;
        QCoro::Task<QHash<QString, StaffMonthMarks>> reading = StaffStorage::instance().getAttendanceForBusinessMonth(business, year, month);
        QHash<QString, StaffMonthMarks> marks = co_await std::move(reading);
        // Only the newest load decides what is shown: an older month's answer never lands on a newer month.
        if (self && serial == self->m_loadSerial)
            self->m_monthAttendance = std::move(marks);
    } catch (const std::exception& e) {
        // The marks shown stay as they were; the next load tries again.
        if (self)
            qWarning("StaffBookScreen loadMonthAttendance error: %s", e.what());
    }
    // Checked again because the screen can close during the read, and the counter and the widgets
    // belong to it. A load that failed comes through here too, so its share of m_loadsRunning is
    // given back.
    if (!self)
        co_return;
    if (--self->m_loadsRunning == 0)
        self->m_isLoadingMonth = false;
    self->refresh();
}

// Changes the marks in memory and redraws first, then writes to storage, so a tap shows at once.
// The arguments are taken by value because the coroutine outlives the call that started it, and
// references to the caller's strings would dangle after the first wait.
QCoro::Task<> StaffBookScreen::setAttendance(QString staffId, QDate date, QString status)
{
    QPointer<StaffBookScreen> self(this);
    // The date may belong to another month by now, since a dialog can stay open while the month
    // changes. Such a mark is still stored, but it must not enter the map, which holds only the
    // shown month.
    const bool displayed = date.year() == m_monthYear && date.month() == m_monthNumber;
    const QString key = StaffPayrollCalculator::formatDateKey(date);
    const bool clear = status == kClearAttendance;
    if (displayed) {
        if (clear) {
            // Looked up with find(), since the [] operator would add an empty entry for a member
            // who has no marks to clear.
            const auto it = m_monthAttendance.find(staffId);
            if (it != m_monthAttendance.end())
                it->remove(key);
        } else {
            m_monthAttendance[staffId].insert(key, status);
        }
        refresh();
    }
    QCoro::Task<QString> finding = businessId();
    const QString business = co_await std::move(finding);
    StaffStorage& storage = StaffStorage::instance();
    if (clear) {
        QCoro::Task<bool> clearing = storage.clearAttendance(business, staffId, date);
        co_await std::move(clearing);
    } else {
        QCoro::Task<bool> saving = storage.saveAttendance(business, staffId, date, status);
        co_await std::move(saving);
    }
    Q_UNUSED(self);
}

// Replaces whatever mark a member has on that day with "present", half days and leave included.
// The map in memory is changed and drawn first, then all the marks go out in one bulk write.
// Nothing of the screen is touched after the first wait, so the write can finish after the screen
// has closed.
QCoro::Task<> StaffBookScreen::markAllForDate(QList<StaffModel> staff, QDate date)
{
    if (staff.isEmpty())
        co_return;
    const bool displayed = date.year() == m_monthYear && date.month() == m_monthNumber;
    const QString key = StaffPayrollCalculator::formatDateKey(date);
    StaffDayMarks marks;
    const QString present = QStringLiteral("present");
    for (const StaffModel& s : staff) {
        marks.insert(s.id, present);
        if (displayed)
            m_monthAttendance[s.id].insert(key, present);
    }
    refresh();
    QCoro::Task<QString> finding = businessId();
    const QString business = co_await std::move(finding);
    QCoro::Task<bool> saving = StaffStorage::instance().saveBulkAttendance(business, date, std::move(marks));
    co_await std::move(saving);
}

QCoro::Task<> StaffBookScreen::clearAllForDate(QList<StaffModel> staff, QDate date)
{
    if (staff.isEmpty())
        co_return;
    QPointer<StaffBookScreen> self(this);
    // Everything of the screen is read before the first wait: the page may close during any of them.
    const QString key = StaffPayrollCalculator::formatDateKey(date);
    if (date.year() == m_monthYear && date.month() == m_monthNumber) {
        for (const StaffModel& s : staff) {
            const auto it = m_monthAttendance.find(s.id);
            if (it != m_monthAttendance.end())
                it->remove(key);
        }
    }
    // Each clear tells of a change; the month is read once, after the last.
    ++m_quietWrites;
    refresh();
    QCoro::Task<QString> finding = businessId();
    const QString business = co_await std::move(finding);
    // The try stands inside the loop, so a failure for one member is logged and the next is still
    // cleared. The loop works on its own copies of the list and the date and runs to the end even
    // if the screen closes.
    for (const StaffModel& s : staff) {
        // Every copy of the mark goes, one member after the other.
        try {
            QCoro::Task<bool> clearing = StaffStorage::instance().clearAttendance(business, s.id, date);
            co_await std::move(clearing);
        } catch (const std::exception& e) {
            qWarning("StaffBookScreen clearAllForDate error: %s", e.what());
        }
    }
    if (!self)
        co_return;
    // A counter rather than a flag, because two clears can overlap: with two running, the first to
    // end brings it from 2 to 1 and leaves the reload to the second. A reload is asked for only if
    // a notice was held back in the meantime.
    if (--self->m_quietWrites == 0 && self->m_reloadHeld) {
        self->m_reloadHeld = false;
        self->askMonthReload();
    }
}

// Turns change notices into as few reads as possible. While a clear is running the notice is only
// remembered; otherwise the read is queued for the next turn of the event loop, so ten notices in
// a row give one read.
void StaffBookScreen::askMonthReload()
{
    if (m_quietWrites > 0) {
        m_reloadHeld = true;
        return;
    }
    if (m_reloadQueued)
        return;
    // A burst of notices in one turn of the event loop is one read.
    m_reloadQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before the load starts, so a notice that comes while the month is being read
            // queues another read and the newer change is not missed.
            m_reloadQueued = false;
            startDetached(loadMonthAttendance());
        },
        Qt::QueuedConnection);
}

void StaffBookScreen::openStaffDetail(const StaffModel& staff)
{
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine's frame, while captures live in the lambda object, which is gone after
    // this statement although the coroutine is still waiting. The other detached lambdas here
    // follow the same rule.
    startDetached([](QPointer<StaffBookScreen> self, StaffModel s) -> QCoro::Task<> {
        QCoro::Task<QVariant> pushing = routerProvider().push(QStringLiteral("/staff_book/detail/") + s.id, QVariant::fromValue(s));
        co_await std::move(pushing);
        // The detail page may have changed marks, so the month is read again when it closes,
        // provided this screen still exists.
        if (self)
            co_await self->loadMonthAttendance();
    }(QPointer<StaffBookScreen>(this), staff));
}

// Waits for the add page to close and then loads the register again. It holds no pointer to the
// screen, as the result comes back through the staff notifier, but an app context must still be
// there to find that notifier.
void StaffBookScreen::addStaff()
{
    startDetached([]() -> QCoro::Task<> {
        QCoro::Task<QVariant> pushing = routerProvider().push(QStringLiteral("/staff_book/add"));
        co_await std::move(pushing);
        if (AppContext::hasCurrent())
            startDetached(staffProvider().loadStaff());
    }());
}

void StaffBookScreen::openSlip(const QString& staffId)
{
    if (const std::optional<StaffModel> s = member(staffId))
        startDetached(routerProvider().push(QStringLiteral("/staff_book/salary_slip_generator"), QVariant::fromValue(*s)));
}

// Compares the tapped status with the day's stored mark in its normalised form, the form the cards
// show. If the day already shows "present", tapping that chip sends kClearAttendance; tapping
// "absent" replaces the mark.
void StaffBookScreen::tapChip(const QString& staffId, const QString& status)
{
    const std::optional<QString> current =
        StaffPayrollCalculator::normalizeStatus(m_monthAttendance.value(staffId).value(StaffPayrollCalculator::formatDateKey(m_selectedDate)));
    // The filled chip clears the day; another chip marks it.
    startDetached(setAttendance(staffId, m_selectedDate, current == status ? kClearAttendance : status));
}

void StaffBookScreen::tapGridDay(const QString& staffId, int day)
{
    const std::optional<StaffModel> s = member(staffId);
    // The day comes as a bare number and is checked against the month shown now: 31 in a month of
    // 30 days would make an invalid date, and with it a wrong key.
    if (!s || day < 1 || day > QDate(m_monthYear, m_monthNumber, 1).daysInMonth())
        return;
    const QDate date(m_monthYear, m_monthNumber, day);
    const auto marks = m_monthAttendance.constFind(staffId);
    std::optional<QString> stored;
    if (marks != m_monthAttendance.constEnd()) {
        const auto at = marks->constFind(StaffPayrollCalculator::formatDateKey(date));
        if (at != marks->constEnd())
            stored = *at;
    }
    // The date is fixed before the dialog opens, so the answer goes to the tapped day even if the
    // month changes meanwhile. A dialog that returns no answer leaves the mark as it is.
    startDetached([](QPointer<StaffBookScreen> self, QString id, QString name, std::optional<QString> status, QDate d) -> QCoro::Task<> {
        QCoro::Task<std::optional<QString>> asking = showStaffAttendanceStatusDialog(self, status, d, name);
        const std::optional<QString> answer = co_await std::move(asking);
        if (self && answer)
            co_await self->setAttendance(id, d, *answer);
    }(QPointer<StaffBookScreen>(this), staffId, s->name, stored, date));
}

void StaffBookScreen::pay(const QString& staffId, const QString& type)
{
    const std::optional<StaffModel> s = member(staffId);
    if (!s)
        return;
    std::optional<Money> suggested;
    // Only a salary payment gets a suggested amount, worked out from the shown month's marks and
    // payments. For the other types the suggestion stays unset and the user enters the sum.
    if (type == QLatin1String("salary")) {
        const StaffMonthlySummary summary = StaffPayrollCalculator::calculateMonthlySummary(
            *s, m_monthYear, m_monthNumber, m_monthAttendance.value(staffId), staffPaymentsProvider().paymentsOf(staffId, monthKey()));
        // Only what is still due: with nothing due the amount starts empty.
        suggested = staffSalarySuggestion(summary.balance);
    }
    startDetached(showStaffPaymentActionDialog(this, monthKey(), *s, type, suggested));
}

void StaffBookScreen::askMarkingDate()
{
    startDetached([](QPointer<StaffBookScreen> self) -> QCoro::Task<> {
        QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select date")), self);
        dialog->setObjectName("staffBookDateDialog");
        KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")));
        KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
        connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
        // Read before the wait, while the screen is known to exist; after the wait it is checked
        // again, since it may have closed with the dialog open. Without a picked date nothing
        // changes.
        const QDate initial = self->m_selectedDate;
        QCoro::Task<std::optional<QDate>> picking =
            pickDayIn(dialog, QStringLiteral("staffBookCalendar"), initial, QDate(2020, 1, 1), QDate(2100, 1, 1));
        const std::optional<QDate> picked = co_await std::move(picking);
        if (self && picked)
            self->pickMarkingDate(*picked);
    }(QPointer<StaffBookScreen>(this)));
}

// Gathers everything the report needs into one input before any wait: the marks in memory, the
// register and the payments filed under the shown month. The build therefore works on a copy, and
// stepping to another month while it runs does not alter the sheet.
QCoro::Task<> StaffBookScreen::exportMonthlyPdf(QList<StaffModel> staff, QList<StaffPaymentModel> payments, bool print)
{
    StaffMonthlyPayrollInput in;
    const std::optional<Business> active = businessProvider().state().activeBusiness();
    in.businessName = active ? active->name : QStringLiteral("Talvoro");
    in.currencySymbol = bookCurrency();
    in.year = m_monthYear;
    in.month = m_monthNumber;
    in.attendance = m_monthAttendance;
    const QString key = monthKey();
    for (const StaffPaymentModel& p : payments)
        if (p.monthKey == key)
            in.payments.append(p);
    in.staff = std::move(staff);
    // The file name and the title are made here because the input is moved into the build function
    // below and is not to be read after that.
    const QString fileName = staffMonthlyPayrollFileName(in.year, in.month);
    const QString title = staffMonthlyPayrollTitle(in.year, in.month);
    // Under the progress dialog, as every report: a build that fails says so in the snack bar,
    // and a sheet finished after the screen closed is dropped.
    ReportBuildOperation build = [in = std::move(in)] { return buildMonthlyAttendancePayrollPdfDoc(in); };
    QCoro::Task<> delivering = generateAndHandlePdf(this, std::move(build), fileName, print, title);
    co_await std::move(delivering);
}

// Chooses between the error, the loading text and the tabs, updates the month bar, and marks all
// three tabs stale. Only the visible tab is drawn now; the other two wait until they are opened,
// which saves calculating the payroll for pages nobody sees.
void StaffBookScreen::refresh()
{
    const ListState<StaffModel>& staff = staffProvider().state();
    if (staff.status == ListState<StaffModel>::Status::error) {
        m_error->setText(translate(QStringLiteral("Unable to load staff: %1")).arg(staff.error.value_or(QString())));
        m_body->setCurrentWidget(m_error);
    } else if (staff.isLoading() && !staff.list) {
        // Shown only while there is no list at all. When the register is loaded again with a list
        // in hand, the tabs stay up and the user keeps their place.
        m_body->setCurrentIndex(0);
    } else {
        m_body->setCurrentIndex(2);
    }
    refreshBar();
    m_stale[teamTab] = m_stale[gridTab] = m_stale[historyTab] = true;
    refreshCurrentTab();
}

void StaffBookScreen::refreshCurrentTab()
{
    const int index = m_tabs->currentIndex();
    // A tab bar without a current tab reports -1, which must not be used as an index into m_stale.
    // A tab that is up to date is left alone, so switching back and forth costs no new
    // calculation.
    if (index < 0 || index > historyTab || !m_stale[index])
        return;
    m_stale[index] = false;
    if (index == teamTab)
        refreshTeam();
    else if (index == gridTab)
        refreshGrid();
    else
        refreshHistory();
}

void StaffBookScreen::refreshBar()
{
    m_monthBar->showMonth(m_monthYear, m_monthNumber, m_isLoadingMonth);
    m_monthBar->showMarkingDate(m_selectedDate);
}

// Makes one pass over the whole register for both the day's counts and the cards. The figures at
// the top therefore cover everybody, while the search below only decides which cards are visible.
void StaffBookScreen::refreshTeam()
{
    const QList<StaffModel> staff = allStaff();
    const QString key = monthKey();
    const QString dayKey = StaffPayrollCalculator::formatDateKey(m_selectedDate);
    // Each member's month from the store's index, not a scan of every payment per member.
    const StaffPaymentsNotifier& payments = staffPaymentsProvider();

    const QHash<QString, QString> none;
    int present = 0;
    int absent = 0;
    int unmarked = 0;
    Money net;
    Money due;
    QList<StaffBookCardView> views;
    views.reserve(staff.size());
    const QString separator = QStringLiteral(" \u00B7 ");
    const QString monthWord = translate(QStringLiteral("Month:"));
    const QString blankWord = translate(QStringLiteral("Blank"));
    const QString baseWord = translate(QStringLiteral("Base:"));
    const QString netWord = translate(QStringLiteral("Net:"));
    const QString paidWord = translate(QStringLiteral("Paid/Adv:"));
    const QString dueWord = translate(QStringLiteral("Due:"));
    for (const StaffModel& s : staff) {
        const auto marks = m_monthAttendance.constFind(s.id);
        // Refers to the stored marks, or to the empty map above for a member without any, so no
        // map is copied per member and none is added to m_monthAttendance.
        const QHash<QString, QString>& month = marks == m_monthAttendance.constEnd() ? none : *marks;
        const auto at = month.constFind(dayKey);
        const std::optional<QString> status =
            StaffPayrollCalculator::normalizeStatus(at == month.constEnd() ? std::nullopt : std::optional<QString>(*at));
        if (!status)
            ++unmarked;
        else if (*status == QLatin1String("present"))
            ++present;
        else if (*status == QLatin1String("absent"))
            ++absent;
        const StaffMonthlySummary sum =
            StaffPayrollCalculator::calculateMonthlySummary(s, m_monthYear, m_monthNumber, month, payments.paymentsOf(s.id, key));
        net += sum.netPayable;
        due += sum.balance;

        StaffBookCardView view;
        view.staffId = s.id;
        view.name = s.name;
        view.badge = cardBadge(s);
        view.line = s.phoneNumber + separator + baseWord + u' ' + bookAmount(sum.baseSalary) + QStringLiteral(" / ") + translate(sum.salaryType);
        view.status = status;
        // The numbers go into the pattern before the translated words are joined on, so a percent
        // sign in a translation cannot be taken for a placeholder. A result reads "Month: P 20 · H
        // 2 · L 1 · A 3 · Blank 4".
        view.monthLine = monthWord + QStringLiteral(" P %1 \u00B7 H %2 \u00B7 L %3 \u00B7 A %4 \u00B7 ").arg(sum.presentDays).arg(sum.halfDays)
                             .arg(sum.leaveDays).arg(sum.absentDays)
                         + blankWord + u' ' + QString::number(sum.unmarkedDays);
        view.netText = netWord + u' ' + bookAmount(sum.netPayable);
        view.paidText = paidWord + u' ' + bookAmount(sum.advances + sum.salaryPaid);
        view.dueText = dueWord + u' ' + bookAmount(sum.balance);
        // True only above zero. A member who is paid up or has drawn more than was earned has a
        // balance of zero or less and is not flagged.
        view.due = sum.balance > Money();
        views.append(std::move(view));
    }
    // Unmarked counts a day with no recognised mark; half days and leave count in none of the three.
    const QString day = bookDate(m_selectedDate, QStringLiteral("d MMM"));
    m_team->showFigures({{translate(QStringLiteral("Total Staff")), QString::number(staff.size()), std::nullopt},
                         {translate(QStringLiteral("Present (%1)")).arg(day), QString::number(present), kBookGreen},
                         {translate(QStringLiteral("Absent (%1)")).arg(day), QString::number(absent), kBookRed},
                         {translate(QStringLiteral("Unmarked (Blank)")), QString::number(unmarked), std::nullopt},
                         {translate(QStringLiteral("Net Earned")), bookAmount(net), std::nullopt},
                         {translate(QStringLiteral("Balance Due")), bookAmount(due), due > Money() ? kBookAmber : kBookGreen}});
    m_team->showMarkingDate(bookDate(m_selectedDate, QStringLiteral("ddd, dd MMM yyyy")));

    // Every card is handed over along with a list of flags in the same order, so both must have
    // the same length. With three members and only the second matching, the flags are false, true,
    // false.
    const QList<StaffModel> passed = filteredStaff(staff, m_searchQuery);
    QSet<QString> passedIds;
    for (const StaffModel& s : passed)
        passedIds.insert(s.id);
    QList<bool> shown;
    shown.reserve(staff.size());
    for (const StaffModel& s : staff)
        shown.append(passedIds.contains(s.id));
    m_team->showCards(views, shown);
}

// Builds one row per member who passes the search, with a cell for every day of the month. The
// summary is asked for without payments, since the row uses only the earned salary and the day
// counts.
void StaffBookScreen::refreshGrid()
{
    const QDate first(m_monthYear, m_monthNumber, 1);
    const int days = first.daysInMonth();
    const QDate today = Clock::instance().now().toLocalTime().date();
    StaffBookGridView view;
    view.nameTitle = translate(QStringLiteral("STAFF MEMBER"));
    view.totalsTitle = QStringLiteral("P / H / L / A");
    view.daysInMonth = days;
    // Zero stands for no day, so today is marked only when the shown month is the current one in
    // both month and year.
    view.today = today.year() == m_monthYear && today.month() == m_monthNumber ? today.day() : 0;
    const AppLocale& locale = localeProvider().state();
    for (int d = 1; d <= days; ++d)
        view.weekdayLetters << shownDate(locale, first.addDays(d - 1), QStringLiteral("ddd")).left(1);
    // The day keys are made once and used for each row: 20 members in a month of 30 days need 30
    // keys instead of 600.
    QStringList keys;
    keys.reserve(days);
    for (int d = 1; d <= days; ++d)
        keys << StaffPayrollCalculator::formatDateKey(first.addDays(d - 1));
    const QHash<QString, QString> none;
    const QString sym = bookCurrency();
    for (const StaffModel& s : filteredStaff(allStaff(), m_searchQuery)) {
        const auto marks = m_monthAttendance.constFind(s.id);
        const QHash<QString, QString>& month = marks == m_monthAttendance.constEnd() ? none : *marks;
        const StaffMonthlySummary sum = StaffPayrollCalculator::calculateMonthlySummary(s, m_monthYear, m_monthNumber, month);
        StaffBookGridRow row;
        row.staffId = s.id;
        row.name = s.name;
        row.earnedText = amountGroupedText(sym, sum.earnedSalary);
        row.days.reserve(days);
        for (const QString& k : keys) {
            const auto at = month.constFind(k);
            // The mark is passed on as stored, without normalising, and a day without one becomes
            // an empty optional, so the grid can tell an unmarked day from a marked one.
            row.days.append(at == month.constEnd() ? std::nullopt : std::optional<QString>(*at));
        }
        row.totalsText = QStringLiteral("%1 / %2 / %3 / %4").arg(sum.presentDays).arg(sum.halfDays).arg(sum.leaveDays).arg(sum.absentDays);
        view.rows.append(std::move(row));
    }
    m_grid->showGrid(std::move(view));
}

// Lists the payments in the store's order, after the filters for month, type and name. The month
// filter uses the key a payment is filed under, not the day printed in its row, so the two may
// differ.
void StaffBookScreen::refreshHistory()
{
    const QString key = monthKey();
    const QString shownMonth = bookDate(QDate(m_monthYear, m_monthNumber, 1), QStringLiteral("MMMM yyyy"));
    m_history->showFilters(shownMonth, m_historyType, m_showAllMonths);
    QSet<QString> known;
    for (const StaffModel& s : allStaff())
        known.insert(s.id);
    const AppLocale& locale = localeProvider().state();
    const QString sym = bookCurrency();
    const QString separator = QStringLiteral(" \u00B7 ");
    QList<StaffBookHistoryRow> rows;
    for (const StaffPaymentModel& p : staffPaymentsProvider().state().payments) {
        if (!m_showAllMonths && p.monthKey != key)
            continue;
        if (m_historyType != QLatin1String("all") && p.type != m_historyType)
            continue;
        if (!m_searchQuery.isEmpty() && !p.staffName.toLower().contains(m_searchQuery))
            continue;
        StaffBookHistoryRow row;
        row.paymentId = p.id;
        row.letter = p.staffName.isEmpty() ? QStringLiteral("S") : p.staffName.left(1).toUpper();
        row.colour = historyColour(p.type);
        row.title = p.staffName + separator + translate(locale, p.typeLabel());
        row.subtitle = shownDate(locale, staffPaymentDay(p), QStringLiteral("dd MMM yyyy")) + separator
                       + translate(locale, p.paymentMethod);
        if (!p.notes.isEmpty())
            row.subtitle += separator + p.notes;
        row.amountText = amountGroupedText(sym, p.amount);
        // Only a payment whose member is in the register gets the member's id. The payment itself
        // is listed either way, under the name saved with it.
        if (known.contains(p.staffId))
            row.staffId = p.staffId;
        rows.append(std::move(row));
    }
    const QString empty = translate(QStringLiteral("No payment or advance history in %1 yet."))
                              .arg(m_showAllMonths ? translate(QStringLiteral("any month")) : shownMonth);
    m_history->showRows(std::move(rows), empty);
}

// Registers a factory, so a screen is built each time the page is asked for. The route's arguments
// are ignored, and the new screen has no parent until the caller places it.
void registerStaffBookPage()
{
    PageRegistry::instance().add(QStringLiteral("StaffBookScreen"), [](const QVariantMap&) { return new StaffBookScreen; });
}

} // namespace tv

#include "moc_staff_book_screen.cpp"
