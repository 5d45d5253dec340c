/*
 * Builds the page of one staff member: the month, the payroll figures, the attendance calendar and
 * the payment history, with export, edit and delete in the bar. Notices from the stores, taps on
 * the cards and finished loads lead to rebuild(), which looks the member up again and then
 * replaces the cards named by a bit mask or shows the not-found text. Members and payments are
 * read from their stores at each use, while the month's marks are a copy held here, filled by
 * loadMonthAttendance() and changed ahead of the storage by updateDayStatus(). Coroutines that
 * touch the screen after a wait hold a QPointer to it and test that first.
 */
#include "staff_detail_screen.h"

#include "core/app_context.h"
#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/overflow_tool_row.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/staff/reports/staff_statement_pdf.h"
#include "features/staff/services/staff_storage.h"
#include "features/staff/state/staff_notifier.h"
#include "features/staff/state/staff_payments_notifier.h"
#include "features/staff/widgets/staff_attendance_status_dialog.h"
#include "features/staff/widgets/staff_detail_cards.h"
#include "features/staff/widgets/staff_payment_action_dialog.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

QString monthLabelOf(int year, int month)
{
    // The day is only there to make a valid date. Month names come from the default locale, so
    // 2024 and 3 give "March 2024" in English.
    return QLocale().toString(QDate(year, month, 1), QStringLiteral("MMMM yyyy"));
}

QString symbol()
{
    return currencyProvider().state().symbol();
}

} // namespace

// attached is the member as the opener had it; member() falls back on it when the store has no
// record of the id. The constructor builds the page from what is at hand and then starts the read
// of the marks.
StaffDetailScreen::StaffDetailScreen(QString staffId, std::optional<StaffModel> attached, QWidget* parent)
    : QWidget(parent), m_id(std::move(staffId)), m_attached(std::move(attached))
{
    setObjectName(QStringLiteral("staffDetailScreen"));
    setProperty("tvRole", "page");
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // One reading of the clock gives both year and month, so they cannot come from two sides of a
    // month's end.
    const QDate today = Clock::instance().now().date();
    m_year = today.year();
    m_month = today.month();

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("staffDetailPage"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_bar = new AppBar(QString(), content);
    m_bar->setObjectName(QStringLiteral("staffDetailAppBar"));
    // The member's name and phone, as typed.
    m_bar->titleLabel()->setProperty("tvData", true);
    connect(m_bar, &AppBar::backRequested, this, [this] { leave(); });
    m_column->addWidget(m_bar);

    // On a phone the tools that do not fit wait behind "More", so the member's name keeps its room.
    auto* tools = new OverflowToolRow(makeIcon(IconKind::more, Qt::white, 22), translate(QStringLiteral("More")), m_bar);
    tools->setObjectName(QStringLiteral("staffDetailActions"));
    m_actions = tools;
    QToolButton* download = appBarTool(IconKind::download, translate(QStringLiteral("Download Monthly Statement PDF")), "staffDetailDownload", tools);
    QToolButton* print = appBarTool(IconKind::printer, translate(QStringLiteral("Print Statement")), "staffDetailPrint", tools);
    QToolButton* edit = appBarTool(IconKind::edit, translate(QStringLiteral("Edit Staff")), "staffDetailEdit", tools);
    QToolButton* remove = appBarTool(IconKind::bin, translate(QStringLiteral("Delete Staff")), "staffDetailDelete", tools);
    for (QToolButton* b : {download, print, edit, remove})
        tools->addTool(b);
    // If the bar's layout were not a horizontal row, the cast would give null and the tools would
    // stay children of the bar without a place in its layout.
    if (auto* barRow = qobject_cast<QHBoxLayout*>(m_bar->layout()))
        barRow->addWidget(m_actions);
    connect(download, &QToolButton::clicked, this, [this] { startDetached(exportStaffPdf(false)); });
    connect(print, &QToolButton::clicked, this, [this] { startDetached(exportStaffPdf(true)); });
    // The member is looked up at the click, so the form opens with the record as it stands then;
    // with no member the click does nothing.
    connect(edit, &QToolButton::clicked, this, [this] {
        if (const std::optional<StaffModel> m = member())
            startDetached(routerProvider().push(QStringLiteral("/staff_book/add"), QVariant::fromValue(*m)));
    });
    connect(remove, &QToolButton::clicked, this, [this] { startDetached(confirmDeleteStaff()); });

    // On a wide window the sidebar and the header stand around the page; the bar keeps the
    // member's name and tools, without the back arrow the sidebar replaces.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/staff_book"), translate(QStringLiteral("Staff Profile & Payroll History")), this);
    root->addWidget(m_frame);
    const auto followFrame = [this](bool framed) { m_bar->setBackVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    // The signal tells only of later changes, so the state at the start is applied by hand.
    followFrame(m_frame->isFramed());

    connect(&staffProvider(), &Notifier::changed, this, [this] { rebuild(); });
    // A payment alters the balance and the history but not the name, the month or the calendar, so
    // those cards are left standing.
    connect(&staffPaymentsProvider(), &Notifier::changed, this, [this] { rebuild(payrollPart | historyPart); });
    // The marks shown are this screen's copy, so a notice calls for a new read and not just a
    // redraw.
    connect(&StaffStorage::instance(), &StaffStorage::attendanceChanged, this, [this] { startDetached(loadMonthAttendance()); });
    // Marks and members that other counters changed come through the mirror.
    connect(&RetailCloudMirror::instance(), &RetailCloudMirror::changes, this, [this](const QString& domain) {
        if (domain == QLatin1String("staff_attendance") || domain == QLatin1String("staff_accounts") || domain == RetailCloudMirror::kAll)
            startDetached(loadMonthAttendance());
    });
    // Colours are written into style sheet strings and handed to the cards as they are built, so a
    // change of theme needs a full rebuild.
    KitTheme::follow(this, [this] { rebuild(); });
    rebuild();
    startDetached(loadMonthAttendance());
}

StaffDetailScreen::~StaffDetailScreen() = default;

// The store's record comes first, so an edit shows on the next rebuild. An empty result means
// neither source knows the member, and callers then stop or show the not-found text.
std::optional<StaffModel> StaffDetailScreen::member() const
{
    if (std::optional<StaffModel> listed = staffProvider().record(m_id))
        return listed;
    return m_attached;
}

// Works out the shown month from the member, the marks held here and that month's payments at each
// call; nothing is cached, so it is as fresh as those three. Without a member it gives a default
// summary.
StaffMonthlySummary StaffDetailScreen::summary() const
{
    const std::optional<StaffModel> m = member();
    if (!m)
        return {};
    const QList<StaffPaymentModel> month = staffPaymentsProvider().paymentsOf(m->id, monthKey());
    return StaffPayrollCalculator::calculateMonthlySummary(*m, m_year, m_month, m_monthAttendance, month);
}

QList<StaffPaymentModel> StaffDetailScreen::historyShown() const
{
    const std::optional<StaffModel> m = member();
    if (!m)
        return {};
    // No month means the payments of all months; otherwise only those under the shown month's key.
    const std::optional<QString> month = m_showAllMonths ? std::nullopt : std::optional<QString>(monthKey());
    QList<StaffPaymentModel> shown = staffPaymentsProvider().paymentsOf(m->id, month);
    // "all" is a choice of the filter and not a payment type, so it must skip the comparison,
    // which would otherwise drop the entries of every real type.
    if (m_historyType != QLatin1String("all"))
        shown.removeIf([this](const StaffPaymentModel& p) { return p.type != m_historyType; });
    return shown;
}

void StaffDetailScreen::changeMonth(int step)
{
    // Counting from the first of the month avoids days that the target month lacks, and
    // addMonths() carries the year: January 2024 with a step of -1 gives December 2023.
    const QDate first = QDate(m_year, m_month, 1).addMonths(step);
    m_year = first.year();
    m_month = first.month();
    // The label, the payments and the history move to the new month at once; the marks follow when
    // the load is done.
    rebuild();
    startDetached(loadMonthAttendance());
}

// Only the history card depends on this choice; the payroll and attendance cards stay on the shown
// month.
void StaffDetailScreen::setShowAllMonths(bool all)
{
    m_showAllMonths = all;
    rebuild(historyPart);
}

void StaffDetailScreen::setHistoryType(const QString& type)
{
    m_historyType = type;
    rebuild(historyPart);
}

// Takes the active business from the app's state when there is one, which needs no wait, and asks
// the service only when there is no app context or no active id in it.
QCoro::Task<QString> StaffDetailScreen::businessId()
{
    if (AppContext::hasCurrent()) {
        const QString active = businessProvider().state().activeBusinessId.value_or(QString());
        if (!active.isEmpty())
            co_return active;
    }
    QCoro::Task<QString> asking = BusinessService::instance().getActiveBusinessId();
    const QString id = co_await asking;
    co_return id;
}

// Reads the shown month's marks and redraws the two cards that use them, once when the loading
// starts and once when it ends. Loads may overlap, and the ticket decides which one may write its
// answer.
QCoro::Task<> StaffDetailScreen::loadMonthAttendance()
{
    QPointer<StaffDetailScreen> self(this);
    // Each load takes the next number. If March holds 4 and the user moves on to April, which
    // takes 5, March's late answer finds 4 against 5 and is dropped.
    const int ticket = ++m_loadTicket;
    // Copied before the first wait, because changeMonth() can move m_year and m_month meanwhile
    // and this read must stay with the month its ticket was taken for.
    const int year = m_year;
    const int month = m_month;
    m_isLoadingMonth = true;
    rebuild(payrollPart | attendancePart);
    try {
        QCoro::Task<QString> asking = businessId();
        const QString business = co_await asking;
        if (!self)
            co_return;
        QCoro::Task<StaffMonthMarks> reading = StaffStorage::instance().getAttendanceMapForStaffMonth(business, m_id, year, month);
        StaffMonthMarks marks = co_await reading;
        // A later load (another month, a newer notice) answers for what is shown now.
        if (!self || ticket != m_loadTicket)
            co_return;
        m_monthAttendance = std::move(marks);
    } catch (const std::exception& e) {
        // A failed read is logged and the marks stay as they were. The newest load then goes on to
        // the end, so the loading state does not stay on after an error.
        notice(QStringLiteral("StaffDetailScreen month load error: "), QString::fromUtf8(e.what()));
        if (!self || ticket != m_loadTicket)
            co_return;
    }
    // Overtaken loads have returned before this point, so the flag is cleared only by the newest
    // one.
    m_isLoadingMonth = false;
    rebuild(payrollPart | attendancePart);
}

// Lays the mark over the local copy and redraws before anything is stored, so the calendar and the
// pay figures answer the tap without waiting. The result tells whether the storage took it; if the
// screen goes away before the business id is known, nothing is written and the result is false.
// The arguments are taken by value because they must outlive the waits.
QCoro::Task<bool> StaffDetailScreen::updateDayStatus(QDate date, QString choice)
{
    QPointer<StaffDetailScreen> self(this);
    const QString key = StaffPayrollCalculator::formatDateKey(date);
    const bool clear = choice == kClearAttendance;
    if (clear)
        m_monthAttendance.remove(key);
    else
        m_monthAttendance.insert(key, choice);
    rebuild(payrollPart | attendancePart);
    QCoro::Task<QString> asking = businessId();
    const QString business = co_await asking;
    if (!self)
        co_return false;
    // A clear goes through the storage's own clear, so every copy of the mark goes with it.
    QCoro::Task<bool> storing = clear ? StaffStorage::instance().clearAttendance(business, m_id, date)
                                      : StaffStorage::instance().saveAttendance(business, m_id, date, choice);
    const bool stored = co_await storing;
    // The message needs the screen as its parent, while the result is returned to the caller even
    // when the screen is gone.
    if (!stored && self)
        SnackBar::show(this, translate(QStringLiteral("Attendance was not saved")), SnackKind::error);
    co_return stored;
}

QCoro::Task<> StaffDetailScreen::markDay(QDate date)
{
    const std::optional<StaffModel> m = member();
    if (!m)
        co_return;
    QPointer<StaffDetailScreen> self(this);
    const QString key = StaffPayrollCalculator::formatDateKey(date);
    // An unmarked day is passed as no value, so the dialog can tell it from a day whose mark is
    // some string.
    const std::optional<QString> current = m_monthAttendance.contains(key) ? std::optional<QString>(m_monthAttendance.value(key)) : std::nullopt;
    QCoro::Task<std::optional<QString>> asking = showStaffAttendanceStatusDialog(this, current, date, m->name);
    const std::optional<QString> choice = co_await asking;
    // No choice leaves the day untouched. Clearing is not a missing choice: it arrives as
    // kClearAttendance, which updateDayStatus() tells apart.
    if (!self || !choice)
        co_return;
    QCoro::Task<bool> updating = updateDayStatus(date, *choice);
    co_await updating;
}

// A suggested amount is worked out only for a salary, from the balance of the shown month; other
// types get none. Nothing is redrawn here, since the page follows the payments store's own notice.
QCoro::Task<> StaffDetailScreen::openPayment(QString type)
{
    const std::optional<StaffModel> m = member();
    if (!m)
        co_return;
    // Only what is still due is offered; with nothing due the amount starts empty.
    const std::optional<Money> suggestion = type == QLatin1String("salary") ? staffSalarySuggestion(summary().balance) : std::nullopt;
    // The key is that of the month on the page, which need not be the current one.
    QCoro::Task<bool> paying = showStaffPaymentActionDialog(this, monthKey(), *m, type, suggestion);
    co_await paying;
}

// Asks first, then deletes through the store and leaves the page. The result is true only if the
// store deleted the member; a refusal in the dialog, a missing member or a delete already running
// gives false.
QCoro::Task<bool> StaffDetailScreen::confirmDeleteStaff()
{
    const std::optional<StaffModel> m = member();
    if (!m || m_deleting)
        co_return false;
    QPointer<StaffDetailScreen> self(this);
    // The dialog belongs to the window and not to this screen, so the two can end separately, and
    // both are held through guarded pointers over the wait.
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Move to Recycle Bin?")), window());
    dialog->setObjectName(QStringLiteral("staffDetailDeleteDialog"));
    auto* text = new QLabel(translate(QStringLiteral("Move %1 to the Recycle Bin?")).arg(m->name), dialog);
    text->setWordWrap(true);
    dialog->contentLayout()->addWidget(text);
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("Cancel")), ButtonKind::text);
    cancel->setObjectName(QStringLiteral("staffDetailDeleteCancel"));
    KitButton* yes = dialog->addAction(translate(QStringLiteral("Delete")), ButtonKind::danger);
    yes->setObjectName(QStringLiteral("staffDetailDeleteConfirm"));
    connect(cancel, &QPushButton::clicked, dialog, &AppDialog::reject);
    connect(yes, &QPushButton::clicked, dialog, &AppDialog::accept);
    QCoro::Task<bool> asking = openAndAwaitAccepted(dialog);
    const bool confirmed = co_await asking;
    if (!confirmed || !self)
        co_return false;
    // Set only after the confirmation and cleared when the store answers; while it is set, another
    // call returns at the top.
    m_deleting = true;
    // The store takes the member's copy into the recycle bin in the same transaction as the delete.
    QCoro::Task<bool> deleting = staffProvider().deleteStaff(m->id);
    const bool deleted = co_await deleting;
    // With the screen gone there is no page to leave and nowhere to show a message, but the
    // outcome is still reported.
    if (!self)
        co_return deleted;
    m_deleting = false;
    if (!deleted) {
        // The store's reason is itself run through translate() before it is put into the sentence;
        // without a reason the plain sentence is used.
        const QString reason = staffProvider().lastError().value_or(QString());
        SnackBar::show(this,
                       reason.isEmpty() ? translate(QStringLiteral("Staff member was not deleted"))
                                        : translate(QStringLiteral("Staff member was not deleted: %1")).arg(translate(reason)),
                       SnackKind::error);
        co_return false;
    }
    leave();
    co_return true;
}

// Deletes without asking again and reports either outcome, unless the screen has gone meanwhile.
// The payroll and history cards are redrawn by the payments store's notice, not from here.
QCoro::Task<bool> StaffDetailScreen::deletePayment(QString paymentId)
{
    QPointer<StaffDetailScreen> self(this);
    QCoro::Task<bool> deleting = staffPaymentsProvider().deletePayment(paymentId);
    const bool deleted = co_await deleting;
    if (self && !deleted)
        SnackBar::show(this,
                       staffPaymentsProvider().lastError().isEmpty()
                           ? translate(QStringLiteral("Entry was not removed"))
                           : translate(QStringLiteral("Entry was not removed: %1")).arg(translate(staffPaymentsProvider().lastError())),
                       SnackKind::error);
    else if (self)
        SnackBar::show(this, translate(QStringLiteral("Entry moved to the Recycle Bin")), SnackKind::success);
    co_return deleted;
}

// Gathers everything the statement needs before the wait, then hands over a builder that works on
// those copies alone. Printing and saving differ only in the flag passed on.
QCoro::Task<> StaffDetailScreen::exportStaffPdf(bool print)
{
    const std::optional<StaffModel> m = member();
    if (!m)
        co_return;
    QString business;
    if (AppContext::hasCurrent())
        if (const std::optional<Business> active = businessProvider().state().activeBusiness())
            business = active->name.trimmed();
    // The name was trimmed above, so one made only of spaces also takes the fallback, as does
    // having no active business.
    if (business.isEmpty())
        business = QStringLiteral("Talvoro");
    const StaffModel staff = *m;
    const QString fileName = staffStatementFileName(staff, monthKey());
    const QString title = staffStatementTitle(staff);
    // All captures are values and none is the screen, so changing the month or closing the page
    // while the document is made does not alter it. Payments of all months go in, along with the
    // month and year of the statement.
    ReportBuildOperation build = [business, currency = symbol(), marks = m_monthAttendance, month = m_month, staff,
                                  payments = staffPaymentsProvider().paymentsOf(staff.id, std::nullopt), year = m_year]() {
        return buildStaffIndividualReportPdfDoc(business, currency, marks, month, staff, payments, year);
    };
    QCoro::Task<> delivering = generateAndHandlePdf(this, std::move(build), fileName, print, title);
    co_await delivering;
}

void StaffDetailScreen::leave()
{
    // A page opened directly has nothing beneath it to return to, so the staff list is opened
    // instead.
    if (routerProvider().canPop())
        routerProvider().pop();
    else
        routerProvider().go(QStringLiteral("/staff_book"));
}

// The single way to redraw: parts is a mask of cards, such as payrollPart | historyPart. Looking
// the member up each time lets the page switch between the profile and the not-found text in both
// directions.
void StaffDetailScreen::rebuild(int parts)
{
    const std::optional<StaffModel> m = member();
    if (!m) {
        showNotFound();
        return;
    }
    showMember(*m, parts);
}

// Takes down the profile and puts one label in its place. It may run many times, as every rebuild
// without a member ends here.
void StaffDetailScreen::showNotFound()
{
    m_bar->setTitle(translate(QStringLiteral("Staff Profile")));
    m_actions->hide();
    if (m_scroll) {
        m_column->removeWidget(m_scroll);
        m_scroll->hide();
        // This can run inside a click on one of the cards, so the area leaves the page now and is
        // deleted later. Clearing the three members makes the next showMember() build everything
        // anew.
        m_scroll->setParent(nullptr);
        m_scroll->deleteLater();
        m_scroll = nullptr;
        m_body = nullptr;
        m_cards = {};
    }
    // The label is found by its name, so repeated calls do not stack up copies.
    if (findChild<QLabel*>(QStringLiteral("staffDetailNotFound")))
        return;
    auto* label = new QLabel(translate(QStringLiteral("Staff record not found.")), this);
    label->setObjectName(QStringLiteral("staffDetailNotFound"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size: 16px; color: %1;").arg(KitTheme::colors().bodyMedium.name()));
    m_column->addWidget(label, 1);
}

namespace {

// Out of the page at once, deleted once the event that replaced it (a chip's click) is done.
void retire(QWidget* old)
{
    old->hide();
    // Once unparented, the widget is no longer deleted along with the page, so the deleteLater()
    // that follows is what frees it.
    old->setParent(nullptr);
    old->deleteLater();
}

} // namespace

// Brings the page to the given member. A full rebuild replaces the whole body; a partial one swaps
// single cards inside it, so the rest keeps its widgets.
void StaffDetailScreen::showMember(const StaffModel& member, int parts)
{
    // The label is still there if the last rebuild found no member, and would share the column
    // with the profile.
    if (auto* missing = findChild<QLabel*>(QStringLiteral("staffDetailNotFound"))) {
        m_column->removeWidget(missing);
        delete missing;
    }
    // Cards can be swapped only in a body that exists, so the first build, or the one after the
    // not-found text, is widened to all parts.
    if (!m_body)
        parts = allParts;
    if (parts == allParts) {
        m_bar->setTitle(member.name);
        m_actions->show();
    }

    // Read before any card is replaced and set again at the end, so marking a day far down does
    // not throw the reader back to the top.
    const int scrolled = m_scroll ? m_scroll->verticalScrollBar()->value() : 0;
    if (!m_scroll) {
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("staffDetailContent"));
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        m_scroll = scrollColumn(holder, {.maxWidth = 900, .margins = {16, 16, 16, 24}});
        m_scroll->setObjectName(QStringLiteral("staffDetailScroll"));
        m_column->addWidget(m_scroll, 1);
    }
    // findChild() looks only below a widget and not at the widget itself. If the scroll area holds
    // the content directly, the search finds nothing and the area's own widget is taken.
    auto* holder = m_scroll->widget()->findChild<QWidget*>(QStringLiteral("staffDetailContent"));
    if (!holder)
        holder = m_scroll->widget();
    auto* column = qobject_cast<QVBoxLayout*>(holder->layout());
    if (parts == allParts) {
        if (m_body) {
            column->removeWidget(m_body);
            retire(m_body);
        }
        m_body = new QWidget(holder);
        // The retired body and its cards live until the event loop deletes them, so these pointers
        // would still be set. Emptied, they make place() add the new cards to the new body instead
        // of looking for the old ones there.
        m_cards = {};
        auto* rows = new QVBoxLayout(m_body);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(14);

        // What the member does and their phone, under the name in the bar.
        const QString what = member.designation && !member.designation->trimmed().isEmpty() ? *member.designation : member.role;
        auto* subtitle = new QLabel(what + QStringLiteral(" · ") + member.phoneNumber, m_body);
        subtitle->setObjectName(QStringLiteral("staffDetailSubtitle"));
        subtitle->setProperty("tvData", true);
        subtitle->setWordWrap(true);
        // Latin letters would otherwise set the line to the left of an Urdu page.
        subtitle->setAlignment((layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
        subtitle->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(KitTheme::colors().bodyMedium.name()));
        rows->addWidget(subtitle);
    }
    auto* rows = qobject_cast<QVBoxLayout*>(m_body->layout());

    const QString label = monthLabelOf(m_year, m_month);
    const QString sym = symbol();
    // The cards' callbacks hold this guarded pointer instead of the bare screen, and do nothing
    // once it is gone.
    QPointer<StaffDetailScreen> self(this);
    // A card that exists is replaced where it stands; a new page gets them in order.
    const auto place = [&](QPointer<QWidget>& slot, QWidget* made) {
        if (slot) {
            // replaceWidget() hands back the old layout item, which is the caller's to delete; the
            // widget in it is not deleted with it and is retired separately.
            delete rows->replaceWidget(slot, made);
            retire(slot);
        } else {
            rows->addWidget(made);
        }
        slot = made;
    };
    // Only the payroll and attendance cards use the summary, so a change of the history filter
    // alone does not work it out.
    const bool figures = parts & (payrollPart | attendancePart);
    const StaffMonthlySummary s = figures ? summary() : StaffMonthlySummary{};
    if (parts & monthPart)
        place(m_cards.month, staff_detail::monthCard(label, [self](int step) { if (self) self->changeMonth(step); }, m_body));
    if (parts & payrollPart)
        place(m_cards.payroll,
              staff_detail::payrollCard(
                  sym, label, s,
                  {.pay = [self](const QString& type) { if (self) startDetached(self->openPayment(type)); },
                   .salarySlip = [self, member] {
                       // The member was copied into the callback when the card was built, because
                       // the reference given to showMember() does not last until the click.
                       if (self)
                           startDetached(routerProvider().push(QStringLiteral("/staff_book/salary_slip_generator"), QVariant::fromValue(member)));
                   }},
                  m_body));
    if (parts & attendancePart)
        place(m_cards.attendance, staff_detail::attendanceCard(label, m_year, m_month, m_monthAttendance, s, m_isLoadingMonth, KitTheme::isDark(),
                                                               [self](QDate date) { if (self) startDetached(self->markDay(date)); }, m_body));
    if (parts & historyPart)
        place(m_cards.history,
              staff_detail::historyCard(
                  sym,
                  {.staffName = member.name, .monthLabel = label, .showAllMonths = m_showAllMonths, .type = m_historyType, .payments = historyShown()},
                  {.showAllMonths = [self](bool on) { if (self) self->setShowAllMonths(on); },
                   .type = [self](const QString& type) { if (self) self->setHistoryType(type); },
                   .remove = [self](const QString& id) { if (self) startDetached(self->deletePayment(id)); }},
                  m_body));
    if (parts == allParts) {
        // The stretch keeps the cards at the top of a tall page. It is added once per body and
        // stays last, since later changes replace cards where they stand.
        rows->addStretch(1);
        column->addWidget(m_body);
    }
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void registerStaffDetailPage()
{
    PageRegistry::instance().add(QStringLiteral("StaffDetailScreen"), [](const QVariantMap& args) {
        const QVariant attached = args.value(QStringLiteral("staff"));
        std::optional<StaffModel> staff;
        // canConvert() would also accept a value that merely converts to a member, so the exact
        // type is checked too. A missing "staff" argument leaves the copy empty, and the page then
        // depends on the store knowing the id.
        if (attached.canConvert<StaffModel>() && attached.metaType() == QMetaType::fromType<StaffModel>())
            staff = attached.value<StaffModel>();
        return new StaffDetailScreen(args.value(QStringLiteral("staffId")).toString(), staff);
    });
}

} // namespace tv

#include "moc_staff_detail_screen.cpp"
