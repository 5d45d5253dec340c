/*
 * Builds the shared pieces of a report screen and wires them to what makes it redraw.
 * frameReportScreen lays the page in the app's frame, draws it once and then keeps three triggers:
 * a currency change rewrites the figures, a scope reset follows the report anew, and a theme
 * change restyles and rewrites. The text helpers set size, weight and colour through a label's own
 * style sheet, and pickReportRange turns a confirmed pick into a range of whole days. Nothing here
 * keeps state between calls.
 */
#include "report_screen_kit.h"

#include "core/providers/provider_scope.h"
#include "core/utils/clock.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/business/state/business_notifier.h"
#include "features/recycle_bin/widgets/date_range_picker_dialog.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <memory>
#include <utility>

namespace tv {

namespace {

const QDate kReportFirstPickable(2020, 1, 1);

QString reportTextSheet(const std::optional<QColor>& colour, int pixelSize, int weight)
{
    QString sheet = QStringLiteral("font-size: %1px; font-weight: %2;").arg(pixelSize).arg(weight);
    // HexArgb keeps the transparency: white at alpha 205 is written as #cdffffff, where the plain
    // name would drop the alpha. With no colour given the sheet names none, and the label's colour
    // is left to whatever else styles it.
    if (colour)
        sheet += QStringLiteral(" color: %1;").arg(colour->name(QColor::HexArgb));
    return sheet;
}

} // namespace

QString reportBusinessName(ProviderScope& scope)
{
    const std::optional<Business> business = businessProvider(scope).state().activeBusiness();
    // Trimmed before the test, so a name of blanks alone counts as none.
    const QString name = business ? business->name.trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("My Business") : name;
}

QString reportDayText(const QDateTime& moment)
{
    return QLocale(QLocale::English).toString(moment.date(), QStringLiteral("dd MMM yyyy"));
}

QString reportRangeText(const ReportDateRange& range)
{
    return reportDayText(range.start) + QStringLiteral(" \u2014 ") + reportDayText(range.end);
}

ReportDateRange wholeDaysRange(QDate first, QDate last)
{
    // The days may come in either order: 15 March and 1 March still give 1 March 00:00 to 15 March
    // 23:59:59.999, and the same day twice gives that one day whole.
    if (last < first)
        std::swap(first, last);
    return {QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59, 59, 999))};
}

QCoro::Task<std::optional<ReportDateRange>> pickReportRange(QWidget* context, ReportDateRange current)
{
    const QDate today = Clock::instance().now().toLocalTime().date();
    const RecycleBinDays days{current.start.toLocalTime().date(), current.end.toLocalTime().date()};
    QPointer<AppDialog> dialog = new DateRangePickerDialog(days, kReportFirstPickable, today, context);
    dialog->setObjectName("reportRangePicker");
    auto* picker = static_cast<DateRangePickerDialog*>(dialog.data());
    // The picked days sit in storage that the slot and this coroutine both hold, so they can be
    // read after the wait without touching the dialog, which may be gone by then.
    auto picked = std::make_shared<std::optional<RecycleBinDays>>();
    QObject::connect(picker, &QDialog::accepted, picker, [picked, picker] { *picked = picker->range(); });
    QCoro::Task<bool> answer = openAndAwaitAccepted(dialog);
    const bool accepted = co_await std::move(answer);
    if (!accepted || !*picked)
        co_return std::nullopt;
    co_return wholeDaysRange((*picked)->first, (*picked)->last);
}

QWidget* reportScreenBar(const QString& title, const QString& subtitle, const char* objectName, QWidget* parent, QHBoxLayout** actions)
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = toolAppBar(objectName, parent, &row);
    auto* back = new QToolButton(bar);
    back->setObjectName("reportBarBack");
    back->setIcon(makeIcon(IconKind::back, Qt::white, 24, bar->layoutDirection()));
    back->setIconSize(QSize(24, 24));
    back->setMinimumSize(40, 40);
    back->setCursor(Qt::PointingHandCursor);
    back->setAccessibleName(QStringLiteral("Back"));
    QObject::connect(back, &QToolButton::clicked, bar, [] { goBackOrDashboard(); });
    row->addWidget(back);
    row->addSpacing(4);

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(0);
    QLabel* name = reportText(title, 17, 700, bar, "reportBarTitle");
    setReportTextColour(name, Qt::white, 17, 700);
    QLabel* under = reportText(subtitle, 12, 400, bar, "reportBarSubtitle");
    setReportTextColour(under, QColor(255, 255, 255, 205), 12, 400);
    titles->addStretch(1);
    titles->addWidget(name);
    titles->addWidget(under);
    titles->addStretch(1);
    // The titles take the spare width, so tools the caller adds through *actions end up at the far
    // side.
    row->addLayout(titles, 1);
    *actions = row;
    return bar;
}

QLabel* reportText(const QString& text, int pixelSize, int weight, QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // Fixed English in every language, as the reports these screens print: shown as written.
    label->setProperty("tvData", true);
    if (objectName)
        label->setObjectName(QLatin1String(objectName));
    label->setStyleSheet(reportTextSheet(std::nullopt, pixelSize, weight));
    return label;
}

void setReportTextColour(QLabel* label, const QColor& colour, int pixelSize, int weight)
{
    // Replaces the label's whole sheet, so size and weight have to be given again with the colour
    // or they would be lost.
    label->setStyleSheet(reportTextSheet(colour, pixelSize, weight));
}

void frameReportScreen(QWidget* screen, QWidget* page, ProviderScope& scope, ReportScreenDrawing drawing)
{
    auto* root = new QVBoxLayout(screen);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new DesktopLayoutScaffold(page, QStringLiteral("/reports"), translate(QStringLiteral("Reports")), screen));
    QObject::connect(&currencyProvider(scope), &Notifier::changed, screen, drawing.refresh);
    QObject::connect(&scope, &ProviderScope::wasReset, screen, drawing.follow);
    KitTheme::follow(screen, [restyle = drawing.restyle, refresh = drawing.refresh] {
        restyle();
        refresh();
    });
    // Colours first, then the figures: restyle must not count on a report being followed yet.
    drawing.restyle();
    drawing.follow();
}

} // namespace tv
