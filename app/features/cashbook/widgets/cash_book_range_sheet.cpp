/*
 * Lets the user choose a date range by preset, by month of a shown year, or by picking either end
 * in a calendar dialog. All three ways change the same m_draft and then call refresh(), which
 * writes the draft back into every control that depends on it. The free function at the end opens
 * the sheet, waits for it to finish and returns the chosen range, or nullopt when it was not
 * applied.
 */
#include "cash_book_range_sheet.h"

#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/cashbook/widgets/cash_book_sheet_parts.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QCoro/QCoroSignal>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Goes in step with kPresetTexts and the chips in m_presets: index 2 is "Today" in each. The loops
// over presets count to 4, so a new preset needs both arrays and both loops changed.
constexpr CashRangePreset kPresetOrder[] = {CashRangePreset::thisMonth, CashRangePreset::lastMonth, CashRangePreset::today,
                                            CashRangePreset::last30Days};
const char* const kPresetTexts[] = {"This Month", "Last Month", "Today", "Last 30 Days"};
const char* const kMonthTexts[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QToolButton* stepper(IconKind icon, const char* objectName, const QString& tip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setIcon(makeIcon(icon, KitTheme::colors().primary, 22));
    b->setIconSize(QSize(22, 22));
    b->setMinimumSize(36, 36);
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}

// Makes a two-line button text, the translated label above the date; the time of day in the moment
// is not shown.
QString boxText(const QString& label, const QDateTime& moment)
{
    return translate(label) + u'\n' + shownDate(localeProvider().state(), moment.date(), QStringLiteral("dd MMM yyyy"));
}

} // namespace

// The draft gets the current moment as an argument instead of reading the clock itself, so the
// sheet works from one fixed "now" for as long as it is open.
CashBookRangeSheet::CashBookRangeSheet(const QDateTime& now, const CashBookRange& current, QWidget* parent)
    : BottomSheet(parent), m_draft(now, current.start, current.end)
{
    setObjectName("cashBookRangeSheet");
    auto* body = new QWidget;
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* mark = new QLabel(body);
    mark->setPixmap(makeIcon(IconKind::calendar, KitTheme::colors().primary, 22).pixmap(22, 22));
    header->addWidget(mark);
    QLabel* title = textLabel(translate(QStringLiteral("Select Month / Date Range")), "title", body);
    title->setObjectName("cashRangeTitle");
    title->setWordWrap(true);
    header->addWidget(title, 1);
    header->addWidget(cashSheetCloseButton("cashRangeClose", this));
    content->addLayout(header);
    content->addWidget(cashSheetDivider(body));

    content->addWidget(cashSheetHeading(translate(QStringLiteral("Quick Presets")), body));
    auto* chipsBox = new QWidget(body);
    auto* chips = new FlowLayout(chipsBox);
    chips->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        KitButton* chip = chipButton(translate(QString::fromLatin1(kPresetTexts[i])), chipsBox);
        chip->setObjectName(QStringLiteral("cashRangePreset%1").arg(i));
        chips->addWidget(chip);
        m_presets.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            m_draft.choose(kPresetOrder[i]);
            refresh();
        });
    }
    content->addWidget(chipsBox);

    auto* yearRow = new QHBoxLayout;
    // This heading, the year label and the two date boxes start empty; refresh() fills them at the
    // end of the constructor.
    m_yearTitle = cashSheetHeading(QString(), body);
    m_yearTitle->setObjectName("cashRangeYearTitle");
    yearRow->addWidget(m_yearTitle, 1);
    m_yearBack = stepper(IconKind::chevronLeft, "cashRangeYearBack", translate(QStringLiteral("Previous year")), body);
    yearRow->addWidget(m_yearBack);
    m_year = textLabel(QString(), "bodyLarge", body, Qt::AlignCenter);
    m_year->setObjectName("cashRangeYear");
    m_year->setMinimumWidth(48);
    yearRow->addWidget(m_year);
    m_yearForward = stepper(IconKind::chevronRight, "cashRangeYearForward", translate(QStringLiteral("Next year")), body);
    yearRow->addWidget(m_yearForward);
    content->addLayout(yearRow);
    connect(m_yearBack, &QToolButton::clicked, this, [this] {
        m_draft.yearBack();
        refresh();
    });
    connect(m_yearForward, &QToolButton::clicked, this, [this] {
        m_draft.yearForward();
        refresh();
    });

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    for (int m = 1; m <= 12; ++m) {
        auto* cell = new KitButton(translate(QString::fromLatin1(kMonthTexts[m - 1])), ButtonKind::outlined, body);
        cell->setObjectName(QStringLiteral("cashRangeMonth%1").arg(m));
        cell->setMinimumHeight(40);
        // Twelve months fill three rows of four. June, m = 6, lands in row 5 / 4 = 1 and column 5
        // % 4 = 1, both counted from zero.
        grid->addWidget(cell, (m - 1) / 4, (m - 1) % 4);
        m_months.append(cell);
        connect(cell, &QPushButton::clicked, this, [this, m] {
            // The year is read from the draft at the click, not captured when the cell is built,
            // so a cell follows the year steppers.
            m_draft.selectMonth(m_draft.shownYear(), m);
            refresh();
        });
    }
    content->addLayout(grid);

    content->addWidget(cashSheetHeading(translate(QStringLiteral("Custom Date Range")), body));
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(10);
    m_from = new KitButton(QString(), ButtonKind::outlined, body);
    m_from->setObjectName("cashRangeFrom");
    m_from->setMinimumHeight(56);
    m_to = new KitButton(QString(), ButtonKind::outlined, body);
    m_to->setObjectName("cashRangeTo");
    m_to->setMinimumHeight(56);
    boxes->addWidget(m_from, 1);
    boxes->addWidget(m_to, 1);
    content->addLayout(boxes);
    connect(m_from, &QPushButton::clicked, this, [this] { pick(true); });
    connect(m_to, &QPushButton::clicked, this, [this] { pick(false); });

    m_apply = new KitButton(translate(QStringLiteral("Apply")), ButtonKind::filled, body);
    m_apply->setObjectName("cashRangeApply");
    content->addWidget(m_apply);
    content->addSpacing(20);
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);

    // The body was created without a parent and joins the sheet only here, once its content is
    // complete.
    addScrollingBody(body, QStringLiteral("cashRangeScroll"));
    refresh();
}

void CashBookRangeSheet::refresh()
{
    // At most one chip is marked. If the draft reports several presets as highlighted, the last in
    // kPresetOrder wins; if none, -1 is passed on.
    int highlighted = -1;
    for (int i = 0; i < 4; ++i)
        if (m_draft.highlighted(kPresetOrder[i]))
            highlighted = i;
    markChosenChip(m_presets, highlighted);
    const int year = m_draft.shownYear();
    m_yearTitle->setText(translate(QStringLiteral("Select Month (")) + QString::number(year) + u')');
    m_year->setText(QString::number(year));
    // Only the forward step has a limit here; the back button stays enabled whatever the year.
    m_yearForward->setEnabled(m_draft.canYearForward());
    for (int m = 1; m <= 12; ++m) {
        // m_months counts from 0 and the draft's months from 1, hence the shift.
        KitButton* cell = m_months[m - 1];
        cell->setEnabled(m_draft.monthEnabled(m));
        const ButtonKind kind = m_draft.monthSelected(m) ? ButtonKind::filled : ButtonKind::outlined;
        // The kind is set only when it differs, so a refresh leaves unchanged cells alone.
        if (cell->kind() != kind)
            cell->setKind(kind);
    }
    m_from->setText(boxText(QStringLiteral("From"), m_draft.start()));
    m_to->setText(boxText(QStringLiteral("To"), m_draft.end()));
}

// Opens a calendar for one end of the range, the start when from is true, and returns without
// waiting for the answer. The detached coroutine below changes the draft once a day has been
// picked.
void CashBookRangeSheet::pick(bool from)
{
    const QDate initial = m_draft.pickerInitial(from ? m_draft.start() : m_draft.end());
    QPointer<AppDialog> dialog = new AppDialog(translate(QStringLiteral("Select date")), window());
    dialog->setObjectName("cashRangeDatePicker");
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("CANCEL")));
    KitButton* ok = dialog->addAction(translate(QStringLiteral("OK")), ButtonKind::filled);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // The lambda captures nothing and takes its values as parameters on purpose. Parameters are
    // copied into the coroutine's frame, while captures live in the lambda object, which is gone
    // after this statement although the coroutine is still waiting.
    startDetached([](QPointer<CashBookRangeSheet> self, QPointer<AppDialog> dialog, QDate initial, bool from) -> QCoro::Task<> {
        // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
        QCoro::Task<std::optional<QDate>> picking =
            pickDayIn(dialog, QStringLiteral("cashRangeCalendar"), initial, CashRangeDraft::firstPickable(), self->m_draft.lastPickable());
        const std::optional<QDate> day = co_await std::move(picking);
        // The sheet may have been destroyed during the wait, which clears the QPointer, and a
        // picker that gives no day changes nothing. Both must be checked before the draft is
        // touched.
        if (!self || !day)
            co_return;
        if (from)
            self->m_draft.pickFrom(*day);
        else
            self->m_draft.pickTo(*day);
        self->refresh();
    }(QPointer<CashBookRangeSheet>(this), dialog, initial, from));
}

// Without a host no sheet is shown. The caller gets nullopt for that, for a sheet that was
// dismissed and for one destroyed while open, so a value always means that Apply was pressed.
QCoro::Task<std::optional<CashBookRange>> showCashReportDateRangePicker(QWidget* host, CashBookRange current)
{
    if (!host)
        co_return std::nullopt;
    // The clock's moment is turned into local time first, so the draft's idea of the present day
    // is the user's own.
    QPointer<CashBookRangeSheet> sheet = new CashBookRangeSheet(Clock::instance().now().toLocalTime(), current, host->window());
    // Starts as Rejected, so the range counts as applied only when finished reports Accepted. The
    // slot and this coroutine share the number, so it lives as long as either needs it.
    auto answer = std::make_shared<int>(QDialog::Rejected);
    // Connected before the wait on the same signal is set up, so the result is stored by the time
    // the coroutine goes on.
    QObject::connect(sheet, &QDialog::finished, sheet, [answer](int result) { *answer = result; });
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    // open() shows the sheet and returns at once, unlike exec(); the co_await below does the
    // waiting without a nested event loop.
    sheet->open();
    co_await std::move(closed);
    // The sheet can be destroyed along with its parent window during the wait, so the pointer is
    // tested before it is used again.
    if (!sheet)
        co_return std::nullopt;
    // The range is copied out before the sheet is given up to deleteLater(), and from here on only
    // the copy is used.
    const CashBookRange chosen = sheet->chosen();
    sheet->deleteLater();
    if (*answer != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}

} // namespace tv

#include "moc_cash_book_range_sheet.cpp"
