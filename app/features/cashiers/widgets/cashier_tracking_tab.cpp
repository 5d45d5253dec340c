/*
 * Holds the tracking tab's search box, cashier filter and PDF button above a stack that shows
 * either a message or the list of days. Filter changes go through askFigures to the shared
 * CashierSalesFigures, whose changed signal leads back to render; the tab does no filtering
 * itself. Nothing is asked until the tab is first shown, which m_asked records. The PDF is made
 * from the same state the list shows.
 */
#include "cashier_tracking_tab.h"

#include "cashier_bill_preview.h"
#include "cashier_tracking_list.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/cashiers/reports/cashier_report_pages.h"
#include "cashier_tracking_export.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "features/customers/state/customer_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

constexpr int kTrackingSearchWidth = 260;

QString trackingCurrencySymbol()
{
    return currencyProvider().state().symbol();
}

} // namespace

CashierTrackingTab::CashierTrackingTab(CashierSalesFigures& figures, QWidget* parent) : QWidget(parent), m_figures(figures)
{
    setObjectName("cashierTrackingTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    auto* bar = new QWidget(this);
    bar->setObjectName("cashierTrackingBar");
    auto* flow = new FlowLayout(bar, 10, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(bar);
    m_search->setObjectName("cashierTrackingSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search cashier, bill #, product...")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    m_search->setFixedWidth(kTrackingSearchWidth);
    m_search->addAction(makeIcon(IconKind::search, KitTheme::colors().bodyMedium, 20), QLineEdit::LeadingPosition);
    flow->addWidget(m_search);

    m_cashierBox = new QComboBox(bar);
    m_cashierBox->setObjectName("cashierTrackingCashier");
    m_cashierBox->setAccessibleName(translate(QStringLiteral("Cashier")));
    m_cashierBox->setMinimumHeight(40);
    // Long cashier names widen the box only so far; the list shows them whole.
    m_cashierBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cashierBox->setMaximumWidth(320);
    m_cashierBox->addItem(translate(QStringLiteral("All Cashiers (Audit Trail)")));
    flow->addWidget(m_cashierBox);

    m_pdf = new KitButton(translate(QStringLiteral("Whole Tracking PDF")), ButtonKind::outlined, IconKind::pdf, bar);
    m_pdf->setObjectName("cashierTrackingPdf");
    // render enables the button once there are days to export.
    m_pdf->setEnabled(false);
    flow->addWidget(m_pdf);
    column->addWidget(bar);

    m_pages = new QStackedWidget(this);
    m_message = textLabel(QString(), "bodyMedium", m_pages, Qt::AlignCenter);
    m_message->setObjectName("cashierTrackingMessage");
    m_message->setWordWrap(true);
    m_pages->addWidget(m_message);
    m_list = new CashierTrackingList(m_pages);
    m_pages->addWidget(m_list);
    column->addWidget(m_pages, 1);

    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(kSearchDelayMs);
    connect(&m_searchDelay, &QTimer::timeout, this, &CashierTrackingTab::askFigures);
    // Each keystroke restarts the single-shot timer, so a query goes out only after typing has
    // paused for kSearchDelayMs.
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_searchDelay.start(); });
    // activated comes only from the user's own choice, not from setCurrentIndex. Index 0 is the
    // entry for all cashiers and becomes an empty filter.
    connect(m_cashierBox, &QComboBox::activated, this, [this](int index) {
        m_cashier = index <= 0 ? std::nullopt : std::optional<QString>(m_cashierBox->itemText(index));
        askFigures();
    });
    connect(m_pdf, &QPushButton::clicked, this, &CashierTrackingTab::exportPdf);
    connect(m_list, &CashierTrackingList::billActivated, this, [this](const CashierBillRef& bill) { openCashierBillPreview(this, *bill); });
    connect(&m_figures, &CashierSalesFigures::changed, this, &CashierTrackingTab::render);
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, &CashierTrackingTab::render);
    // Nothing has been asked yet, so this first call puts up the loading message.
    render();
}

void CashierTrackingTab::setCashierNames(QStringList names)
{
    // An unchanged list returns early, so the box is not refilled while someone may be using it.
    if (names == m_names)
        return;
    m_names = std::move(names);
    m_cashierBox->blockSignals(true);
    // Entry 0, all cashiers, stays; only the names after it are replaced.
    while (m_cashierBox->count() > 1)
        m_cashierBox->removeItem(1);
    m_cashierBox->addItems(m_names);
    // A cashier no longer listed (another period, removed) leaves the filter on all cashiers.
    const int chosen = m_cashier ? int(m_names.indexOf(*m_cashier)) : -1;
    // The box is one ahead of the names because of its first entry: a name at index 2 is entry 3,
    // and -1 for a missing name becomes 0, all cashiers.
    m_cashierBox->setCurrentIndex(chosen + 1);
    m_cashierBox->blockSignals(false);
    if (m_cashier && chosen < 0) {
        m_cashier.reset();
        // The shown figures still belong to the dropped cashier, so they are asked for again.
        // Before the first show there is nothing to replace, and showEvent will ask with the
        // cleared filter.
        if (m_asked)
            askFigures();
    }
}

void CashierTrackingTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show asks; later ones keep the figures that changed signals have kept up to
    // date.
    if (!m_asked)
        askFigures();
}

void CashierTrackingTab::askFigures()
{
    // A cashier picked while a search is pending sends the current text at once, and stopping the
    // timer prevents a second, identical query.
    m_searchDelay.stop();
    // Set before the call, so that a changed signal sent from within it is already rendered as
    // asked.
    m_asked = true;
    m_figures.setTracking(m_cashier, m_search->text());
}

void CashierTrackingTab::render()
{
    const CashierFiguresState& s = m_figures.state();
    const bool shown = m_asked && !s.loading && !s.failed && !s.tracking.isEmpty();
    m_pdf->setEnabled(shown);
    if (shown) {
        // Other tabs' changes publish the same groups again: the list keeps its place.
        const ListKey key{s.tracking.constData(), s.tracking.size(), trackingCurrencySymbol()};
        // The key holds the address and size of the groups' buffer, so days need not be compared
        // one by one. The symbol is part of it because the list's texts contain amounts: a new
        // currency has to refill the list even when the groups are the same.
        if (key != m_listKey) {
            m_listKey = key;
            m_list->setGroups(s.tracking, s.allocations, key.symbol);
        }
        m_pages->setCurrentWidget(m_list);
        return;
    }
    // The list is emptied here, so its key must go too; otherwise the same groups coming back
    // would match the old key and the list would stay blank.
    m_listKey = {};
    m_list->setGroups({}, {}, trackingCurrencySymbol());
    // Loading comes before failure, so a new attempt replaces the earlier error message while it
    // runs.
    if (!m_asked || s.loading)
        m_message->setText(translate(QStringLiteral("Loading...")));
    else if (s.failed)
        m_message->setText(translate(QStringLiteral("The bills of this period could not be read.")));
    else
        m_message->setText(translate(QStringLiteral("No activity matches the selected filters.")));
    m_pages->setCurrentWidget(m_message);
}

void CashierTrackingTab::exportPdf()
{
    const CashierFiguresState& s = m_figures.state();
    if (s.tracking.isEmpty())
        return;
    // The input is filled with values here, so later changes to the filter or the figures do not
    // reach a report already under way.
    CashierTrackingPdfInput in;
    in.businessName = cashierReportBusinessName();
    in.currencySymbol = trackingCurrencySymbol();
    in.rangeTitle = cashierRangeTitle(s.period);
    in.cashier = m_cashier;
    in.generatedAt = Clock::instance().now();
    in.locale = shownLocale();
    in.groups = s.tracking;
    in.allocations = s.allocations;
    for (const CustomerModel& c : customersProvider().state().listOrEmpty())
        if (c.id)
            in.customerNames.insert(*c.id, c.name);
    startDetached(exportCashierTrackingPdf(this, std::move(in)));
}

} // namespace tv

#include "moc_cashier_tracking_tab.cpp"
