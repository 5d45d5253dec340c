/*
 * Shows one cashier's working window beside the store's sales before and after it, with a board
 * ranking the cashiers below. The constructor builds the widgets once; after that render() refills
 * them from the shared figures state whenever the figures or the currency change. A new cashier,
 * from the drop-down or from setCashiers(), is passed to the figures object, whose change signal
 * brings the result back to render(). Nothing is asked until the tab is first shown, and m_asked
 * records that. The PDF export takes its own copy of the same state.
 */
#include "cashier_compare_tab.h"

#include "cashier_compare_window_card.h"
#include "features/cashiers/reports/cashier_tracking_rows.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "cashier_compare_export.h"
#include "features/cashiers/reports/cashier_report_pages.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace tv {

namespace {

const QColor kCompareBlueGrey{0x64, 0x74, 0x8B};
const QColor kCompareSky{0x0E, 0xA5, 0xE9};
const QColor kCompareGreen{0x16, 0xA3, 0x4A};

QString compareCurrencySymbol()
{
    return currencyProvider().state().symbol();
}

// The C locale keeps month names and AM/PM in English whatever the app's language: 14:05 local
// time on 3 March gives "03 Mar 02:05 PM".
QString compareWindowMoment(const QDateTime& moment)
{
    return QLocale::c().toString(moment.toLocalTime(), QStringLiteral("dd MMM hh:mm AP"));
}

// The share of the top net a cashier's net is, as a bar 8 high with rounded ends.
class CompareShareBar : public QWidget {
public:
    // Clamping keeps the fill inside the track: a negative net draws no fill, and a share above 1
    // draws a full bar.
    CompareShareBar(double fraction, QWidget* parent) : QWidget(parent), m_fraction(std::clamp(fraction, 0.0, 1.0))
    {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeColors& c = KitTheme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor track = c.primary;
        track.setAlphaF(0.12);
        p.setBrush(track);
        p.drawRoundedRect(rect(), 4, 4);
        if (m_fraction <= 0)
            return;
        // A small share still gets 8 pixels, enough for two rounded ends of radius 4. On a bar 300
        // wide, 0.01 would give 3 and is raised to 8, while 0.5 gives 150.
        const int w = std::max(8, int(width() * m_fraction));
        // In a right-to-left layout the bar grows from the right edge: 150 filled of 300 starts at
        // x 150.
        const QRect filled = isRightToLeft() ? QRect(width() - w, 0, w, height()) : QRect(0, 0, w, height());
        p.setBrush(c.primary);
        p.drawRoundedRect(filled, 4, 4);
    }

private:
    double m_fraction;
};

QFrame* compareCard(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setAttribute(Qt::WA_StyledBackground);
    auto restyle = [frame] {
        const ThemeColors& c = KitTheme::colors();
        // The rule names this one frame because QLabel is a QFrame too; a plain QFrame selector
        // would put the border and background on the labels inside the card. The object name must
        // therefore be set before restyle() runs.
        frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                                 .arg(frame->objectName(), c.card.name(), c.fieldBorder.name()));
    };
    restyle();
    KitTheme::follow(frame, restyle);
    return frame;
}

} // namespace

// The figures object is kept by reference, so it must outlive the tab. The widgets made here stay
// for the tab's life; only the rows of the board are rebuilt later.
CashierCompareTab::CashierCompareTab(CashierSalesFigures& figures, QWidget* parent) : QWidget(parent), m_figures(figures)
{
    setObjectName("cashierCompareTab");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("cashierCompareScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    body->setObjectName("cashierCompareBody");
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    QFrame* top = compareCard("cashierCompareTop", body);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(14, 14, 14, 14);
    topColumn->setSpacing(10);
    auto* pick = new QWidget(top);
    auto* pickRow = new FlowLayout(pick, 10, 8);
    pickRow->setContentsMargins(0, 0, 0, 0);
    QLabel* pickLabel = textLabel(translate(QStringLiteral("Compare Cashier:")), "bodyLarge", pick);
    pickLabel->setMinimumHeight(40);
    pickRow->addWidget(pickLabel);
    m_cashierBox = new QComboBox(pick);
    m_cashierBox->setObjectName("cashierCompareCashier");
    m_cashierBox->setAccessibleName(pickLabel->text());
    m_cashierBox->setMinimumHeight(40);
    // Long cashier names widen the box only so far; the list shows them whole.
    m_cashierBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cashierBox->setMaximumWidth(320);
    m_cashierBox->setPlaceholderText(translate(QStringLiteral("Select Cashier")));
    pickRow->addWidget(m_cashierBox);
    m_pdf = new KitButton(translate(QStringLiteral("Export Compare PDF")), ButtonKind::outlined, IconKind::pdf, pick);
    m_pdf->setObjectName("cashierComparePdf");
    pickRow->addWidget(m_pdf);
    topColumn->addWidget(pick);
    m_activity = textLabel(QString(), "bodyMedium", top);
    m_activity->setObjectName("cashierCompareActivity");
    m_activity->setWordWrap(true);
    topColumn->addWidget(m_activity);
    auto* windows = new QWidget(top);
    auto* windowFlow = new FlowLayout(windows, 12, 12);
    windowFlow->setContentsMargins(0, 0, 0, 0);
    m_before = new CashierCompareWindowCard("cashierCompareBefore", kCompareBlueGrey, false, windows);
    m_work = new CashierCompareWindowCard("cashierCompareWork", KitTheme::colors().primary, true, windows);
    m_after = new CashierCompareWindowCard("cashierCompareAfter", kCompareSky, false, windows);
    for (QWidget* w : {static_cast<QWidget*>(m_before), static_cast<QWidget*>(m_work), static_cast<QWidget*>(m_after)})
        windowFlow->addWidget(w);
    topColumn->addWidget(windows);
    column->addWidget(top);

    QFrame* board = compareCard("cashierCompareBoard", body);
    auto* boardColumn = new QVBoxLayout(board);
    boardColumn->setContentsMargins(14, 14, 14, 14);
    boardColumn->setSpacing(10);
    m_boardTitle = textLabel(QString(), "titleSmall", board);
    m_boardTitle->setObjectName("cashierCompareBoardTitle");
    m_boardTitle->setWordWrap(true);
    boardColumn->addWidget(m_boardTitle);
    m_boardRows = new QWidget(board);
    m_boardRows->setObjectName("cashierCompareBoardRows");
    m_boardLayout = new QVBoxLayout(m_boardRows);
    m_boardLayout->setContentsMargins(0, 0, 0, 0);
    m_boardLayout->setSpacing(10);
    boardColumn->addWidget(m_boardRows);
    column->addWidget(board);
    column->addStretch(1);

    // The activated signal comes from the user's choice, not from setCurrentIndex(), so refilling
    // the box does not ask for figures. The index counts into m_names, which has the same order as
    // the box.
    connect(m_cashierBox, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_names.size())
            return;
        // Stored before the signal goes out, so a setCashiers() call made in answer with the same
        // name does not count as a new cashier and ask twice.
        m_compare = m_names[index];
        emit compareCashierChosen(m_compare);
        askFigures();
    });
    connect(m_pdf, &QPushButton::clicked, this, &CashierCompareTab::exportPdf);
    connect(&m_figures, &CashierSalesFigures::changed, this, &CashierCompareTab::render);
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, &CashierCompareTab::render);
    // The first render runs before anything was asked, so it shows the loading text with the
    // window cards hidden.
    render();
}

void CashierCompareTab::setCashiers(QStringList names, QString compareCashier)
{
    // Must be worked out before m_compare is overwritten below.
    const bool newCashier = compareCashier != m_compare;
    m_names = std::move(names);
    m_compare = std::move(compareCashier);
    // Clearing and filling the box moves its current index; blocked signals keep these steps from
    // being reported as changes.
    m_cashierBox->blockSignals(true);
    m_cashierBox->clear();
    m_cashierBox->addItems(m_names);
    // Exactly that name, else the list's first; an empty list shows the hint.
    const int exact = int(m_names.indexOf(m_compare));
    m_cashierBox->setCurrentIndex(exact >= 0 ? exact : m_names.isEmpty() ? -1 : 0);
    m_cashierBox->blockSignals(false);
    // Before the first showing a new name is only stored, and showEvent() asks with it later. With
    // the same cashier a redraw is enough.
    if (newCashier && m_asked)
        askFigures();
    else
        render();
}

void CashierCompareTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing asks; later ones keep what is on screen, which the change signal has
    // kept up to date.
    if (!m_asked)
        askFigures();
}

void CashierCompareTab::askFigures()
{
    // Set before the call because render() reads it: if the figures signal a change at once, that
    // result is already drawn as asked for.
    m_asked = true;
    m_figures.setCompareCashier(m_compare);
}

void CashierCompareTab::render()
{
    const CashierFiguresState& s = m_figures.state();
    const QString symbol = compareCurrencySymbol();
    const QString range = cashierRangeTitle(s.period);
    // All four conditions are needed: the comparison is dereferenced in the other branch, and one
    // left in the state during loading or after a failure must not be shown or exported.
    const bool ready = m_asked && !s.loading && !s.failed && s.comparison;
    m_pdf->setEnabled(ready);
    if (!ready) {
        // A failure is reported only once this tab has asked; until then the text stays at
        // loading.
        m_activity->setText(s.failed && m_asked ? translate(QStringLiteral("The bills of this period could not be read."))
                                                : translate(QStringLiteral("Loading...")));
        // Hidden so that the figures of an earlier comparison do not stand under a loading or
        // failure text.
        for (CashierCompareWindowCard* c : {m_before, m_work, m_after})
            c->setVisible(false);
    } else {
        const CashierBeforeAfterComparison& c = *s.comparison;
        // A window lacking either end means the cashier has no bills in the period. The three
        // cards are still filled and shown in that case.
        if (!c.windowStart || !c.windowEnd)
            m_activity->setText(translate(QStringLiteral("No bills recorded by %1 in %2.")).arg(m_compare, range));
        else
            m_activity->setText(translate(QStringLiteral("Cashier Activity Window (%1): %2  ->  %3"))
                                    .arg(range, compareWindowMoment(*c.windowStart), compareWindowMoment(*c.windowEnd)));
        m_before->setMetrics(c.before, translate(QStringLiteral("Store before %1 started")).arg(c.cashierName), symbol);
        m_work->setMetrics(c.cashierWork,
                           translate(QStringLiteral("Delta vs Before: %1  |  Avg: %2"))
                               .arg(cashierSignedAmount(symbol, c.deltaNetSales), cashierSignedAmount(symbol, c.deltaAvgBill)),
                           symbol);
        m_after->setMetrics(c.after, translate(QStringLiteral("Store after %1 ended")).arg(c.cashierName), symbol);
        for (CashierCompareWindowCard* w : {m_before, m_work, m_after})
            w->setVisible(true);
    }
    m_boardTitle->setText(translate(QStringLiteral("All Cashiers Side-by-Side Comparison (%1)")).arg(range));
    // The board depends on the summaries alone, so it is drawn even while the comparison is
    // loading or has failed.
    renderBoard();
}

void CashierCompareTab::renderBoard()
{
    const CashierFiguresState& s = m_figures.state();
    const QString symbol = compareCurrencySymbol();
    // Other tabs' changes publish the same summaries again: the rows stay as they are.
    const BoardKey key{s.summaries.constData(), s.summaries.size(), symbol, cashierRangeTitle(s.period)};
    if (key == m_boardKey)
        return;
    m_boardKey = key;
    // takeAt() hands the item over, and deleting a layout item does not delete its widget, so both
    // are deleted here.
    while (QLayoutItem* item = m_boardLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (s.summaries.isEmpty()) {
        QLabel* none = textLabel(translate(QStringLiteral("No sales data in %1 to compare.")).arg(cashierRangeTitle(s.period)), "bodyMedium",
                                 m_boardRows);
        none->setObjectName("cashierCompareBoardEmpty");
        none->setWordWrap(true);
        m_boardLayout->addWidget(none);
        return;
    }
    // Bars are measured against the first summary, so the list is expected to start with the
    // highest net; a larger one further down would be cut off at full width. With 5000 on top, a
    // net of 1250 fills a quarter. A top of zero or less is replaced by 1.0, which avoids dividing
    // by zero and leaves nets of zero or less without a fill.
    const Money top = s.summaries.first().netSales;
    const double topValue = top.isPositive() ? top.toDouble() : 1.0;
    for (const CashierSalesSummary& summary : s.summaries) {
        auto* row = new QWidget(m_boardRows);
        row->setObjectName("cashierCompareBoardRow");
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(4);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        // One arg call: a "%3" inside a cashier's name is no place holder.
        QLabel* name = textLabel(translate(QStringLiteral("%1 (%2 bills • %3 products)"))
                                     .arg(cashierNameBeforeFigures(summary.cashierName, isRightToLeft()), QString::number(summary.billCount),
                                          QString::number(summary.products.size())),
                                 "bodyMedium", row);
        name->setObjectName("cashierCompareBoardName");
        name->setWordWrap(true);
        line->addWidget(name, 1);
        // A cashier without bills gets an average of zero instead of a division by zero; 900 over
        // 4 bills gives 225.
        const Money average = summary.billCount < 1 ? Money() : summary.netSales.dividedBy(summary.billCount);
        QLabel* amount = textLabel(translate(QStringLiteral("%1  (Avg %2)"))
                                       .arg(cashierWholeAmount(symbol, summary.netSales), cashierWholeAmount(symbol, average)),
                                   "bodyMedium", row);
        amount->setObjectName("cashierCompareBoardAmount");
        amount->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(kCompareGreen.name()));
        line->addWidget(amount, 0, Qt::AlignTop);
        rowColumn->addLayout(line);
        rowColumn->addWidget(new CompareShareBar(summary.netSales.toDouble() / topValue, row));
        m_boardLayout->addWidget(row);
    }
}

void CashierCompareTab::exportPdf()
{
    const CashierFiguresState& s = m_figures.state();
    // The button is enabled only with a ready comparison, but the dereference below relies on this
    // check.
    if (!s.comparison)
        return;
    // The input holds its own copies, so figures that change while the PDF is being laid out do
    // not reach it.
    CashierComparePdfInput in;
    in.businessName = cashierReportBusinessName();
    in.currencySymbol = compareCurrencySymbol();
    in.rangeTitle = cashierRangeTitle(s.period);
    in.generatedAt = Clock::instance().now();
    in.locale = shownLocale();
    in.comparison = *s.comparison;
    in.summaries = s.summaries;
    startDetached(exportCashierComparePdf(this, std::move(in)));
}

} // namespace tv

#include "moc_cashier_compare_tab.cpp"
