/*
 * Shows a salary slip whose figures arrive ready-made in the page arguments, with buttons that
 * share or print it as a PDF. The constructor unpacks the arguments once into m_content, lays out
 * the bar and the buttons, then calls rebuild() for the slip itself. A change of business runs
 * rebuild() again, which replaces the business name in m_content and swaps the body. deliver()
 * works from a copy of m_content, so it picks up the name that the latest rebuild() stored.
 */
#include "salary_slip_preview_screen.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/report_delivery.h"
#include "core/widgets/scroll_column.h"
#include "features/business/state/business_notifier.h"
#include "features/staff/widgets/salary_slip_sheet.h"
#include "l10n/translate.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// An absent key or text that isn't a number reads as 0.0, and a double that fromDouble() turns
// down becomes a default Money, so a bad argument never stops the page from opening.
Money amountOf(const QVariantMap& args, const char* key)
{
    return Money::fromDouble(args.value(QLatin1String(key)).toDouble()).value_or(Money{});
}

} // namespace

SalarySlipPreviewScreen::SalarySlipPreviewScreen(const QVariantMap& args, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("salarySlipPreviewScreen"));
    setProperty("tvRole", "page");
    // A plain QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#salarySlipPreviewScreen { background: #0F172A; }"));

    m_content.staff = args.value(QStringLiteral("staff")).value<StaffModel>();
    const QVariant month = args.value(QStringLiteral("month"));
    // Takes a QDate as it is and anything else through QDateTime, so 2025-03-01 10:00 becomes
    // 2025-03-01; a missing month gives an invalid date.
    m_content.month = month.typeId() == QMetaType::QDate ? month.toDate() : month.toDateTime().date();
    m_content.present = args.value(QStringLiteral("present")).toInt();
    m_content.absent = args.value(QStringLiteral("absent")).toInt();
    // The half-day count travels under the key "paid", so the caller's map must use that name.
    m_content.halfDays = args.value(QStringLiteral("paid")).toInt();
    m_content.unmarked = args.value(QStringLiteral("unmarked")).toInt();
    m_content.currentSalary = amountOf(args, "currentSalary");
    m_content.paymentMade = amountOf(args, "paymentMade");
    m_content.previousBalance = amountOf(args, "previousBalance");
    m_content.bonus = amountOf(args, "bonus");
    m_content.deductions = amountOf(args, "deductions");

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* bar = new AppBar(translate(QStringLiteral("Salary Slip Preview")), this);
    bar->setObjectName(QStringLiteral("salarySlipPreviewAppBar"));
    connect(bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    m_column->addWidget(bar);

    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("salarySlipPreviewActions"));
    actions->setStyleSheet(QStringLiteral("QWidget#salarySlipPreviewActions { background: #1E293B; }"));
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    auto* share = new KitButton(translate(QStringLiteral("SHARE")), ButtonKind::outlined, IconKind::share, actions);
    share->setObjectName(QStringLiteral("salarySlipShare"));
    auto* print = new KitButton(translate(QStringLiteral("PRINT")), ButtonKind::filled, IconKind::printer, actions);
    print->setObjectName(QStringLiteral("salarySlipPrint"));
    for (KitButton* b : {share, print}) {
        b->setMinimumHeight(46);
        row->addWidget(b, 1);
    }
    connect(share, &QPushButton::clicked, this, [this] { startDetached(deliver(true)); });
    connect(print, &QPushButton::clicked, this, [this] { startDetached(deliver(false)); });
    // The bar is item 0 and the actions item 1 until rebuild() inserts the body at 1 and pushes
    // the actions to 2; another widget above them would shift that index.
    m_column->addWidget(actions);

    // The heading follows a change of the active business.
    connect(&businessProvider(), &Notifier::changed, this, &SalarySlipPreviewScreen::rebuild);
    // The signal reports only later changes, so the first body is built here, once the column
    // holds its other items.
    rebuild();
}

void SalarySlipPreviewScreen::rebuild()
{
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    const QString name = business ? business->name.trimmed() : QString();
    // A name of spaces only is trimmed to empty and gets the fallback, just as having no active
    // business does.
    m_content.businessName = name.isEmpty() ? QStringLiteral("Talvoro Business") : name;
    if (m_body) {
        m_column->removeWidget(m_body);
        // Out of the page at once (a click inside it may still be running): only the new body is found.
        m_body->hide();
        m_body->setParent(nullptr);
        // With its parent gone the old body has no owner, so this call is what frees it.
        m_body->deleteLater();
    }
    auto* sheet = new SalarySlipSheet(m_content, business ? business->phone.value_or(QString()) : QString(),
                                      business ? business->address : QString());
    m_body = scrollColumn(sheet, {.maxWidth = 620, .margins = {16, 16, 16, 24}});
    m_body->setObjectName(QStringLiteral("salarySlipPreviewScroll"));
    // The child selectors reach the viewport and the widget inside it, and go no deeper, so the
    // sheet keeps its own background.
    m_body->setStyleSheet(QStringLiteral("QScrollArea#salarySlipPreviewScroll, QScrollArea#salarySlipPreviewScroll > QWidget > QWidget { background: #0F172A; }"));
    // Above the bottom bar.
    m_column->insertWidget(1, m_body, 1);
}

// The flag changes only the title. The PDF builder gets the content alone, without the phone and
// address that rebuild() hands to the sheet.
QCoro::Task<> SalarySlipPreviewScreen::deliver(bool share)
{
    // Copied before the await, so a business change while the options are open alters neither the
    // document nor its file name.
    SalarySlipDocContent content = m_content;
    const QString title = translate(share ? QStringLiteral("Share Salary Slip") : QStringLiteral("Print Salary Slip"));
    // Not a coroutine itself: the builder takes its own copy of the content.
    ReportBuildOperation build = [content] { return buildSalarySlipPdfDoc(content); };
    QCoro::Task<> showing = showReportActionOptionsSheet(this, std::move(build), salarySlipFileName(content.staff, content.month), title);
    co_await std::move(showing);
}

void registerSalarySlipPreviewPage()
{
    // The page is created without a parent, so whoever requests it from the registry has to take
    // ownership.
    PageRegistry::instance().add(QStringLiteral("SalarySlipPreviewScreen"),
                                 [](const QVariantMap& args) { return new SalarySlipPreviewScreen(args); });
}

} // namespace tv

#include "moc_salary_slip_preview_screen.cpp"
