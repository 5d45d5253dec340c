/*
 * Drives a bottom sheet that lists bills grouped by cashier and narrows them by period, cashier
 * and slot. The period and the slot are passed to CashierSalesFigures, which works the summaries
 * out and signals when they change; the cashier filter is applied here, over those summaries.
 * Whatever changes, refresh() rebuilds the visible state from the providers, the figures and the
 * three filter members. Its result, m_shown, feeds the totals, the list and the PDF, so they
 * agree. Choosing a bill closes the sheet and opens a preview. showCashierSalesReportSheet() owns
 * the sheet's life.
 */
#include "cashier_sales_report_sheet.h"

#include "cashier_allocation_dialog.h"
#include "cashier_bill_preview.h"
#include "cashier_editor_access.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/utils/talvoro_logo.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/theme/app_theme.h"
#include "features/business/state/business_notifier.h"
#include "features/cashiers/reports/cashier_sales_report_pdf.h"
#include "features/cashiers/services/cashier_period.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

constexpr double salesSheet_kHeightShare = 0.9;
// Wide enough on a desktop for a bill's lines beside its amount.
constexpr int salesSheet_kSheetMaxWidth = 960;

// The English text is itself what translate() looks up, so changing a literal here also calls for
// a change in the translations.
QString sheetSay(const char* english)
{
    return translate(QString::fromUtf8(english));
}


// A button's caption as written: "&" marks no shortcut key.
QString salesSheet_mnemonicFree(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QLabel* sheetLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// The figures holder is a child of the sheet and is deleted with it. A name passed in becomes the
// first cashier filter, already in force at the refresh() that ends the constructor.
CashierSalesReportSheet::CashierSalesReportSheet(std::optional<QString> filterCashierName, QWidget* parent)
    : BottomSheet(parent),
      m_cashierFilter(std::move(filterCashierName)),
      m_figures(new CashierSalesFigures(AppContext::current(), this))
{
    setObjectName("cashierSalesReportSheet");
    m_body = new QWidget(panel());
    m_body->setObjectName("cashierSalesSheetBody");
    // This layout must be in place before buildHeader() and buildFilters(), which fetch it back
    // from m_body and append to it. The order of the calls is the order on screen: header,
    // filters, divider, list.
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    contentLayout()->addWidget(m_body, 1);
    contentLayout()->setContentsMargins(16, 28, 16, 12);
    buildHeader();
    buildFilters();

    auto* divider = new QFrame(m_body);
    divider->setObjectName("cashierSheetDivider");
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    m_list = new CashierSalesSheetList(m_body);
    column->addWidget(m_list, 1);
    connect(m_list, &CashierSalesSheetList::billChosen, this, &CashierSalesReportSheet::openBill);

    // Takes the same place as the list with the same stretch. refresh() shows exactly one of the
    // two, depending on whether m_shown is empty.
    m_empty = new QWidget(m_body);
    m_empty->setObjectName("cashierSheetEmpty");
    auto* empty = new QVBoxLayout(m_empty);
    // One part of the spare height goes above and two parts below, so with 300 pixels to spare the
    // icon starts 100 down and the message sits above the middle.
    empty->addStretch(1);
    m_emptyIcon = sheetLabel({}, "cashierSheetEmptyIcon", m_empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_emptyIcon);
    auto* emptyText = sheetLabel(sheetSay("No sales recorded for this period / filter yet."), "cashierSheetEmptyText", m_empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    empty->addWidget(emptyText);
    empty->addStretch(2);
    column->addWidget(m_empty, 1);

    // The slot choices come from every stored bill, whatever the period: one holder keeps every
    // bill, resolves each bill's slot once per change of the bills or the roster and works the
    // period out of them.
    m_figures->wantSlotOptions();
    m_figures->setPeriod(CashierPeriod{m_rangeKey, std::nullopt});
    // Connected after the first requests, so a change signalled while they run is not heard here.
    // The refresh() at the end of the constructor reads whatever state the holder has by then.
    connect(m_figures, &CashierSalesFigures::changed, this, &CashierSalesReportSheet::refresh);
    connect(&cashierAllocationProvider(), &Notifier::changed, this, &CashierSalesReportSheet::refresh);
    // The name table has to be rebuilt first, because refresh() passes a copy of it on to the
    // list.
    connect(&customersProvider(), &Notifier::changed, this, [this] {
        refreshCustomers();
        refresh();
    });
    connect(&currencyProvider(), &Notifier::changed, this, &CashierSalesReportSheet::refresh);
    connect(&businessProvider(), &Notifier::changed, this, &CashierSalesReportSheet::refresh);
    KitTheme::follow(this, [this] { restyle(); });
    // refresh() comes last because it touches nearly every widget made above and needs the
    // customer names in place.
    refreshCustomers();
    restyle();
    refresh();
}

CashierSalesReportSheet::~CashierSalesReportSheet()
{
    // The list and the figures let their own go on their workers as they go.
    CashierSalesSheetList::letGo(std::move(m_shown));
}

// Sits centred at the bottom edge. An overlay of 1280 by 800 gives a width of 960, a height of 720
// and the corner at (160, 80); one 400 wide gives a sheet of the full 400 at x = 0.
QRect CashierSalesReportSheet::panelGeometry(const QSize& overlay) const
{
    const int w = std::min(overlay.width(), salesSheet_kSheetMaxWidth);
    const int h = int(overlay.height() * salesSheet_kHeightShare);
    return QRect((overlay.width() - w) / 2, overlay.height() - h, w, h);
}

// The cast is valid only because the constructor gives m_body a QVBoxLayout before calling this.
void CashierSalesReportSheet::buildHeader()
{
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_logo = sheetLabel({}, "cashierSheetLogo", m_body);
    m_logo->setFixedSize(34, 34);
    m_logo->setPixmap(QPixmap::fromImage(talvoroLogo()).scaled(34, 34, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(m_logo, 0, Qt::AlignTop);
    m_businessAvatar = new EntityAvatar(m_body);
    m_businessAvatar->setObjectName("cashierSheetBusiness");
    m_businessAvatar->setFixedSize(34, 34);
    m_businessAvatar->setRadius(17);
    m_businessAvatar->setFallbackIcon(IconKind::storefront);
    row->addWidget(m_businessAvatar, 0, Qt::AlignTop);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = sheetLabel({}, "cashierSheetTitle", m_body);
    m_title->setWordWrap(true);
    m_title->setProperty("tvLook", "titleMedium");
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    m_title->setFont(titleFont);
    titles->addWidget(m_title);
    m_totals = sheetLabel({}, "cashierSheetTotals", m_body);
    m_totals->setWordWrap(true);
    titles->addWidget(m_totals);
    row->addLayout(titles, 1);

    m_close = new QToolButton(m_body);
    m_close->setObjectName("cashierSheetClose");
    m_close->setAutoRaise(true);
    m_close->setToolTip(sheetSay("Close"));
    m_close->setAccessibleName(sheetSay("Close"));
    m_close->setIconSize(QSize(22, 22));
    // Closing is a reject(), which ends in QDialog's finished signal, the one
    // showCashierSalesReportSheet() waits for.
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(row);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_allocate = new KitButton(salesSheet_mnemonicFree(sheetSay("Cashiers & Slots")), ButtonKind::outlined, m_body);
    m_allocate->setObjectName("cashierSheetAllocate");
    m_allocate->setLeadingIcon(IconKind::people);
    // The roster's editor shows every cashier's details: the owner's own device only.
    m_allocate->setVisible(mayManageCashierRoster());
    // The right is asked for again at the click, since it may have changed after the last
    // refresh() set the button's visibility. The dialog's coroutine is started detached, so the
    // click handler does not wait for it to close.
    connect(m_allocate, &QPushButton::clicked, this, [this] {
        if (mayManageCashierRoster())
            startDetached(showCashierAllocationDialog(this));
    });
    actions->addWidget(m_allocate);
    m_pdf = new QToolButton(m_body);
    m_pdf->setObjectName("cashierSheetPdf");
    m_pdf->setAutoRaise(true);
    m_pdf->setToolTip(sheetSay("Print / PDF Report"));
    // The button has an icon and no text, so the accessible name is what a screen reader can
    // announce.
    m_pdf->setAccessibleName(sheetSay("Print / PDF Report"));
    m_pdf->setIconSize(QSize(22, 22));
    connect(m_pdf, &QToolButton::clicked, this, &CashierSalesReportSheet::exportPdf);
    actions->addWidget(m_pdf);
    m_clear = new KitButton(sheetSay("Clear Filters"), ButtonKind::text, m_body);
    m_clear->setObjectName("cashierSheetClear");
    connect(m_clear, &QPushButton::clicked, this, &CashierSalesReportSheet::clearFilters);
    actions->addWidget(m_clear);
    actions->addStretch(1);
    column->addLayout(actions);
}

KitButton* CashierSalesReportSheet::rangeChip(const QString& text, const QString& key, QHBoxLayout* row)
{
    // row->parentWidget() is the widget the layout is installed on, so the row must belong to its
    // widget before a chip is made. A loose layout would give null here.
    KitButton* chip = chipButton(text, row->parentWidget());
    chip->setObjectName(QStringLiteral("cashierSheetRange_") + key);
    row->addWidget(chip);
    connect(chip, &QPushButton::clicked, this, [this, key] { setRange(key); });
    // Key and chip are kept as a pair, so refresh() can find the chosen chip by comparing keys and
    // needs no fixed order.
    m_rangeChips.append({key, chip});
    return chip;
}

// Wraps a finished row in an area that scrolls sideways. The area takes ownership of the row,
// which is why the callers create their rows without a parent.
QWidget* CashierSalesReportSheet::strip(QWidget* row, const char* name)
{
    auto* area = new QScrollArea(m_body);
    area->setObjectName(QString::fromLatin1(name));
    area->setWidget(row);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // QScrollArea::setWidget() switches the row's background fill on, so the lines that switch it
    // off have to come after it; otherwise the row would stand as a filled block on the sheet.
    area->viewport()->setAutoFillBackground(false);
    row->setAutoFillBackground(false);
    // Room under the row for the sideways scroll bar, so it never covers it.
    area->setFixedHeight(std::max(row->sizeHint().height(), 40) + 14);
    return area;
}

void CashierSalesReportSheet::buildFilters()
{
    auto* column = static_cast<QVBoxLayout*>(m_body->layout());
    auto* filters = new QWidget;
    filters->setObjectName("cashierSheetFilterRow");
    auto* row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    rangeChip(translate(QStringLiteral("Today")), QStringLiteral("today"), row);
    rangeChip(translate(QStringLiteral("Last 7 Days")), QStringLiteral("7d"), row);
    rangeChip(translate(QStringLiteral("All Time")), QStringLiteral("all"), row);
    m_cashier = new QComboBox(filters);
    m_cashier->setObjectName("cashierSheetCashier");
    m_cashier->setPlaceholderText(translate(QStringLiteral("All Cashiers")));
    // The width follows the minimum length set below and not the longest entry, so a long cashier
    // name cannot stretch the row.
    m_cashier->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cashier->setMinimumContentsLength(12);
    m_cashier->setMinimumHeight(40);
    row->addWidget(m_cashier);
    // activated comes from a choice made by the user, not from setCurrentIndex(). The first entry,
    // "All Cashiers", carries no data, so its invalid QVariant becomes nullopt and lifts the
    // filter; the other entries carry the name.
    connect(m_cashier, &QComboBox::activated, this, [this](int index) {
        if (m_refreshingSelectors)
            return;
        const QVariant value = m_cashier->itemData(index);
        setCashierFilter(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    m_slot = new QComboBox(filters);
    m_slot->setObjectName("cashierSheetSlot");
    m_slot->setPlaceholderText(sheetSay("All Time Slots"));
    m_slot->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_slot->setMinimumContentsLength(22);
    m_slot->setMinimumHeight(40);
    row->addWidget(m_slot);
    connect(m_slot, &QComboBox::activated, this, [this](int index) {
        if (m_refreshingSelectors)
            return;
        const QVariant value = m_slot->itemData(index);
        setSlotFilter(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    row->addStretch(1);
    column->addWidget(strip(filters, "cashierSheetFilters"));

    auto* slotRow = new QWidget;
    slotRow->setObjectName("cashierSheetAllocatedRow");
    // The row starts with three fixed items: icon, label and stretch. refreshAllocatedStrip()
    // relies on that count and puts its chips between the label and the stretch, so another fixed
    // item here means changing the numbers there.
    m_allocatedChips = new QHBoxLayout(slotRow);
    m_allocatedChips->setContentsMargins(0, 0, 0, 0);
    m_allocatedChips->setSpacing(6);
    m_allocatedIcon = sheetLabel({}, "cashierSheetAllocatedIcon", slotRow);
    m_allocatedChips->addWidget(m_allocatedIcon);
    m_allocatedChips->addWidget(sheetLabel(sheetSay("Allocated Slots:"), "cashierSheetAllocatedLabel", slotRow));
    m_allocatedChips->addStretch(1);
    m_allocated = strip(slotRow, "cashierSheetAllocated");
    column->addWidget(m_allocated);
}

// The new key is stored before refresh() so that the right chip is checked at once. When the
// holder later signals new figures for the period, refresh() runs again with them.
void CashierSalesReportSheet::setRange(const QString& rangeKey)
{
    if (rangeKey == m_rangeKey)
        return;
    m_rangeKey = rangeKey;
    m_figures->setPeriod(CashierPeriod{m_rangeKey, std::nullopt});
    refresh();
}

// The figures holder is not told, because this filter only picks among summaries it has already
// worked out. It therefore takes effect within this call.
void CashierSalesReportSheet::setCashierFilter(std::optional<QString> name)
{
    m_cashierFilter = std::move(name);
    refresh();
}

// The slot goes to the holder, since it changes the summaries themselves. An unchanged slot
// returns early and does not refresh, which callers that changed something else as well must allow
// for.
void CashierSalesReportSheet::setSlotFilter(std::optional<QString> slot)
{
    if (slot == m_slotFilter)
        return;
    m_slotFilter = std::move(slot);
    m_figures->setSlotFilter(m_slotFilter);
    refresh();
}

// Lifts the cashier and the slot but leaves the period as it is. The holder is told only if a slot
// was set, so clearing a cashier alone asks it for nothing.
void CashierSalesReportSheet::clearFilters()
{
    m_cashierFilter.reset();
    if (m_slotFilter) {
        m_slotFilter.reset();
        m_figures->setSlotFilter(std::nullopt);
    }
    refresh();
}

void CashierSalesReportSheet::refreshCustomers()
{
    m_customerNames.clear();
    for (const CustomerModel& c : customersProvider().state().listOrEmpty()) {
        // Customers without an id are left out: the table is keyed by id, so such an entry could
        // not be looked up.
        if (c.id && !c.id->isEmpty())
            m_customerNames.insert(*c.id, c.name);
    }
}

void CashierSalesReportSheet::refreshSelectors(const QList<CashierSalesSummary>& summaries, const QList<CashierAllocationModel>& allocations)
{
    // Raised for the whole rebuild: while it is set, the handlers of both boxes return at once, so
    // emptying and refilling them cannot alter the filters.
    m_refreshingSelectors = true;
    m_cashier->clear();
    m_cashier->addItem(translate(QStringLiteral("All Cashiers")));
    for (const QString& name : cashierSelectorNames(summaries, allocations))
        m_cashier->addItem(name, name);
    // Without a filter the index is -1, which makes the box show its placeholder, "All Cashiers".
    // The slot box below works the same way.
    const int cashierAt = m_cashierFilter ? m_cashier->findData(*m_cashierFilter) : -1;
    m_cashier->setCurrentIndex(cashierAt);
    m_cashier->setVisible(cashierSelectorShown(summaries, allocations));

    m_slot->clear();
    m_slot->addItem(sheetSay("All Time Slots"));
    for (const QString& option : m_slotOptions)
        m_slot->addItem(option, option);
    const int slotAt = m_slotFilter ? m_slot->findData(*m_slotFilter) : -1;
    m_slot->setCurrentIndex(slotAt);
    m_slot->setVisible(!m_slotOptions.isEmpty());
    m_refreshingSelectors = false;
}

void CashierSalesReportSheet::refreshAllocatedStrip(const QList<CashierAllocationModel>& allocations)
{
    // A chip's own click may have brought this here: its button goes once the click is over.
    while (m_allocatedChips->count() > 3) {
        // Index 2 is the first chip, after the icon and the label. With two chips the layout holds
        // five items; two passes bring it down to the three fixed ones and the loop ends.
        QLayoutItem* item = m_allocatedChips->takeAt(2);
        if (QWidget* chip = item->widget()) {
            // deleteLater() takes effect only back in the event loop, so until then the old chip
            // is hidden, and cut off from the sheet so that it cannot set a filter any more.
            chip->hide();
            chip->disconnect(this);
            chip->deleteLater();
        }
        // takeAt() hands the layout item over to the caller. Deleting it does not delete the
        // widget, which goes separately through deleteLater().
        delete item;
    }
    for (int i = 0; i < allocations.size(); ++i) {
        const CashierAllocationModel& a = allocations[i];
        KitButton* chip = chipButton(salesSheet_mnemonicFree(a.cashierName + QStringLiteral(" • ") + a.slotDisplay()), m_allocatedChips->parentWidget());
        chip->setObjectName(QStringLiteral("cashierSheetAllocatedChip"));
        // The roster's own names and slots, shown as the owner wrote them.
        chip->setProperty("tvData", true);
        chip->setCaptionAsWritten(true);
        // Counting up from 2 keeps the chips in roster order and the stretch at the end.
        m_allocatedChips->insertWidget(2 + i, chip);
        // Copied for the lambda, because a refers into the roster's list, which may have changed
        // by the time of the click.
        const QString name = a.cashierName;
        const QString slot = a.slotDisplay();
        connect(chip, &QPushButton::clicked, this, [this, name, slot] {
            // Cashier and slot are set together. setSlotFilter() returns early if the slot is
            // already the chosen one, so the refresh() after it is what applies the cashier when
            // only the name differs.
            m_cashierFilter = name;
            setSlotFilter(slot);
            refresh();
        });
    }
    m_allocated->setVisible(!allocations.isEmpty());
}

// The one place where state turns into what is seen; the providers' signals and the filter setters
// lead here. The slot options and m_shown are renewed first, because the selectors, the totals and
// the list read them further down.
void CashierSalesReportSheet::refresh()
{
    const QList<CashierAllocationModel>& allocations = cashierAllocationProvider().state().allocations;
    const CashierFiguresState& figures = m_figures->state();
    m_slotOptions = cashierSlotOptions(allocations, figures.slotOptions);
    // exchange() puts the new list in place and passes the old one to letGo(), the same way out
    // the destructor uses for the last list.
    CashierSalesSheetList::letGo(std::exchange(m_shown, shownCashierSummaries(figures.summaries, m_cashierFilter)));
    const QString symbol = currencyProvider().state().symbol();

    m_title->setText(cashierSheetTitle(m_cashierFilter));
    // The totals are summed from m_shown and not from all summaries, so with a cashier filter they
    // match the rows below.
    m_totals->setText(cashierSheetTotalsLine(cashierSheetTotals(m_shown), symbol));
    m_pdf->setVisible(!m_shown.isEmpty());
    m_clear->setVisible(m_cashierFilter || m_slotFilter);
    m_allocate->setVisible(mayManageCashierRoster());
    const std::optional<Business> business = businessProvider().state().activeBusiness();
    m_businessAvatar->setVisible(business.has_value());
    if (business) {
        m_businessAvatar->setPhotoUrl(business->logoUrl);
        // A name that is empty or only spaces would leave the avatar without text, so "TV" stands
        // in for it.
        m_businessAvatar->setName(business->name.trimmed().isEmpty() ? QStringLiteral("TV") : business->name);
    }
    for (const auto& [key, chip] : m_rangeChips) {
        chip->setProperty("tvSelected", key == m_rangeKey);
        chip->setChecked(key == m_rangeKey);
    }
    refreshSelectors(figures.summaries, allocations);
    refreshAllocatedStrip(allocations);

    // The list gets everything it needs in one piece, so it never holds new summaries beside old
    // names or an old currency symbol.
    CashierSalesSheetList::Content content;
    content.shown = m_shown;
    content.allocations = allocations;
    content.customerNames = m_customerNames;
    content.symbol = symbol;
    m_list->setContent(std::move(content));
    m_list->setVisible(!m_shown.isEmpty());
    m_empty->setVisible(m_shown.isEmpty());
}

void CashierSalesReportSheet::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // Icons are drawn in a given colour and do not follow the theme by themselves, so they are
    // made anew from the current colours.
    m_close->setIcon(makeIcon(IconKind::close, c.bodyLarge, 22));
    m_pdf->setIcon(makeIcon(IconKind::pdf, c.error, 22));
    m_emptyIcon->setPixmap(makeIcon(IconKind::receiptLong, c.bodyMedium, 56).pixmap(56, 56));
    m_allocatedIcon->setPixmap(makeIcon(IconKind::history, c.primary, 18).pixmap(18, 18));
    m_totals->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
    for (const auto& [key, chip] : m_rangeChips) {
        const bool selected = key == m_rangeKey;
        chip->setStyleSheet(selected ? QStringLiteral("QPushButton { background: #5F5AF6; color: white; border: 1px solid #5F5AF6; }")
                                     : QString());
    }
}

void CashierSalesReportSheet::exportPdf()
{
    // Nothing is exported for an empty list or during a running export. The export takes m_shown
    // as it stands, so the report covers the chosen period, cashier and slot.
    if (m_shown.isEmpty() || m_exporting)
        return;
    CashierReportBusiness business;
    // This name serves when no business is active; an active one replaces it along with the other
    // details.
    business.name = QStringLiteral("Talvoro Business");
    if (const std::optional<Business> active = businessProvider().state().activeBusiness()) {
        business.id = active->id;
        business.name = active->name;
        business.phone = active->phone.value_or(QString());
        business.address = active->address;
        business.logoUrl = active->logoUrl.value_or(QString());
    }
    const QString period = cashierRangeTitle(CashierPeriod{m_rangeKey, std::nullopt});
    // One report at a time: a second press while the first is made would open a second preview.
    m_exporting = true;
    m_pdf->setEnabled(false);
    // A QCoro task starts running when it is called, up to its first wait, so the flag and the
    // disabled button have to be set before this line.
    QCoro::Task<> exporting = exportCashierSummariesPdf(this, cashierAllocationProvider().state().allocations, std::move(business), period,
                                                         m_shown, m_slotFilter, m_customerNames);
    // The lambda captures nothing and takes its values as parameters, because a coroutine keeps
    // its parameters in its frame, while captures would vanish with the lambda at the end of this
    // statement.
    startDetached([](QPointer<CashierSalesReportSheet> self, QCoro::Task<> task) -> QCoro::Task<> {
        co_await std::move(task);
        // The sheet may have been closed while the report was being made; then there is no button
        // left to enable.
        if (self) {
            self->m_exporting = false;
            self->m_pdf->setEnabled(true);
        }
    }(QPointer<CashierSalesReportSheet>(this), std::move(exporting)));
}

void CashierSalesReportSheet::openBill(CashierBillRef bill)
{
    if (!bill)
        return;
    // The sheet closes first (its list and bills go with it; this copy stays); the preview opens
    // over the screen it was opened from.
    QPointer<QWidget> host = parentWidget();
    reject();
    if (host)
        openCashierBillPreview(host, *bill);
}

QCoro::Task<> showCashierSalesReportSheet(QWidget* parent, std::optional<QString> filterCashierName)
{
    // The sheet is opened over the parent's whole window and not just over the widget that asked.
    // openBill() later uses that same window as the host for the preview. Without a parent there
    // is no host, and no preview opens.
    QPointer<CashierSalesReportSheet> sheet = new CashierSalesReportSheet(std::move(filterCashierName), parent ? parent->window() : nullptr);
    // The wait for finished is set up before open(), so a close that follows immediately is not
    // missed.
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    sheet->open();
    co_await std::move(closed);
    // The wait may resume from inside the sheet's own code, for instance from the reject() in
    // openBill(), so the sheet is deleted later and not on the spot. The QPointer covers a sheet
    // already deleted along with its parent.
    if (sheet)
        sheet->deleteLater();
}

} // namespace tv

#include "moc_cashier_sales_report_sheet.cpp"
