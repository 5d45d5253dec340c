#include "printer_studio_screen.h"

#include "core/utils/start_only.h"
#include "features/printer_studio/services/studio_logo.h"
#include "features/printer_studio/services/studio_sample_receipt.h"
#include "features/printer_studio/widgets/studio_columns_tab.h"
#include "features/printer_studio/widgets/studio_content_tab.h"
#include "features/printer_studio/widgets/studio_margins_tab.h"
#include "features/printer_studio/widgets/studio_preview_pane.h"
#include "features/printer_studio/widgets/studio_printer_session.h"
#include "features/printer_studio/widgets/studio_printers_tab.h"
#include "features/printer_studio/widgets/studio_sample_catalog_tab.h"

#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/utils/two_line_caption.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/business/state/business_notifier.h"
#include "features/printer/state/printer_studio_notifier.h"
#include "l10n/translate.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <chrono>

namespace tv {

namespace {

using namespace std::chrono_literals;

QString testPrintText(const PrinterStudioSettingsModel& profile)
{
    const bool chosen = !profile.preferredPrinterName.value_or(QString()).trimmed().isEmpty();
    return chosen ? translate(QStringLiteral("Test Print")) : translate(QStringLiteral("Print Test"));
}

// The settings pane wants its width beside the preview but, like every page, gives way to a
// window narrower than that.
class CalibrationPane : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {PrinterStudioScreen::kPaneWidth, QWidget::sizeHint().height()}; }
};

} // namespace

PrinterStudioScreen::PrinterStudioScreen(QWidget* parent)
    : QWidget(parent), m_store(&printerStudioProvider()), m_logo(new StudioLogo(this))
{
    setObjectName("PrinterStudioScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    m_session = new StudioPrinterSession(this, [this](const PrinterStudioSettingsModel& p) { return sampleReceipt(p); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildAppBar());

    m_body = new QBoxLayout(QBoxLayout::LeftToRight);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_pane = buildCalibrationPane();
    m_divider = new QFrame(this);
    m_divider->setObjectName("studioDivider");
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(KitTheme::colors().fieldBorder.name()));
    m_preview = new StudioPreviewPane(this);
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_body->addWidget(m_pane);
    m_body->addWidget(m_divider);
    m_body->addWidget(m_preview, 1);
    column->addLayout(m_body, 1);
    arrange(width() >= kSideBySideWidth);

    connect(m_store, &PrinterStudioNotifier::changed, this, &PrinterStudioScreen::refresh);
    connect(&businessProvider(), &BusinessNotifier::changed, this, &PrinterStudioScreen::refresh);
    connect(m_logo, &StudioLogo::changed, this, [this] {
        m_preview->forgetPreviewKey();
        refresh();
    });
    connect(m_session, &StudioPrinterSession::changed, this, &PrinterStudioScreen::refresh);
    connect(m_session, &StudioPrinterSession::presetApplied, this, [this] {
        m_preview->forgetPreviewKey();
        refresh();
    });
    const auto edit = [this](PrinterStudioSettingsModel p) { update(p); };
    connect(m_marginsTab, &StudioMarginsTab::edited, this, edit);
    connect(m_columnsTab, &StudioColumnsTab::edited, this, edit);
    connect(m_contentTab, &StudioContentTab::edited, this, edit);
    connect(m_printersTab, &StudioPrintersTab::edited, this, edit);

    refresh();
    startDetached(m_session->discoverPrinters());
    m_logo->scheduleLookup();
}

PrinterStudioScreen::~PrinterStudioScreen()
{
    // Leaving stores the edits that were still settling.
    if (m_store && m_store->hasPendingWrite())
        startDetached(m_store->flush());
}

QWidget* PrinterStudioScreen::buildAppBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* bar = toolAppBar("studioAppBar", this, &row);

    QToolButton* back = appBarTool(IconKind::back, translate(QStringLiteral("Back")), "studioBack", bar);
    connect(back, &QToolButton::clicked, this, [] {
        auto& router = routerProvider();
        if (router.canPop())
            router.pop();
        else
            router.go(QStringLiteral("/pos"));
    });
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto* title = new ElidedLabel(translate(QStringLiteral("Printer Studio")), "bodyLarge", 1, bar);
    title->setObjectName("studioTitle");
    QFont f = title->font();
    f.setPointSizeF(14);
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    auto* subtitle = new ElidedLabel(translate(QStringLiteral("Universal Printer Calibration, Margins & Live Multi-Item Preview")),
                                     "bodySmall", 1, bar);
    subtitle->setObjectName("studioSubtitle");
    QFont small = subtitle->font();
    small.setPointSizeF(8.5);
    subtitle->setFont(small);
    for (QLabel* l : {static_cast<QLabel*>(title), static_cast<QLabel*>(subtitle)}) {
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setStyleSheet(QStringLiteral("color: white;"));
    }
    titles->addWidget(title);
    titles->addWidget(subtitle);

    m_refresh = appBarTool(IconKind::refresh, translate(QStringLiteral("Refresh Printers")), "studioRefresh", bar);
    m_refreshSpinner = new Spinner(20, bar);
    m_refreshSpinner->setObjectName("studioRefreshSpinner");
    m_refreshSpinner->setColor(QColor(Qt::white));
    m_refreshSpinner->hide();
    connect(m_refresh, &QToolButton::clicked, this, [this] { startDetached(m_session->discoverPrinters()); });
    m_guide = appBarTextAction(IconKind::help, translate(QStringLiteral("Setup Guide")), "studioGuide", bar);
    connect(m_guide, &QToolButton::clicked, this, [this] { startDetached(m_session->openPrinterGuide(m_store->state())); });
    m_pdfPreview = appBarTextAction(IconKind::pdf, translate(QStringLiteral("PDF Preview")), "studioPdfPreview", bar);
    connect(m_pdfPreview, &QToolButton::clicked, this, [this] { startDetached(m_session->previewRealPdf(m_store->state())); });
    m_testPrint = appBarTextAction(IconKind::printer, translate(QStringLiteral("Print Test")), "studioTestPrint", bar);
    connect(m_testPrint, &QToolButton::clicked, this, [this] { startDetached(m_session->directTestPrint(m_store->state())); });

    m_menu = appBarTool(IconKind::more, translate(QStringLiteral("More")), "studioMenu", bar);
    m_menu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_menu);
    menu->setObjectName("studioMenuList");
    QAction* save = menu->addAction(translate(QStringLiteral("Save & Sync Profile")));
    save->setData(QStringLiteral("save"));
    save->setObjectName("studioMenuSave");
    QAction* reset = menu->addAction(translate(QStringLiteral("Reset Safe Margins & Defaults")));
    reset->setData(QStringLiteral("reset_defaults"));
    reset->setObjectName("studioMenuReset");
    connect(save, &QAction::triggered, this, [this] { startDetached(saveAndConfirm()); });
    connect(reset, &QAction::triggered, this, [this] { startDetached(resetToDefaults()); });
    m_menu->setMenu(menu);

    row->addWidget(back);
    row->addLayout(titles, 1);
    row->addWidget(m_refresh);
    row->addWidget(m_refreshSpinner);
    row->addWidget(m_guide);
    row->addWidget(m_pdfPreview);
    row->addWidget(m_testPrint);
    row->addWidget(m_menu);
    return bar;
}

QWidget* PrinterStudioScreen::buildCalibrationPane()
{
    auto* pane = new CalibrationPane(this);
    pane->setObjectName("studioCalibrationPane");
    pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tabs = new QTabBar(pane);
    m_tabs->setObjectName("studioTabs");
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideNone);
    const std::pair<IconKind, const char*> tabs[] = {{IconKind::printer, "Printers & Presets"},
                                                      {IconKind::receipt, "Margins & Size"},
                                                      {IconKind::category, "Columns & Font"},
                                                      {IconKind::image, "Receipt Content"},
                                                      {IconKind::basket, "Test Items (39–400)"}};
    for (const auto& [icon, text] : tabs)
        m_tabs->addTab(makeIcon(icon, KitTheme::colors().primary, 18), translateLabel(QString::fromUtf8(text)));
    column->addWidget(m_tabs);

    m_pages = new QStackedWidget(pane);
    m_pages->setObjectName("studioPages");
    m_printersTab = new StudioPrintersTab(m_session, m_pages);
    m_marginsTab = new StudioMarginsTab(m_pages);
    m_columnsTab = new StudioColumnsTab(m_pages);
    m_contentTab = new StudioContentTab(m_logo, m_pages);
    m_catalogTab = new StudioSampleCatalogTab(m_pages);
    for (QWidget* page : {static_cast<QWidget*>(m_printersTab), static_cast<QWidget*>(m_marginsTab), static_cast<QWidget*>(m_columnsTab),
                          static_cast<QWidget*>(m_contentTab), static_cast<QWidget*>(m_catalogTab)})
        m_pages->addWidget(page);
    column->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    auto* saveBar = new QWidget(pane);
    saveBar->setObjectName("studioSaveBar");
    auto* saveRow = new QHBoxLayout(saveBar);
    saveRow->setContentsMargins(12, 8, 12, 8);
    m_save = new KitButton(translateLabel(QStringLiteral("Save & Apply to All Prints")), ButtonKind::filled, IconKind::check, saveBar);
    m_save->setObjectName("studioSave");
    // A label too long for a phone's line (400 px less the bar's margins) takes two lines.
    m_save->ensurePolished();
    if (m_save->sizeHint().width() > 400 - 2 * 12 - 24) {
        m_save->setToolTip(translate(QStringLiteral("Save & Apply to All Prints")));
        m_save->setText(twoLineCaption(m_save->text()));
    }
    connect(m_save, &QPushButton::clicked, this, [this] { startDetached(saveAndConfirm()); });
    saveRow->addWidget(m_save);
    column->addWidget(saveBar);
    return pane;
}

void PrinterStudioScreen::selectTab(Tab tab)
{
    m_tabs->setCurrentIndex(int(tab));
}

void PrinterStudioScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width() >= kSideBySideWidth);
}

QSize PrinterStudioScreen::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    least.setWidth(std::max(m_pane->minimumSizeHint().width(), m_preview->minimumSizeHint().width()));
    return least;
}

void PrinterStudioScreen::arrange(bool sideBySide)
{
    m_sideBySide = sideBySide;
    // A narrow window keeps the bar's actions as icons, their names as tips.
    for (QToolButton* action : {m_guide, m_pdfPreview, m_testPrint})
        action->setToolButtonStyle(sideBySide ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    m_body->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (sideBySide) {
        m_pane->setMaximumWidth(kPaneWidth);
        m_divider->setFixedWidth(1);
        m_divider->setMinimumHeight(0);
        m_divider->setMaximumHeight(QWIDGETSIZE_MAX);
        m_body->setStretch(0, 0);
        m_body->setStretch(2, 1);
        m_pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        m_pane->setMaximumWidth(QWIDGETSIZE_MAX);
        m_divider->setFixedHeight(1);
        m_divider->setMinimumWidth(0);
        m_divider->setMaximumWidth(QWIDGETSIZE_MAX);
        m_body->setStretch(0, 5);
        m_body->setStretch(2, 6);
        // A short window shrinks both halves toward their minimum and would ignore the
        // stretch; ignoring their height hints keeps the five-to-six split at any height.
        m_pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    }
}

ReceiptDocumentData PrinterStudioScreen::sampleReceipt(const PrinterStudioSettingsModel& profile)
{
    return buildStudioSampleReceipt(profile, StudioSampleShop::current(), m_logo->resolveBytes());
}

void PrinterStudioScreen::refresh()
{
    if (!m_store)
        return;
    const PrinterStudioSettingsModel& profile = m_store->state();
    syncTextFields(profile);
    m_printersTab->setProfile(profile);
    m_marginsTab->setProfile(profile);
    m_columnsTab->setProfile(profile);
    m_contentTab->setProfile(profile);
    m_catalogTab->setProfile(profile);
    m_preview->setReceipt(profile, sampleReceipt(profile));
    refreshBar();
}

void PrinterStudioScreen::refreshBar()
{
    const bool discovering = m_session->isDiscovering();
    m_refresh->setVisible(!discovering);
    m_refresh->setEnabled(!discovering);
    m_refreshSpinner->setVisible(discovering);
    const bool printing = m_session->isTestPrinting();
    m_pdfPreview->setEnabled(!printing);
    m_testPrint->setEnabled(!printing);
    if (m_store) {
        const QString test = testPrintText(m_store->state());
        m_testPrint->setText(test);
        m_testPrint->setToolTip(test);
        m_testPrint->setAccessibleName(test);
    }
}

void PrinterStudioScreen::syncTextFields(const PrinterStudioSettingsModel& profile)
{
    if (!m_textsSyncedFor.isEmpty() && m_textsSyncedFor == profile.businessId)
        return;
    m_contentTab->fillNotes(profile);
    m_printersTab->fillBluetoothLabel(profile);
    // Until the stored profile has arrived the fields follow it, so a save never writes the
    // defaults' notes over the stored ones.
    m_textsSyncedFor = profile.businessId;
}

void PrinterStudioScreen::update(const PrinterStudioSettingsModel& profile)
{
    if (m_store)
        m_store->updateLive(profile);
}

QCoro::Task<> PrinterStudioScreen::saveAndConfirm()
{
    QPointer<PrinterStudioScreen> self(this);
    if (!m_store)
        co_return;
    PrinterStudioSettingsModel profile = m_store->state();
    profile.headerNote = m_contentTab->headerNoteText().trimmed();
    profile.footerNote = m_contentTab->footerNoteText().trimmed();
    const bool saved = co_await m_store->saveSettings(std::move(profile));
    if (!self)
        co_return;
    if (saved)
        SnackBar::show(this, translate(QStringLiteral("Printer Studio settings saved & active for all bills!")), SnackKind::success, 4s);
    else
        SnackBar::show(this, translate(QStringLiteral("Printer Studio settings could not be saved.")), SnackKind::error, 4s);
}

QCoro::Task<> PrinterStudioScreen::resetToDefaults()
{
    QPointer<PrinterStudioScreen> self(this);
    if (!m_store)
        co_return;
    const bool reset = co_await m_store->resetToSafeDefaults();
    if (!self)
        co_return;
    if (!reset) {
        SnackBar::show(this, translate(QStringLiteral("Printer Studio settings could not be reset.")), SnackKind::error, 4s);
        co_return;
    }
    m_textsSyncedFor.clear();
    refresh();
    SnackBar::show(this, translate(QStringLiteral("Printer Studio reset to safe defaults.")), SnackKind::info, 4s);
}

TV_START_ONLY void registerPrinterStudioPages()
{
    PageRegistry::instance().add(QStringLiteral("PrinterStudioScreen"), [](const QVariantMap&) { return new PrinterStudioScreen; });
}

} // namespace tv

#include "moc_printer_studio_screen.cpp"
