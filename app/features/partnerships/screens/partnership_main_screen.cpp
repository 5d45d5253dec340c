/*
 * Builds the partnership workspace page and keeps it in step with the providers of m_scope. A
 * change of the selected partnership runs refresh(), which picks one of four areas (loading,
 * error, empty, tabs) and hands the partnership to the tabs already made; showOnScreen() then
 * makes the current tab if it is missing and tells each made tab whether it is visible. A reset of
 * the scope or a change of language deletes the tabs, so they are built anew on demand. Loading
 * the demo, printing and reading the business name are coroutines that guard the page with a
 * QPointer across their awaits.
 */
#include "partnership_main_screen.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/business_service.h"
#include "core/services/report_print_dialog.h"
#include "core/utils/async.h"
#include "core/utils/bidi_text.h"
#include "core/utils/error_hooks.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/business/state/business_notifier.h"
#include "features/partnerships/data/partnership_periods.h"
#include "features/partnerships/reports/printed_partnership_report.h"
#include "features/partnerships/screens/partnership_tabs.h"
#include "features/partnerships/state/partnership_providers.h"
#include "features/partnerships/widgets/load_demo_partnership.h"
#include "features/partnerships/widgets/partnership_category_strip.h"
#include "features/partnerships/widgets/partnership_create_dialog.h"
#include "features/partnerships/widgets/partnership_empty_view.h"
#include "features/partnerships/widgets/partnership_tab.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Kept in English as the key for translate(), which runs where the title is shown.
const QString kTitle = QStringLiteral("Business Partnership");
constexpr int kBodyWidth = 960;

// The alignment makes the child keep its own size in the middle of the page instead of being
// stretched over it. The layout gives the child to the holder, so it is deleted with it.
QWidget* centredHolder(QWidget* child, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QVBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child, 1, Qt::AlignCenter);
    return holder;
}

// A partnership's name too long for the picker loses its end behind an ellipsis, in either
// reading direction: the toolkit's own combo would clip it, in Urdu at its start.
class ElidingPicker : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // Paints the frame and arrow first, then the label with a shortened copy of the text. Only the
    // style option is changed, so the item's own text stays whole for the dropdown list and for
    // currentText().
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        // The style says how much room the text has once the arrow and frame are taken off. An
        // edit field 200 pixels wide leaves 198 for the elided name.
        const QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        const QString elided = fontMetrics().elidedText(option.currentText, Qt::ElideRight, room.width() - 2);
        // Kept in its own direction, so the ellipsis of a Latin name stays at its end on the left
        // side of an Urdu bar.
        option.currentText = bidi_text::readingDirection(elided, layoutDirection()) == Qt::LeftToRight ? bidi_text::leftToRight(elided) : elided;
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

} // namespace

PartnershipMainScreen::PartnershipMainScreen(QWidget* parent) : QWidget(parent), m_scope(AppContext::current().scope())
{
    setObjectName("partnershipMainScreen");
    // One empty slot for each tab index, before anything can call showOnScreen(), which reads
    // m_tabs[m_current] without checking the size.
    for (int i = 0; i < partnership_tabs::count; ++i)
        m_tabs.append(nullptr);
    auto* content = new QWidget;
    content->setObjectName("partnershipContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Sets m_back, m_picker, m_print, m_demo and the other bar members, which the connections,
    // restyle() and refresh() below use without a null check.
    column->addWidget(buildAppBar());

    // Centred, and no wider than a page reads well.
    auto* bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(content);
    body->setObjectName("partnershipBody");
    body->setMaximumWidth(kBodyWidth);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    m_strip = new PartnershipCategoryStrip(partnership_tabs::titles(), body);
    bodyColumn->addWidget(m_strip);
    bodyColumn->addWidget(buildTabArea(), 1);
    bodyRow->addStretch(1);
    // The large stretch gives the body nearly the whole row until its maximum width stops it. In a
    // row of 1200 pixels the body takes 960 and the two side stretches share the other 240, 120 on
    // each side; in a row of 800 the sides get about a pixel each.
    bodyRow->addWidget(body, 1000);
    bodyRow->addStretch(1);
    column->addLayout(bodyRow, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_frame = new DesktopLayoutScaffold(content, QStringLiteral("/partnership"), translate(kTitle), this);
    root->addWidget(m_frame);
    // The page's own back button shows only while the scaffold is not framed. The signal reports
    // later changes only, so the lambda is also called once by hand for the state at the start.
    auto followFrame = [this](bool framed) { m_back->setVisible(!framed); };
    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, followFrame);
    followFrame(m_frame->isFramed());

    connect(m_strip, &PartnershipCategoryStrip::chipPressed, this, &PartnershipMainScreen::showTab);
    connect(m_empty, &PartnershipEmptyView::demoRequested, this, &PartnershipMainScreen::seedDemoData);
    connect(m_empty, &PartnershipEmptyView::createRequested, this, &PartnershipMainScreen::openCreateDialog);
    connect(&m_scope, &ProviderScope::wasReset, this, [this] {
        // Another business: its book, its name, and tabs made on its providers.
        dropTabs();
        // Runs after dropTabs() and before refresh(): showOnScreen() makes only missing tabs, so a
        // tab left in place would stay on the former business's providers.
        followProviders();
        startDetached(loadBusinessInfo());
        refresh();
    });
    connect(&localeProvider(), &Notifier::changed, this, [this] {
        // A tab writes its texts, figures and dates when it is made: the made ones are made again
        // in the new language, the one on screen at once.
        restyle();
        remakeTabs();
    });
    KitTheme::follow(this, [this] { restyle(); });

    // Read before refresh(), which can already make the first tab here in the constructor, and
    // that tab may ask the workspace for periodLocked().
    m_periodLocked = partnership_periods::periodLocked();
    followProviders();
    restyle();
    // Shows the state the providers already hold; their signals only tell of changes after this
    // point.
    refresh();
    startDetached(loadBusinessInfo());
}

PartnershipMainScreen::~PartnershipMainScreen() = default;

// Creates the bar and its tools from left to right: back, the two title lines, the picker, print,
// demo and create. The row to fill comes back from toolAppBar() through the pointer.
QWidget* PartnershipMainScreen::buildAppBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = toolAppBar("partnershipAppBar", nullptr, &row);
    m_back = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "partnershipBack", bar);
    connect(m_back, &QToolButton::clicked, this, [] { goBackOrDashboard(); });
    row->addWidget(m_back);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = new ElidedLabel(translate(kTitle), "appBarTitle", 1, bar);
    m_title->setObjectName("partnershipTitle");
    QFont bold = m_title->font();
    bold.setPointSizeF(14);
    bold.setBold(true);
    m_title->setFont(bold);
    titles->addWidget(m_title);
    m_subtitle = new ElidedLabel(QString(), "appBarTitle", 1, bar);
    m_subtitle->setObjectName("partnershipSubtitle");
    QFont small = m_subtitle->font();
    small.setPointSizeF(9);
    m_subtitle->setFont(small);
    titles->addWidget(m_subtitle);
    // The titles take all the spare width, which pushes the picker and the tools to the far end;
    // both labels elide when the room runs short.
    row->addLayout(titles, 1);

    m_picker = new ElidingPicker(bar);
    m_picker->setObjectName("partnershipPicker");
    // The width follows the minimum contents length of 8 characters and not the longest name, so
    // one long partnership name can't push the tools off the bar. What doesn't fit is elided by
    // ElidingPicker.
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_picker->setMinimumContentsLength(8);
    m_picker->setMaximumWidth(240);
    m_picker->hide();
    // The activated signal comes only from a choice by the user, so filling the picker in
    // refreshPicker() never ends up in pick().
    connect(m_picker, &QComboBox::activated, this, &PartnershipMainScreen::pick);
    row->addWidget(m_picker);

    m_print = appBarTool(IconKind::pdf, translate(QStringLiteral("Export PDF Statement")), "partnershipPrint", bar);
    connect(m_print, &QToolButton::clicked, this, &PartnershipMainScreen::printPartnershipSummary);
    row->addWidget(m_print);
    m_demo = appBarTool(IconKind::sparkle, translate(QStringLiteral("Load Demo Partnership")), "partnershipDemo", bar);
    connect(m_demo, &QToolButton::clicked, this, &PartnershipMainScreen::seedDemoData);
    // A child of the demo button, so it is drawn on top of it; setSeeding() places it and shows
    // it.
    m_demoSpinner = new Spinner(18, m_demo);
    m_demoSpinner->setObjectName("partnershipDemoSpinner");
    m_demoSpinner->setColor(QColor(Qt::white));
    m_demoSpinner->hide();
    row->addWidget(m_demo);
    m_create = appBarTool(IconKind::add, translate(QStringLiteral("Create New Partnership")), "partnershipCreate", bar);
    connect(m_create, &QToolButton::clicked, this, &PartnershipMainScreen::openCreateDialog);
    row->addWidget(m_create);
    return bar;
}

QWidget* PartnershipMainScreen::buildTabArea()
{
    // Pages are added in the order of the Area enum: spinner 0, error 1, empty view 2, tabs 3.
    // refresh() sets the index from that enum and area() casts it back, so a page added or moved
    // here needs the same change there.
    m_area = new QStackedWidget;
    m_area->setObjectName("partnershipTabArea");
    m_area->addWidget(centredHolder(new Spinner(32), m_area));
    m_error = textLabel(QString(), "bodyMedium", nullptr, Qt::AlignCenter);
    m_error->setObjectName("partnershipError");
    m_error->setWordWrap(true);
    m_area->addWidget(centredHolder(m_error, m_area));
    m_empty = new PartnershipEmptyView(m_area);
    m_area->addWidget(m_empty);
    m_tabStack = new QStackedWidget(m_area);
    m_tabStack->setObjectName("partnershipTabs");
    // Each tab index gets an empty holder at once, so the stack's index equals the tab's index
    // from the start, whichever tab is opened first. showOnScreen() puts the tab itself into its
    // holder later.
    for (int i = 0; i < partnership_tabs::count; ++i) {
        auto* holder = new QWidget(m_tabStack);
        holder->setObjectName(QStringLiteral("partnershipTabHolder_%1").arg(i));
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        m_tabStack->addWidget(holder);
    }
    m_area->addWidget(m_tabStack);
    return m_area;
}

// Called at the start and again after each reset of the scope. A change of the list or of the
// chosen id only refills the picker; a change of the selected partnership itself runs the whole
// refresh().
void PartnershipMainScreen::followProviders()
{
    connect(&partnershipsListProvider(m_scope), &Notifier::changed, this, &PartnershipMainScreen::refreshPicker);
    connect(&selectedPartnershipIdProvider(m_scope), &Notifier::changed, this, &PartnershipMainScreen::refreshPicker, Qt::UniqueConnection);
    connect(&selectedPartnershipProvider(m_scope), &Notifier::changed, this, &PartnershipMainScreen::refresh);
}

QLabel* PartnershipMainScreen::subtitle() const
{
    return m_subtitle;
}

PartnershipMainScreen::Area PartnershipMainScreen::area() const
{
    // The cast holds because buildTabArea() adds the pages in the order of the enum.
    return Area(m_area->currentIndex());
}

// Maps the state of the selected partnership to an area. Outside the tabs area m_partnership is
// empty, and printSummary() and showOnScreen() rely on that to know that there is nothing to print
// or to put in a tab.
void PartnershipMainScreen::refresh()
{
    refreshPicker();
    const SelectedPartnershipNotifier::State& selected = selectedPartnershipProvider(m_scope).state();
    // Tested before the value, so an error is shown even when the state still carries a value from
    // before.
    if (selected.status == SelectedPartnershipNotifier::State::Status::error) {
        m_partnership.reset();
        m_error->setText(translate(QStringLiteral("Error loading partnership: ")) + selected.error.value_or(QString()));
        m_area->setCurrentIndex(errorArea);
    } else if (!selected.value) {
        m_partnership.reset();
        // The value is an optional inside an optional. An empty outer one means no answer has come
        // yet, so the spinner shows.
        m_area->setCurrentIndex(loadingArea);
    } else if (!selected.value->has_value()) {
        m_partnership.reset();
        // Here the answer has come and holds no partnership, so the page offers to create one or
        // to load the demo.
        m_area->setCurrentIndex(emptyArea);
    } else {
        const PartnershipModel& shown = **selected.value;
        // Every answer of the list is handed on (a fresher copy after a write); a re-read under
        // way hands on only another partnership.
        const bool changed = !m_partnership || m_partnership->id != shown.id || selected.loaded();
        // Copied after the comparison above, which needs the former id. With partnership A on
        // show, a state still loading that carries A again leaves the tabs alone, while one that
        // carries B reaches them at once.
        m_partnership = shown;
        m_area->setCurrentIndex(tabsArea);
        // Made tabs that are hidden get the partnership too, so none shows the former one when it
        // is opened again. A tab not yet made gets it in showOnScreen().
        if (changed)
            for (PartnershipTab* tab : std::as_const(m_tabs))
                if (tab)
                    tab->setPartnership(shown);
    }
    // A partnership named North with code P1 reads "North • P1"; without a partnership the line is
    // emptied and hidden.
    m_subtitle->setFullText(m_partnership ? m_partnership->name + QStringLiteral(" • ") + m_partnership->code : QString());
    m_subtitle->setVisible(m_partnership.has_value());
    // Comes last, since it reads both the area's index and m_partnership set above.
    showOnScreen();
}

// Refills the picker from the list. It shows only when the list is loaded and holds at least two
// partnerships; with one or none there is nothing to choose, so it is left empty and hidden.
void PartnershipMainScreen::refreshPicker()
{
    const auto& list = partnershipsListProvider(m_scope).state();
    const bool shown = list.loaded() && list.value && list.value->size() > 1;
    // Clearing, adding and selecting would each send out index changes for states that last only a
    // moment. The block ends when the method returns.
    const QSignalBlocker quiet(m_picker);
    m_picker->clear();
    if (shown) {
        const std::optional<QString>& chosen = selectedPartnershipIdProvider(m_scope).state();
        int current = 0;
        for (int i = 0; i < list.value->size(); ++i) {
            const PartnershipModel& p = list.value->at(i);
            // The id travels with the item as its data; pick() reads it from there, so two
            // partnerships of the same name stay apart.
            m_picker->addItem(p.name, p.id);
            // An id of another business (or one deleted) shows the first, as the tabs do.
            if (chosen && p.id == *chosen)
                current = i;
        }
        m_picker->setCurrentIndex(current);
    }
    m_picker->setVisible(shown);
}

// Makes the picked row the partnership worked on. Nothing is shown from here: the page follows
// when the selected partnership's provider reports its change to refresh().
void PartnershipMainScreen::pick(int row)
{
    const QString id = m_picker->itemData(row).toString();
    // A row without data, such as -1, gives an empty string and changes nothing.
    if (id.isEmpty())
        return;
    // The new id is set before the selected partnership is invalidated, so that reading it again
    // starts from the new choice and not from the old one.
    selectedPartnershipIdProvider(m_scope).select(id);
    selectedPartnershipProvider(m_scope).invalidate();
}

void PartnershipMainScreen::showTab(int index)
{
    // With twelve tabs, 0 to 11 pass, while -1 and 12 are ignored. This check keeps m_current a
    // valid index for m_tabs and m_tabStack.
    if (index < 0 || index >= partnership_tabs::count)
        return;
    // Remembered even while the spinner, the error or the empty view is on show; that tab is then
    // made once a partnership arrives.
    m_current = index;
    m_strip->setCurrent(index);
    showOnScreen();
}

// Brings the tab stack in line with m_current and the area. It can be called at any time after the
// constructor has built the widgets, and makes at most one tab per call.
void PartnershipMainScreen::showOnScreen()
{
    const bool tabsShown = m_area->currentIndex() == tabsArea && m_partnership;
    if (tabsShown && !m_tabs[m_current]) {
        QWidget* holder = m_tabStack->widget(m_current);
        // The holder is the tab's parent, so the tab is deleted with the page unless deleteTabs()
        // does it earlier.
        PartnershipTab* made = partnership_tabs::make(m_current, *this, holder);
        holder->layout()->addWidget(made);
        m_tabs[m_current] = made;
        // The new tab gets its partnership before the loop below tells it that it is on screen, so
        // it already knows what to show by then.
        made->setPartnership(*m_partnership);
    }
    m_tabStack->setCurrentIndex(m_current);
    // Each made tab is told, not just the current one: the tab left behind hears false, and when
    // the area shows something other than the tabs they all do.
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i])
            m_tabs[i]->setOnScreen(tabsShown && i == m_current);
}

// Forgetting the partnership along with the tabs makes the next refresh() count whatever arrives
// as changed. m_current stays, so the same tab is opened for the new business.
void PartnershipMainScreen::dropTabs()
{
    deleteTabs();
    m_partnership.reset();
}

void PartnershipMainScreen::deleteTabs()
{
    for (PartnershipTab*& tab : m_tabs) {
        // Deleted at once, not later in the event loop. Deleting a null slot does nothing, and the
        // widget's destructor takes it out of its holder's layout; the slot is then nulled so that
        // showOnScreen() makes the tab again.
        delete tab;
        tab = nullptr;
    }
}

// Unlike dropTabs() it keeps m_partnership, so showOnScreen() can make the visible tab again right
// away; the others wait until they are opened.
void PartnershipMainScreen::remakeTabs()
{
    deleteTabs();
    showOnScreen();
}

bool PartnershipMainScreen::setPeriodLocked(bool locked)
{
    // Changed before storing and kept even if storing fails, so the page goes by the new value
    // while it is open, and the answer tells only about the device.
    m_periodLocked = locked;
    return partnership_periods::setPeriodLocked(locked);
}

void PartnershipMainScreen::setSeeding(bool seeding)
{
    // This flag is what turns away a second seedDemo(); disabling the button alone would not, as
    // the empty view and the tabs can ask for the demo too.
    m_seeding = seeding;
    m_demo->setEnabled(!seeding);
    // The spinner stands in for the icon while the demo loads.
    m_demo->setIcon(seeding ? QIcon() : makeIcon(IconKind::sparkle, Qt::white, 24));
    // Centred from the button's size at this moment: a button 40 wide and a spinner 18 wide put it
    // at (40 - 18) / 2 = 11.
    m_demoSpinner->move((m_demo->width() - m_demoSpinner->width()) / 2, (m_demo->height() - m_demoSpinner->height()) / 2);
    m_demoSpinner->setVisible(seeding);
}

// Sets what depends on the theme's colours, together with the picker's texts. It runs at the
// start, on a theme change and on a language change, and needs the widgets of both build methods.
void PartnershipMainScreen::restyle()
{
    m_picker->setToolTip(translate(QStringLiteral("Choose Partnership")));
    m_picker->setAccessibleName(m_picker->toolTip());
    const ThemeColors& c = KitTheme::colors();
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(c.error.name()));
    // A dropdown without underline on the coloured bar.
    m_picker->setStyleSheet(QStringLiteral("QComboBox { color: %1; background: %2; border: none; border-radius: 8px; padding: 4px 10px;"
                                           " min-height: 24px; font-weight: 600; }"
                                           "QComboBox::drop-down { border: none; width: 20px; }"
                                           "QComboBox::down-arrow { width: 10px; height: 10px; }"
                                           "QComboBox QAbstractItemView { color: %3; background: %4; }")
                                .arg(c.appBarForeground.name(), KitTheme::rgba(c.appBarForeground, 0.18), c.bodyLarge.name(), c.card.name()));
}

// A signal can't wait for a coroutine, so this and the next two methods start the task and return
// at once.
void PartnershipMainScreen::openCreateDialog()
{
    startDetached(openCreatePartnershipDialog(*this));
}

void PartnershipMainScreen::seedDemoData()
{
    startDetached(seedDemo());
}

// The task's answer is dropped here; a caller that needs to know whether it printed awaits
// printSummary() itself.
void PartnershipMainScreen::printPartnershipSummary()
{
    startDetached(printSummary());
}

// Loads the demo, switches to its business, then selects its partnership. Failures end in a snack
// bar here, so no exception of these steps reaches the caller.
QCoro::Task<> PartnershipMainScreen::seedDemo()
{
    // Runs before the first await, so a second request made while one is under way ends here
    // without touching the button.
    if (m_seeding)
        co_return;
    // The page can be closed during any await below. The pointer turns null then, and it is tested
    // before members are used again.
    QPointer<PartnershipMainScreen> self(this);
    setSeeding(true);
    DemoPartnershipLoad load;
    try {
        QCoro::Task<DemoPartnershipLoad> loading = loadDemoPartnership(this);
        load = co_await std::move(loading);
        // A load that brought nothing skips the switch and leaves the selection as it is.
        if (self && load.loaded()) {
            // The demo lives in its own business: the workspace shows that business's book.
            QCoro::Task<> switching = businessProvider().switchBusiness(load.businessId);
            co_await std::move(switching);
            if (self) {
                ProviderScope& scope = self->m_scope;
                // Selected only after the switch, since the id belongs to the demo's business and
                // means nothing in the one open before.
                selectedPartnershipIdProvider(scope).select(load.partnershipId);
                // Every book of the business, as after any load of it.
                partnershipsListProvider(scope).invalidate();
                // Invalidated only if the scope already holds it, as asking for the provider could
                // otherwise create a summary nobody is using.
                if (scope.contains<LiveCashSummaryNotifier>())
                    liveCashSummaryProvider(scope).invalidate();
            }
        }
    } catch (...) {
        if (self)
            SnackBar::show(self, translate(QStringLiteral("Error loading demo partnership: ")) + error_hooks::currentExceptionText(),
                           SnackKind::error);
    }
    // Placed after the try block, so the button comes back after success, after an empty load and
    // after an error alike.
    if (self)
        self->setSeeding(false);
}

// Reads partners, ledger and payouts, makes the PDF and opens the print dialog. The first step
// that fails leaves its text in error, which decides both the answer and the snack bar at the end.
QCoro::Task<bool> PartnershipMainScreen::printSummary()
{
    // Without a partnership on show it answers false and shows no message.
    if (!m_partnership)
        co_return false;
    QPointer<PartnershipMainScreen> self(this);
    // Copies, because a refresh during the awaits can replace or clear m_partnership; the
    // statement stays about the partnership it was started for.
    const PartnershipModel partnership = *m_partnership;
    const QString businessName = m_businessName;
    PartnershipRepository& repository = partnershipRepositoryProvider(m_scope);
    QString error;
    try {
        QCoro::Task<QueryOutcome<QList<PartnerModel>>> readingPartners = repository.getPartners(partnership.id);
        const QueryOutcome<QList<PartnerModel>> partners = co_await std::move(readingPartners);
        // The whole ledger: the statement's balances count every movement, not the page shown.
        QCoro::Task<QueryOutcome<QList<CapitalTransactionModel>>> readingLedger = repository.getCapitalLedger(partnership.id);
        const QueryOutcome<QList<CapitalTransactionModel>> ledger = co_await std::move(readingLedger);
        QCoro::Task<QueryOutcome<QList<PayoutModel>>> readingPayouts = repository.getPayouts(partnership.id);
        const QueryOutcome<QList<PayoutModel>> payouts = co_await std::move(readingPayouts);
        // Checked after all three reads. If both the ledger and the payouts failed, the message is
        // the ledger's, as it comes first here. The values are used below only when no error was
        // found.
        if (!partners.ok())
            error = partners.error;
        else if (!ledger.ok())
            error = ledger.error;
        else if (!payouts.ok())
            error = payouts.error;
        if (error.isEmpty()) {
            QString why;
            QCoro::Task<QByteArray> making = printed_partnership_report::generatePartnershipSummaryPdf(
                businessName, *partners.value, partnership, *payouts.value, *ledger.value, &why);
            QByteArray pdf = co_await std::move(making);
            // An empty result counts as a failure, and the message is then what the generator
            // wrote to why.
            if (pdf.isEmpty()) {
                error = why;
            } else {
                // The document's name starts with the partnership's code: P1 gives
                // "P1_Summary_Statement".
                QCoro::Task<> printing = printPdfWithDialog(std::move(pdf), partnership.code + QStringLiteral("_Summary_Statement"));
                co_await std::move(printing);
            }
        }
    } catch (...) {
        error = error_hooks::currentExceptionText();
    }
    if (error.isEmpty())
        co_return true;
    // The answer is still returned when the page is gone; only the message is left out.
    if (self)
        SnackBar::show(self, translate(QStringLiteral("The summary statement was not printed: ")) + error, SnackKind::error);
    co_return false;
}

// Finds the active business's name for the statement and the tabs. m_businessName changes without
// a signal, so a reader gets the new name only by calling businessName() again.
QCoro::Task<> PartnershipMainScreen::loadBusinessInfo()
{
    QPointer<PartnershipMainScreen> self(this);
    try {
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        // Tested before m_scope is used below, which is a member of a page that may be closed by
        // now. Without an active business the name stays as it was.
        if (!self || businessId.isEmpty())
            co_return;
        QCoro::Task<PartnershipWrite> making = partnershipRepositoryProvider(m_scope).ensureTablesCreated();
        const PartnershipWrite tables = co_await std::move(making);
        // If the tables can't be made, the name is not touched either.
        if (!self || !tables.ok())
            co_return;
        // Stays when the id is not in the list or its name is only blanks, so the name of a
        // business open before doesn't linger.
        QString name = QStringLiteral("My Business");
        for (const Business& b : businessProvider().state().businesses)
            if (b.id == businessId) {
                if (!b.name.trimmed().isEmpty())
                    name = b.name;
                break;
            }
        self->m_businessName = name;
    } catch (...) {
        // The start goes on with "My Business".
    }
}

void registerPartnershipMainScreen()
{
    // Each call of the factory makes a new page without a parent; the route's arguments are not
    // used.
    PageRegistry::instance().add(QStringLiteral("PartnershipMainScreen"), [](const QVariantMap&) { return new PartnershipMainScreen; });
}

} // namespace tv

#include "moc_partnership_main_screen.cpp"
