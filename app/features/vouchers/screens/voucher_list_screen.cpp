#include "voucher_list_screen.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/recycle_bin/widgets/date_range_picker_dialog.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/vouchers/models/voucher_date_limits.h"
#include "features/vouchers/state/voucher_providers.h"
#include "features/vouchers/state/voucher_report_providers.h"
#include "features/vouchers/widgets/load_demo_vouchers.h"
#include "features/vouchers/widgets/voucher_card_list.h"
#include "features/vouchers/widgets/voucher_type_chip_row.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The days the range picker offers.
// Everything under the bar stands centred, at most this wide.
constexpr int kBodyWidth = 960;
// The demo buttons' teal.
const QColor kTeal(0x0F, 0x76, 0x6E);

enum ListPage { loadingPage, errorPage, emptyPage, listPage };

// The status menu's entries in order, and the value each writes.
struct StatusEntry {
    const char* text;
    const char* value; // nullptr: every status
};
constexpr StatusEntry kStatusEntries[] = {
    {"All Statuses", nullptr},
    {"Approved / Posted", "approved"},
    {"Draft", "draft"},
    {"Cancelled", "cancelled"},
};

QString dayMonth(const QDate& day)
{
    return QStringLiteral("%1/%2").arg(day.day()).arg(day.month());
}

QLabel* centred(const QString& text, const char* look, const char* name, QWidget* parent)
{
    QLabel* label = textLabel(text, look, parent, Qt::AlignCenter);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

KitButton* tealButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new KitButton(text, ButtonKind::filled, IconKind::sparkle, parent);
    button->setObjectName(QLatin1String(name));
    button->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; border: none; border-radius: 10px;"
                                         " padding: 8px 16px; font-weight: bold; }"
                                         "QPushButton#%1:disabled { background: %3; }")
                              .arg(QLatin1String(name), kTeal.name(), KitTheme::rgba(kTeal, 0.45)));
    return button;
}

} // namespace

QString voucherRangeLabel(const std::optional<VoucherDateRange>& range)
{
    if (!range)
        return translate(QStringLiteral("All Dates"));
    return dayMonth(range->start.date()) + QStringLiteral(" - ") + dayMonth(range->end.date());
}

VoucherListScreen::VoucherListScreen(QWidget* parent)
    : QWidget(parent), m_scope(AppContext::current().scope()), m_list(vouchersListProvider(m_scope))
{
    setObjectName("voucherListScreen");
    auto* content = new QWidget;
    content->setObjectName("voucherListContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar(content));

    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(content);
    body->setObjectName("voucherListBody");
    body->setMaximumWidth(kBodyWidth);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(12, 10, 12, 0);
    bodyColumn->setSpacing(8);

    m_chips = new VoucherTypeChipRow(VoucherTypeChipRow::Mode::filter, body);
    connect(m_chips, &VoucherTypeChipRow::tapped, this, [this](std::optional<VoucherType> type) {
        voucherFilterTypeProvider(m_scope).setState(type);
    });
    bodyColumn->addWidget(m_chips);
    bodyColumn->addWidget(buildFilterBar(body));

    m_pages = new QStackedWidget(body);
    m_pages->setObjectName("voucherListPages");
    auto* loading = new QWidget(m_pages);
    loading->setObjectName("voucherListLoading");
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new Spinner(32, loading), 0, Qt::AlignCenter);
    m_pages->insertWidget(loadingPage, loading);
    m_error = centred(QString(), "bodyLarge", "voucherListError", m_pages);
    m_pages->insertWidget(errorPage, m_error);
    m_pages->insertWidget(emptyPage, buildEmptyState(m_pages));

    auto* listBox = new QWidget(m_pages);
    listBox->setObjectName("voucherListBox");
    auto* listColumn = new QVBoxLayout(listBox);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    m_cards = new VoucherCardList(listBox);
    connect(m_cards, &VoucherCardList::opened, this, &VoucherListScreen::openVoucher);
    connect(m_cards, &VoucherCardList::nearEnd, this, &VoucherListScreen::readMore);
    listColumn->addWidget(m_cards, 1);
    m_samples = buildSamplesRow(listBox);
    listColumn->addWidget(m_samples);
    m_loadingMore = new QWidget(listBox);
    m_loadingMore->setObjectName("voucherListLoadingMore");
    auto* moreRow = new QHBoxLayout(m_loadingMore);
    moreRow->setContentsMargins(0, 6, 0, 6);
    moreRow->addStretch(1);
    moreRow->addWidget(new Spinner(18, m_loadingMore));
    QLabel* moreText = textLabel(translate(QStringLiteral("Loading more vouchers...")), "bodyMedium", m_loadingMore);
    moreRow->addWidget(moreText);
    moreRow->addStretch(1);
    m_loadingMore->hide();
    listColumn->addWidget(m_loadingMore);
    listColumn->addStretch(0);
    m_pages->insertWidget(listPage, listBox);
    bodyColumn->addWidget(m_pages, 1);

    auto* newRow = new QHBoxLayout;
    newRow->setContentsMargins(0, 6, 0, 12);
    newRow->addStretch(1);
    m_new = new KitButton(translate(QStringLiteral("New Voucher")), ButtonKind::filled, IconKind::add, body);
    m_new->setObjectName("voucherListNew");
    m_new->setMinimumHeight(48);
    m_new->setCaptionAsWritten(true);
    connect(m_new, &QPushButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/vouchers/entry"))); });
    newRow->addWidget(m_new);
    bodyColumn->addLayout(newRow);

    centre->addStretch(0);
    centre->addWidget(body, 1);
    centre->addStretch(0);
    column->addLayout(centre, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/vouchers"), translate(QStringLiteral("Vouchers")), this);
    root->addWidget(m_frame);
    auto followFrame = [this](bool framed) {
        QSizePolicy policy = m_back->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        m_back->setSizePolicy(policy);
        m_back->setVisible(!framed);
    };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    followFrame(m_frame->isFramed());

    const QList<Notifier*> cells{&voucherFilterTypeProvider(m_scope), &voucherFilterStatusProvider(m_scope),
                                 &voucherFilterDateRangeProvider(m_scope)};
    for (Notifier* cell : cells)
        connect(cell, &Notifier::changed, this, &VoucherListScreen::refreshFilters);
    connect(&m_list, &Notifier::changed, this, &VoucherListScreen::refreshList);
    // The register opens on the newest vouchers, whatever page it was left at.
    VoucherRegisterPageNotifier& page = voucherRegisterPageProvider(m_scope);
    if (page.state() != 0)
        page.setState(0);
    refreshFilters();
    refreshList();
}

QWidget* VoucherListScreen::buildAppBar(QWidget* parent)
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = toolAppBar("voucherListAppBar", parent, &row);
    m_back = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "voucherListBack", bar);
    m_back->setIcon(makeIcon(IconKind::back, Qt::white, 24));
    connect(m_back, &QToolButton::clicked, this, [] { goBackOrDashboard(); });
    row->addWidget(m_back);
    m_title = new ElidedLabel(translate(QStringLiteral("Voucher Register")), "appBarTitle", 1, bar);
    m_title->setObjectName("voucherListTitle");
    QFont bold = m_title->font();
    bold.setPointSizeF(15);
    bold.setBold(true);
    m_title->setFont(bold);
    row->addWidget(m_title, 1);
    m_search = new QLineEdit(bar);
    m_search->setObjectName("voucherListSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search by number, party, narration, reference...")));
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: white; border: none; font-size: 16px; }"));
    m_search->hide();
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { voucherSearchQueryProvider(m_scope).setState(text); });
    row->addWidget(m_search, 1);

    m_searchToggle = appBarTool(IconKind::search, translate(QStringLiteral("Search")), "voucherListSearchToggle", bar);
    connect(m_searchToggle, &QToolButton::clicked, this, &VoucherListScreen::toggleSearch);
    row->addWidget(m_searchToggle);
    m_demo = appBarTool(IconKind::sparkle, translate(QStringLiteral("Load Demo Vouchers (All 16 Types)")), "voucherListDemo", bar);
    connect(m_demo, &QToolButton::clicked, this, [this] { startDetached(seedDemoVouchers()); });
    m_demoSpinner = new Spinner(18, m_demo);
    m_demoSpinner->setObjectName("voucherListDemoBusy");
    m_demoSpinner->setColor(QColor(Qt::white));
    m_demoSpinner->hide();
    row->addWidget(m_demo);
    QToolButton* reports = appBarTool(IconKind::assessment, translate(QStringLiteral("Financial Reports")), "voucherListReports", bar);
    connect(reports, &QToolButton::clicked, this, [] { startDetached(routerProvider().push(QStringLiteral("/vouchers/reports"))); });
    row->addWidget(reports);
    return bar;
}

QWidget* VoucherListScreen::buildFilterBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName("voucherListFilterBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_dateChip = chipButton(QString(), bar);
    m_dateChip->setObjectName("voucherListDates");
    m_dateChip->setLeadingIcon(IconKind::calendar);
    m_dateChip->setCaptionAsWritten(true);
    connect(m_dateChip, &QPushButton::clicked, this, [this] { startDetached(pickDateRange()); });
    row->addWidget(m_dateChip);
    m_clearDates = new QToolButton(bar);
    m_clearDates->setObjectName("voucherListClearDates");
    m_clearDates->setToolTip(translate(QStringLiteral("Clear date range")));
    m_clearDates->setAccessibleName(m_clearDates->toolTip());
    m_clearDates->setAutoRaise(true);
    m_clearDates->setIcon(makeIcon(IconKind::close, KitTheme::colors().bodyMedium, 18));
    m_clearDates->setIconSize(QSize(18, 18));
    connect(m_clearDates, &QToolButton::clicked, this, [this] { voucherFilterDateRangeProvider(m_scope).setState(std::nullopt); });
    row->addWidget(m_clearDates);
    row->addStretch(1);
    m_status = new QComboBox(bar);
    m_status->setObjectName("voucherListStatus");
    m_status->setPlaceholderText(translate(QStringLiteral("Status: All")));
    for (const StatusEntry& entry : kStatusEntries)
        m_status->addItem(translate(QLatin1String(entry.text)));
    m_status->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A plain menu in the bar's row, not a form field.
    auto restyleStatus = [status = m_status] {
        const ThemeColors& c = KitTheme::colors();
        status->setStyleSheet(QStringLiteral("QComboBox#voucherListStatus { background: transparent; color: %1; border: none; padding: 4px 8px;"
                                             " font-size: 14px; font-weight: 600; }"
                                             "QComboBox#voucherListStatus::drop-down { border: none; width: 20px; }"
                                             "QComboBox#voucherListStatus::down-arrow { width: 10px; height: 10px; }")
                                  .arg(c.bodyLarge.name()));
    };
    restyleStatus();
    KitTheme::follow(m_status, restyleStatus);
    connect(m_status, &QComboBox::activated, this, &VoucherListScreen::chooseStatus);
    row->addWidget(m_status);
    return bar;
}

QWidget* VoucherListScreen::buildEmptyState(QWidget* parent)
{
    auto* empty = new QWidget(parent);
    empty->setObjectName("voucherListEmpty");
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(8);
    column->addStretch(1);
    auto* icon = new QLabel(empty);
    icon->setObjectName("voucherListEmptyIcon");
    icon->setAlignment(Qt::AlignCenter);
    QColor faded = KitTheme::colors().bodyMedium;
    faded.setAlphaF(0.5);
    icon->setPixmap(makeIcon(IconKind::receiptLong, faded, 64).pixmap(64, 64));
    column->addWidget(icon);
    QLabel* title = centred(translate(QStringLiteral("No vouchers found.")), "title", "voucherListEmptyTitle", empty);
    column->addWidget(title);
    column->addWidget(centred(translate(QStringLiteral("Tap \"+ New Voucher\" to create your first voucher or load all 16 sample vouchers.")),
                              "bodyMedium", "voucherListEmptyHint", empty));
    m_emptyDemo = tealButton(translate(QStringLiteral("Load All 16 Voucher Types Demo")), "voucherListEmptyDemo", empty);
    m_emptyDemo->setCaptionAsWritten(true);
    connect(m_emptyDemo, &QPushButton::clicked, this, [this] { startDetached(seedDemoVouchers()); });
    column->addWidget(m_emptyDemo, 0, Qt::AlignCenter);
    column->addStretch(2);
    return empty;
}

QWidget* VoucherListScreen::buildSamplesRow(QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName("voucherListSamples");
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#voucherListSamples { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(KitTheme::rgba(kTeal, 0.08), KitTheme::rgba(kTeal, 0.25)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    auto* icon = new QLabel(box);
    icon->setPixmap(makeIcon(IconKind::sparkle, kTeal, 20).pixmap(20, 20));
    row->addWidget(icon);
    QLabel* text = textLabel(translate(QStringLiteral("Want to test all 16 voucher types?")), "bodyMedium", box);
    text->setObjectName("voucherListSamplesText");
    text->setWordWrap(true);
    row->addWidget(text, 1);
    m_samplesDemo = new KitButton(translate(QStringLiteral("Load 16 Samples")), ButtonKind::text, box);
    m_samplesDemo->setObjectName("voucherListSamplesDemo");
    m_samplesDemo->setCaptionAsWritten(true);
    connect(m_samplesDemo, &QPushButton::clicked, this, [this] { startDetached(seedDemoVouchers()); });
    row->addWidget(m_samplesDemo);
    return box;
}

void VoucherListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_list.showing();
}

void VoucherListScreen::toggleSearch()
{
    if (m_searching) {
        m_search->clear();
        voucherSearchQueryProvider(m_scope).setState(QString());
    }
    m_searching = !m_searching;
    m_title->setVisible(!m_searching);
    m_search->setVisible(m_searching);
    m_searchToggle->setIcon(makeIcon(m_searching ? IconKind::close : IconKind::search, Qt::white, 22));
    if (m_searching)
        m_search->setFocus(Qt::OtherFocusReason);
}

void VoucherListScreen::chooseStatus(int entry)
{
    if (entry < 0 || entry >= int(std::size(kStatusEntries)))
        return;
    const char* value = kStatusEntries[entry].value;
    voucherFilterStatusProvider(m_scope).setState(value ? std::optional<QString>(QLatin1String(value)) : std::nullopt);
    refreshFilters();
}

QCoro::Task<> VoucherListScreen::pickDateRange()
{
    QPointer<VoucherListScreen> self(this);
    const std::optional<VoucherDateRange> current = voucherFilterDateRangeProvider(m_scope).state();
    const QDate today = QDate::currentDate();
    const RecycleBinDays initial = current ? RecycleBinDays{current->start.date(), current->end.date()} : RecycleBinDays{today, today};
    QCoro::Task<std::optional<RecycleBinDays>> picking = tv::pickDateRange(this, initial, kFirstVoucherDay, kLastVoucherDay);
    const std::optional<RecycleBinDays> picked = co_await picking;
    if (!self)
        co_return;
    // Closing the picker without a choice clears the date filter, as choosing none would.
    std::optional<VoucherDateRange> range;
    if (picked)
        range = VoucherDateRange{QDateTime(picked->first, QTime(0, 0)), QDateTime(picked->last, QTime(0, 0))};
    voucherFilterDateRangeProvider(self->m_scope).setState(range);
}

QCoro::Task<> VoucherListScreen::seedDemoVouchers()
{
    if (m_seeding)
        co_return;
    QPointer<VoucherListScreen> self(this);
    setSeeding(true);
    QCoro::Task<DemoVoucherLoad> loading = loadDemoVouchers(this);
    const DemoVoucherLoad load = co_await loading;
    if (!self)
        co_return;
    if (load.saved > 0) {
        self->m_list.invalidate();
        voucherReportBooksChanged(self->m_scope);
    }
    self->setSeeding(false);
}

void VoucherListScreen::setSeeding(bool seeding)
{
    m_seeding = seeding;
    for (QWidget* button : {static_cast<QWidget*>(m_demo), static_cast<QWidget*>(m_emptyDemo), static_cast<QWidget*>(m_samplesDemo)})
        button->setEnabled(!seeding);
    // A small white circle turns in the sparkle's place while the load runs.
    m_demo->setIcon(seeding ? QIcon() : makeIcon(IconKind::sparkle, Qt::white, 22));
    m_demoSpinner->setGeometry(QRect(QPoint(), QSize(18, 18)).translated((m_demo->width() - 18) / 2, (m_demo->height() - 18) / 2));
    m_demoSpinner->setVisible(seeding);
}

void VoucherListScreen::openVoucher(const QString& voucherId)
{
    if (voucherId.isEmpty())
        return;
    startDetached(routerProvider().push(QStringLiteral("/vouchers/detail/") + voucherId));
}

void VoucherListScreen::refreshFilters()
{
    m_chips->setSelected(voucherFilterTypeProvider(m_scope).state());
    const std::optional<VoucherDateRange> range = voucherFilterDateRangeProvider(m_scope).state();
    m_dateChip->setText(voucherRangeLabel(range));
    m_clearDates->setVisible(range.has_value());
    const std::optional<QString> status = voucherFilterStatusProvider(m_scope).state();
    int index = -1;
    for (int i = 1; status && i < int(std::size(kStatusEntries)); ++i)
        if (status->compare(QLatin1String(kStatusEntries[i].value), Qt::CaseInsensitive) == 0)
            index = i;
    // No status shows the menu's hint, "Status: All".
    m_status->setCurrentIndex(index);
}

void VoucherListScreen::refreshList()
{
    const ListState<VoucherModel>& state = m_list.state();
    const int page = voucherRegisterPageProvider(m_scope).state();
    m_loadingMore->setVisible(state.isLoading() && page > 0);
    if (state.isLoading()) {
        if (page == 0)
            m_pages->setCurrentIndex(loadingPage);
        return;
    }
    if (state.status == ListState<VoucherModel>::Status::error) {
        m_error->setText(translate(QStringLiteral("Error: ")) + state.error.value_or(QString()));
        m_pages->setCurrentIndex(errorPage);
        return;
    }
    const QList<VoucherModel> read = state.listOrEmpty();
    const VouchersListNotifier::Span span = m_list.answered();
    if (span.offset == 0) {
        // Read from the top: the rows are replaced. Another filter starts at its top; a change of
        // the book (a save, a cancel, a sync) keeps the list where the user was.
        const VoucherFilter filter = voucherRegisterFilter(m_scope, {});
        if (m_shownFilter != filter)
            m_cards->verticalScrollBar()->setValue(0);
        m_shownFilter = filter;
        m_rows = read;
    } else {
        // A later page follows the ones before it; a voucher that moved down a page since (one
        // was added above it) is not listed twice.
        m_rows = m_rows.mid(0, span.offset);
        QSet<QString> listed;
        for (const VoucherModel& v : std::as_const(m_rows))
            listed.insert(v.id);
        for (const VoucherModel& v : read)
            if (!listed.contains(v.id))
                m_rows.append(v);
    }
    m_more = read.size() >= span.limit;
    if (m_rows.isEmpty()) {
        m_cards->setVouchers({});
        m_pages->setCurrentIndex(emptyPage);
        return;
    }
    m_pages->setCurrentIndex(listPage);
    const bool few = m_rows.size() < kFewVouchers;
    m_cards->setVouchers(m_rows);
    m_samples->setVisible(few);
    // A short list leaves its room under the samples row; a long one takes the height.
    m_cards->setMaximumHeight(few ? m_cards->contentHeight() : QWIDGETSIZE_MAX);
    m_cards->setMinimumHeight(few ? m_cards->contentHeight() : 0);
    if (few)
        static_cast<QVBoxLayout*>(m_cards->parentWidget()->layout())->setStretch(3, 1);
    else
        static_cast<QVBoxLayout*>(m_cards->parentWidget()->layout())->setStretch(3, 0);
}

void VoucherListScreen::readMore()
{
    if (!m_more || !m_list.state().loaded() || m_rows.isEmpty())
        return;
    VoucherRegisterPageNotifier& page = voucherRegisterPageProvider(m_scope);
    // Asked for once per page: the read's answer decides whether another follows.
    m_more = false;
    page.setState(page.state() + 1);
}

void registerVoucherListPage()
{
    PageRegistry::instance().add(QStringLiteral("VoucherListScreen"), [](const QVariantMap&) { return new VoucherListScreen; });
}

} // namespace tv

#include "moc_voucher_list_screen.cpp"
