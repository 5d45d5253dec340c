/*
 * Shows the tax-authority settings of the business in two tabs, the setup steps and the audit
 * trail, under either a phone or a desktop header. The profile comes from FbrScreenSource:
 * refresh() runs once at construction and again on profileChanged, picks the loading, error or
 * tabs page and hands the profile to each setup card. The two headers have a tab bar each, and
 * selectTab() keeps both in step with the one shared stack of pages. The last function registers
 * the page and the module's hooks for the payment and saved-bill code.
 */
#include "fbr_settings_screen.h"

#include "core/utils/start_only.h"
#include "features/tax_authority/widgets/fbr_audit_tab.h"
#include "features/tax_authority/widgets/fbr_choice_step.h"
#include "features/tax_authority/widgets/fbr_compliance_banner.h"
#include "features/tax_authority/widgets/fbr_eligibility_step.h"
#include "features/tax_authority/widgets/fbr_module_card.h"
#include "features/tax_authority/widgets/fbr_production_step.h"
#include "features/tax_authority/widgets/fbr_sandbox_step.h"
#include "features/tax_authority/widgets/fbr_screen_source.h"
#include "features/tax_authority/widgets/fbr_tax_profile_step.h"
#include "features/tax_authority/widgets/payment_fbr_part.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/pos/widgets/payment_frame_tax.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "l10n/translate.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>

namespace tv {

namespace {

constexpr int kFbrPageWidth = 1000;
constexpr int kFbrDeskTabsWidth = 300;
// The values are indexes into m_state, so they must follow the order in which the constructor adds
// its pages.
enum FbrStatePage { fbrLoadingPage, fbrErrorPage, fbrTabsPage };

QTabBar* fbrTabBar(const char* name, const QString& first, const QString& second, QWidget* parent)
{
    auto* tabs = new QTabBar(parent);
    tabs->setObjectName(QLatin1String(name));
    tabs->setExpanding(true);
    tabs->setDrawBase(false);
    // A tab's "&" marks its shortcut letter; these texts mean the word.
    tabs->addTab(QString(first).replace(u'&', QStringLiteral("&&")));
    // Without the doubling, "Integration & Setup" would lose its "&" and take the next character
    // as a shortcut.
    tabs->addTab(QString(second).replace(u'&', QStringLiteral("&&")));
    return tabs;
}

} // namespace

// Builds the whole widget tree first, then connects, then applies the layout and the profile. The
// slots use the tab bars, pages and cards without checking them for null, so nothing may reach
// them before all of these exist.
FbrSettingsScreen::FbrSettingsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("FbrSettingsScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);

    auto* layouts = new QWidget;
    layouts->setObjectName("fbrLayouts");
    auto* column = new QVBoxLayout(layouts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_bar = new AppBar(translate(QStringLiteral("FBR Digital Invoicing")), layouts);
    m_bar->titleLabel()->setObjectName("fbrNarrowTitle");
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    column->addWidget(m_bar);
    m_narrowTabs = fbrTabBar("fbrNarrowTabs", translate(QStringLiteral("Integration & Setup")), translate(QStringLiteral("API Audit Trail")),
                             layouts);
    column->addWidget(m_narrowTabs);
    // Also creates m_deskTabs, which the connections below need.
    m_deskHeader = buildDeskHeader();
    column->addWidget(m_deskHeader);

    m_state = new QStackedWidget(layouts);
    m_state->setObjectName("fbrState");
    auto* loading = new QWidget;
    auto* loadingColumn = new QVBoxLayout(loading);
    auto* spinner = new Spinner(36, loading);
    spinner->setObjectName("fbrLoading");
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    m_state->addWidget(loading);
    auto* errorPage = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorPage);
    errorColumn->setContentsMargins(24, 24, 24, 24);
    m_error = textLabel(QString(), "bodyLarge", errorPage, Qt::AlignCenter);
    m_error->setObjectName("fbrLoadError");
    // The error text comes from outside this screen; as plain text, a "<" in it is shown and not
    // taken for markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(KitTheme::colors().error.name()));
    errorColumn->addWidget(m_error, 0, Qt::AlignCenter);
    m_state->addWidget(errorPage);
    m_pages = new QStackedWidget;
    m_pages->setObjectName("fbrPages");
    // The order matters: selectTab() uses the tab index as the page index, with setup at 0 and the
    // audit trail at 1.
    m_pages->addWidget(buildSetupTab());
    m_audit = new FbrAuditTab;
    m_pages->addWidget(m_audit);
    m_state->addWidget(m_pages);
    column->addWidget(m_state, 1);

    m_frame = new DesktopLayoutScaffold(layouts, QStringLiteral("/fbr-settings"), translate(QStringLiteral("FBR Digital Invoicing")), this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_frame);

    connect(m_frame, &DesktopLayoutScaffold::framedChanged, this, &FbrSettingsScreen::showLayoutFor);
    connect(m_narrowTabs, &QTabBar::currentChanged, this, &FbrSettingsScreen::selectTab);
    connect(m_deskTabs, &QTabBar::currentChanged, this, &FbrSettingsScreen::selectTab);
    connect(&FbrScreenSource::current(), &FbrScreenSource::profileChanged, this, &FbrSettingsScreen::refresh);
    // framedChanged and profileChanged only tell of later changes, so the present state is applied
    // by hand once.
    showLayoutFor(m_frame->isFramed());
    refresh();
}

QWidget* FbrSettingsScreen::buildDeskHeader()
{
    auto* header = new QFrame;
    header->setObjectName("fbrDeskHeader");
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(32, 16, 32, 12);
    row->setSpacing(14);
    auto* icon = new QLabel(header);
    icon->setPixmap(makeIcon(IconKind::bank, KitTheme::colors().primary, 36).pixmap(36, 36));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = textLabel(translate(QStringLiteral("FBR Digital Invoicing Integration (REZ)")), "bodyLarge", header);
    title->setObjectName("fbrDeskTitle");
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    texts->addWidget(title);
    QLabel* subtitle = textLabel(translate(QStringLiteral("Optional Statutory Module for Tier-1 & General Retailers")), "bodyMedium", header);
    subtitle->setObjectName("fbrDeskSubtitle");
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    m_deskTabs = fbrTabBar("fbrDeskTabs", translate(QStringLiteral("Settings & Setup")), translate(QStringLiteral("Audit Trail & Logs")),
                           header);
    m_deskTabs->setFixedWidth(kFbrDeskTabsWidth);
    row->addWidget(m_deskTabs, 0, Qt::AlignBottom);
    // Shown only in the desktop frame, which is wide enough: the window may still narrow past it
    // to the phone layout, where the header gives way to the app bar.
    header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return header;
}

// Creates the cards that refresh() and resizeEvent() work on. The banner and the module card sit
// outside m_steps, so they stay visible when the steps are hidden for a module that is switched
// off.
QWidget* FbrSettingsScreen::buildSetupTab()
{
    auto* column = new QWidget;
    column->setObjectName("fbrSetupColumn");
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_banner = new FbrComplianceBanner(column);
    layout->addWidget(m_banner);
    m_module = new FbrModuleCard(column);
    layout->addWidget(m_module);

    m_steps = new QWidget(column);
    m_steps->setObjectName("fbrSteps");
    auto* steps = new QVBoxLayout(m_steps);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(16);
    m_taxProfile = new FbrTaxProfileStep(m_steps);
    m_eligibility = new FbrEligibilityStep(m_steps);
    m_integrator = FbrChoiceStep::integratorStep(m_steps);
    m_sandbox = new FbrSandboxStep(m_steps);
    m_production = new FbrProductionStep(m_steps);
    m_defaultMode = FbrChoiceStep::defaultModeStep(m_steps);
    // The order of this list is the order on the page. The casts give the different step classes
    // one common type, which the braced list needs.
    for (QWidget* step : {static_cast<QWidget*>(m_taxProfile), static_cast<QWidget*>(m_eligibility), static_cast<QWidget*>(m_integrator),
                          static_cast<QWidget*>(m_sandbox), static_cast<QWidget*>(m_production), static_cast<QWidget*>(m_defaultMode)})
        steps->addWidget(step);
    layout->addWidget(m_steps);
    layout->addStretch(1);

    // The margins given here are those of the phone layout; showLayoutFor() replaces them as soon
    // as it runs.
    m_setupScroll = scrollColumn(column, {.maxWidth = kFbrPageWidth, .margins = {16, 16, 16, 28}});
    m_setupScroll->setObjectName("fbrSetupTab");
    return m_setupScroll;
}

// Swaps the app bar and its tabs for the desktop header, or back. The pages below are the same
// widgets in both layouts, so the open tab and its contents survive the switch.
void FbrSettingsScreen::showLayoutFor(bool framed)
{
    m_bar->setVisible(!framed);
    m_narrowTabs->setVisible(!framed);
    m_deskHeader->setVisible(framed);
    const int side = framed ? 32 : 16;
    // Reaches the layout that sets the margins around the setup column. Framed gives 32, 20, 32,
    // 28 and narrow gives 16, 16, 16, 28.
    if (QLayout* margins = m_setupScroll->widget()->layout())
        margins->setContentsMargins(side, framed ? 20 : 16, side, 28);
}

// Called by whichever bar the user changed, the hidden one included in the update so that it shows
// the right tab after a layout switch.
void FbrSettingsScreen::selectTab(int index)
{
    for (QTabBar* tabs : {m_narrowTabs, m_deskTabs}) {
        // Setting the index would emit currentChanged and call this function again from inside
        // itself; the blocker holds the signal back for this bar until the end of the loop step.
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(index);
    }
    m_pages->setCurrentIndex(index);
    // The audit trail is reloaded each time its tab is selected; refresh() does not touch it.
    if (index == 1)
        m_audit->reload();
}

void FbrSettingsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Judged by the new width of the whole screen, not by that of the setup column. At exactly
    // kStackBelow the steps are not stacked.
    const bool stacked = event->size().width() < kStackBelow;
    m_taxProfile->setStacked(stacked);
    m_sandbox->setStacked(stacked);
    m_production->setStacked(stacked);
}

// Can be called at any time and as often as needed. It changes m_state but not m_pages, so the
// chosen tab is kept while the loading or error page covers it.
void FbrSettingsScreen::refresh()
{
    const FbrScreenSource& source = FbrScreenSource::current();
    const std::optional<FbrSettingsModel> profile = source.profile();
    // Checked before the profile: a load error is shown even when the source still holds a
    // profile.
    if (!source.loadError().isEmpty()) {
        m_error->setText(translate(QStringLiteral("Error loading FBR settings: %1")).arg(source.loadError()));
        m_state->setCurrentIndex(fbrErrorPage);
        return;
    }
    // Neither an error nor a profile means there is nothing to show yet, so the spinner stays
    // until the next profileChanged.
    if (!profile) {
        m_state->setCurrentIndex(fbrLoadingPage);
        return;
    }
    m_state->setCurrentIndex(fbrTabsPage);
    m_banner->setProfile(*profile);
    m_module->setProfile(*profile);
    // The steps get the profile below even while hidden, so they are up to date when the module is
    // switched on.
    m_steps->setVisible(profile->isEnabled);
    m_taxProfile->setProfile(*profile);
    m_eligibility->setProfile(*profile);
    m_integrator->setProfile(*profile);
    m_sandbox->setProfile(*profile);
    m_production->setProfile(*profile);
    m_defaultMode->setProfile(*profile);
}

// Ties the module to the rest of the app. The page and the payment part are registered as
// factories, so each request makes a new object and none is built here.
TV_START_ONLY void registerTaxAuthorityPages()
{
    PageRegistry::instance().add(QStringLiteral("FbrSettingsScreen"), [](const QVariantMap&) { return new FbrSettingsScreen; });
    installPaymentTaxAuthority([] { return std::make_unique<PaymentFbrPart>(); });
    installSavedBillReporter(reportFbrSavedBill);
}

} // namespace tv

#include "moc_fbr_settings_screen.cpp"
