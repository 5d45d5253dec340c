#pragma once
// What the profit and loss and the tax report screens share: their frame, their bar, the report
// of their range they follow, the business name their titles and files carry, the range's text and
// how a range is picked. Their texts are English as the reports themselves are.
#include "features/reports/models/report_date_range.h"
#include "features/reports/state/report_query_notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <utility>

class QHBoxLayout;
class QLabel;

namespace tv {

class ProviderScope;

// What a figure not read yet shows: never a zero.
inline const QString kReportPendingText = QStringLiteral("\u2026");

// The active business's name, "My Business" without one or when it has no name.
QString reportBusinessName(ProviderScope& scope);

// "15 Mar 2026", in English whatever the app's language.
QString reportDayText(const QDateTime& moment);
// "01 Mar 2026 — 15 Mar 2026".
QString reportRangeText(const ReportDateRange& range);

// Picked days as a range: 00:00 of the first to 23:59:59.999 of the last, so the last day counts
// whole and the range shown and the figures read agree.
ReportDateRange wholeDaysRange(QDate first, QDate last);

// Opens the date-range picker over the context, on the range's days, offering 1 January 2020 up
// to today; answers the picked days as whole days, nothing when it was turned down.
QCoro::Task<std::optional<ReportDateRange>> pickReportRange(QWidget* context, ReportDateRange current);

// The bar of a report screen: the back arrow (the page before, else the dashboard), the title
// over its subtitle; *actions takes the bar's tools, left to right after the title.
QWidget* reportScreenBar(const QString& title, const QString& subtitle, const char* objectName, QWidget* parent, QHBoxLayout** actions);

// A label of its own size, weight and colour, whatever the theme's text looks say; its text is
// shown as written in every language.
QLabel* reportText(const QString& text, int pixelSize, int weight, QWidget* parent, const char* objectName = nullptr);
void setReportTextColour(QLabel* label, const QColor& colour, int pixelSize, int weight);

// What a report screen draws, for its frame to call again as what it is drawn with changes.
struct ReportScreenDrawing {
    // The theme's colours.
    std::function<void()> restyle;
    // The figures, written in the chosen currency.
    std::function<void()> refresh;
    // The report of the range followed anew, and shown.
    std::function<void()> follow;
};

// Sets the screen's page in the app's frame, which names and keeps chosen "Reports" (each report
// is one of the hub's), draws it and draws it again when the theme or the currency changes. A
// business switch disposes the reports: the screen follows the new business's report of its range.
void frameReportScreen(QWidget* screen, QWidget* page, ProviderScope& scope, ReportScreenDrawing drawing);

// The report of a screen's range, followed: every answer calls `changed`; a new range follows its
// own report. Lives in its screen.
template <typename T>
class ReportRangeWatch {
public:
    using Family = ReportQueryNotifier<T>& (*)(ProviderScope&, const ReportDateRange&);

    ReportRangeWatch(QWidget* screen, ProviderScope& scope, Family family, ReportDateRange range, std::function<void()> changed)
        : m_screen(screen), m_scope(scope), m_family(family), m_range(std::move(range)), m_changed(std::move(changed))
    {
    }

    const ReportDateRange& range() const { return m_range; }
    // Loading, with nothing held, until a report is followed.
    QueryState<T> state() const { return m_notifier ? m_notifier->state() : QueryState<T>{}; }

    // Follows the report of the range (again after the scope was reset) and shows it.
    void follow()
    {
        if (m_notifier)
            QObject::disconnect(m_notifier, nullptr, m_screen, nullptr);
        m_notifier = &m_family(m_scope, m_range);
        QObject::connect(m_notifier, &Notifier::changed, m_screen, m_changed);
        m_changed();
    }

    // The picker over the screen: a confirmed pick replaces the range and its report; a cancel
    // changes nothing.
    QCoro::Task<> pick()
    {
        QPointer<QWidget> screen(m_screen);
        QCoro::Task<std::optional<ReportDateRange>> picking = pickReportRange(m_screen, m_range);
        const std::optional<ReportDateRange> picked = co_await std::move(picking);
        // The watch goes with its screen.
        if (!screen || !picked)
            co_return;
        m_range = *picked;
        follow();
    }

private:
    QWidget* m_screen;
    ProviderScope& m_scope;
    Family m_family;
    ReportDateRange m_range;
    std::function<void()> m_changed;
    QPointer<ReportQueryNotifier<T>> m_notifier;
};

} // namespace tv
