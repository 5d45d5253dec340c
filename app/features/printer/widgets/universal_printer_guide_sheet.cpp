#include "universal_printer_guide_sheet.h"

#include "core/app_context.h"
#include "core/config/build_settings.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/url_launcher_plugin.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_badge.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/text_label.h"
#include "features/printer/services/printer_preset_recommendation.h"
#include "features/printer/services/thermal_printer_name.h"
#include "l10n/locale_notifier.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

constexpr int kStepNumberSide = 22;
constexpr int kCardMarkSide = 36;
constexpr int kStatusIconSide = 22;
constexpr int kChipIconSide = 18;
constexpr int kNamesInCount = 3;
// Below this panel width the two actions stand one above the other.
constexpr int kActionsSideBySideWidth = 520;
constexpr QChar kRightToLeftMark{0x200F};
constexpr QChar kWordJoiner{0x2060};
constexpr int kRightToLeftRoom = 6;

// Found a receipt printer: green; anything less: amber; a broken queue: red.
const QColor kGreen{0x16, 0xA3, 0x4A};
const QColor kAmber{0xD9, 0x77, 0x06};
const QColor kRed{0xDC, 0x26, 0x26};

const IconKind kChipIcons[] = {IconKind::receipt, IconKind::scanner, IconKind::document, IconKind::bluetooth};
const IconKind kTabIcons[] = {IconKind::usb, IconKind::globe, IconKind::bluetooth, IconKind::repair};
// The marks of each tab's two cards.
const IconKind kCardIcons[4][2] = {{IconKind::usb, IconKind::download},
                                   {IconKind::globe, IconKind::crop},
                                   {IconKind::bluetooth, IconKind::scanner},
                                   {IconKind::document, IconKind::error}};
constexpr int kDesktopTab = 0;
constexpr int kMobileTab = 2;
constexpr int kFixTab = 3;

// A line icon on a rounded square tinted with its own colour: the marks of the step cards.
class GuideMark : public QWidget {
public:
    GuideMark(IconKind icon, std::optional<QColor> colour, QWidget* parent)
        : QWidget(parent), m_icon(icon), m_colour(std::move(colour))
    {
        setFixedSize(kCardMarkSide, kCardMarkSide);
        KitTheme::follow(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor colour = m_colour.value_or(KitTheme::colors().primary);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor halo = colour;
        halo.setAlphaF(0.14f);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        paintIcon(p, m_icon, QRectF(rect()).adjusted(8, 8, -8, -8), colour);
    }

private:
    IconKind m_icon;
    std::optional<QColor> m_colour;
};

QString linkAddress(GuideLink link)
{
    const PrinterGuideLinks links = printerGuideLinks();
    switch (link) {
    case GuideLink::epsonPos:
        return links.epsonPos;
    case GuideLink::xprinter:
        return links.xprinter;
    case GuideLink::rongta:
        return links.rongta;
    case GuideLink::starMicronics:
        return links.starMicronics;
    case GuideLink::mht:
        return links.mht;
    case GuideLink::zebraLabel:
        return links.zebraLabel;
    case GuideLink::rawBtStore:
        return links.rawBtStore;
    case GuideLink::bluetoothPrintApps:
        return links.bluetoothPrintApps;
    }
    return {};
}

QLabel* iconLabel(QWidget* parent, int side)
{
    auto* icon = new QLabel(parent);
    icon->setFixedSize(side, side);
    return icon;
}

void setIcon(QLabel* label, IconKind kind, const QColor& colour)
{
    const int side = label->width();
    label->setPixmap(makeIcon(kind, colour, side).pixmap(side, side));
}

KitButton* smallButton(const QString& text, ButtonKind kind, IconKind icon, const char* name, QWidget* parent)
{
    auto* button = new KitButton(text, kind, icon, parent);
    button->setObjectName(name);
    button->setProperty("guideSmall", true);
    return button;
}

// The property a style sheet reads has changed: it has to read it again.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

PrinterGuideLang resolvePrinterGuideLang(const AppLocale* appLocale)
{
    if (!appLocale)
        return PrinterGuideLang::en;
    if (appLocale->countryCode == QLatin1String("ROMAN"))
        return PrinterGuideLang::roman;
    const QString& code = appLocale->languageCode;
    if (code == QLatin1String("ur_roman") || code == QLatin1String("roman"))
        return PrinterGuideLang::roman;
    return code == QLatin1String("ur") ? PrinterGuideLang::ur : PrinterGuideLang::en;
}

UniversalPrinterGuideSheet::UniversalPrinterGuideSheet(QList<ReceiptPrinter> detectedPrinters, PrinterGuideActions actions, QWidget* parent)
    : BottomSheet(parent), m_printers(std::move(detectedPrinters)), m_actions(std::move(actions))
{
    setObjectName("universalPrinterGuideSheet");
    auto* content = contentLayout();
    content->setContentsMargins(16, 28, 16, 0);
    content->setSpacing(10);
    content->addWidget(buildHeader());
    content->addWidget(buildChips());
    content->addWidget(buildStatus());
    if (QWidget* row = buildActions())
        content->addWidget(row);

    m_tabs = new QTabBar(panel());
    m_tabs->setObjectName("guideTabs");
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setFocusPolicy(Qt::TabFocus);
    for (int i = 0; i < 4; ++i)
        m_tabs->addTab(QString());
    auto* tabbed = new QVBoxLayout;
    tabbed->setSpacing(0);
    tabbed->addWidget(m_tabs);
    auto* divider = new QFrame(panel());
    divider->setObjectName("guideDivider");
    divider->setFixedHeight(1);
    tabbed->addWidget(divider);
    m_pages = new QStackedWidget(panel());
    m_pages->setObjectName("guidePages");
    for (int tab = 0; tab < 4; ++tab)
        m_pages->addWidget(buildPage(tab));
    tabbed->addWidget(m_pages, 1);
    content->addLayout(tabbed, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    KitTheme::follow(this, [this] {
        restyle();
        retranslate(); // the icons are painted in the theme's colours
    });
    // Without a pill of its own the sheet speaks what the app speaks, also after a change.
    if (AppContext::hasCurrent())
        connect(&localeProvider(), &Notifier::changed, this, [this] {
            if (!m_lang) {
                restyle();
                retranslate();
            }
        });
    restyle();
    retranslate();
    if (m_printers.isEmpty())
        startDetached(scan());
}

QWidget* UniversalPrinterGuideSheet::buildHeader()
{
    auto* band = new QFrame(panel());
    band->setObjectName("guideHeader");
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(14, 12, 10, 12);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new IconBadge(IconKind::printer, 44, 10, band), 0, Qt::AlignTop);
    auto* headings = new QVBoxLayout;
    headings->setSpacing(2);
    m_title = textLabel(QString(), "title", band);
    m_title->setObjectName("guideTitle");
    m_subtitle = textLabel(QString(), "bodyMedium", band);
    m_subtitle->setObjectName("guideSubtitle");
    headings->addWidget(m_title);
    headings->addWidget(m_subtitle);
    top->addLayout(headings, 1);
    m_close = new QToolButton(band);
    m_close->setObjectName("guideClose");
    m_close->setAutoRaise(true);
    m_close->setIconSize(QSize(22, 22));
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(top);

    // The pills go on a second line when the label and they do not fit on one.
    auto* languages = new FlowLayout(nullptr, 8, 6);
    m_langIcon = iconLabel(band, 20);
    m_langIcon->setObjectName("guideLangIcon");
    languages->addWidget(m_langIcon);
    m_langLabel = textLabel(QString(), "fieldLabel", band);
    m_langLabel->setObjectName("guideLangLabel");
    m_langLabel->setWordWrap(false);
    languages->addWidget(m_langLabel);
    // The pills stay together on one line.
    auto* pills = new QWidget(band);
    pills->setObjectName("guideLangPills");
    auto* pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(6);
    for (PrinterGuideLang lang : kPrinterGuideLangs) {
        KitButton* pill = chipButton(printerGuideLangName(lang), pills);
        pill->setObjectName("guideLangPill");
        // Naskh stands taller than Latin letters; the three take the tallest one's height.
        pill->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        pillRow->addWidget(pill);
        m_pills.append(pill);
        connect(pill, &QPushButton::clicked, this, [this, lang] { setLang(lang); });
    }
    languages->addWidget(pills);
    column->addLayout(languages);
    return band;
}

QWidget* UniversalPrinterGuideSheet::buildChips()
{
    auto* row = new QWidget;
    row->setObjectName("guideChipRow");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        auto* chip = new QFrame(row);
        chip->setObjectName("guideHardwareChip");
        auto* inside = new QHBoxLayout(chip);
        inside->setContentsMargins(10, 6, 12, 6);
        inside->setSpacing(6);
        QLabel* icon = iconLabel(chip, kChipIconSide);
        inside->addWidget(icon);
        QLabel* text = textLabel(QString(), "bodyMedium", chip);
        text->setObjectName("guideChipText");
        text->setWordWrap(false);
        inside->addWidget(text);
        line->addWidget(chip);
        m_chipIcons.append(icon);
        m_chipTexts.append(text);
    }
    line->addStretch(1);

    auto* scroll = new QScrollArea(panel());
    scroll->setObjectName("guideChips");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(row);
    return scroll;
}

QWidget* UniversalPrinterGuideSheet::buildStatus()
{
    auto* bar = new QFrame(panel());
    bar->setObjectName("guideStatus");
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(12, 8, 8, 8);
    line->setSpacing(10);
    m_statusIcon = iconLabel(bar, kStatusIconSide);
    m_statusIcon->setObjectName("guideStatusIcon");
    line->addWidget(m_statusIcon, 0, Qt::AlignVCenter);
    m_status = textLabel(QString(), "bodyMedium", bar);
    m_status->setObjectName("guideStatusText");
    line->addWidget(m_status, 1);
    m_rescan = smallButton(QString(), ButtonKind::outlined, IconKind::refresh, "guideRescan", bar);
    m_rescan->setBusyShowsText(true);
    connect(m_rescan, &QPushButton::clicked, this, [this] { startDetached(scan()); });
    line->addWidget(m_rescan, 0, Qt::AlignVCenter);
    return bar;
}

QWidget* UniversalPrinterGuideSheet::buildActions()
{
    if (!m_actions.onApplyPresetId && !m_actions.onRunCalibrationTest)
        return nullptr;
    auto* row = new QWidget(panel());
    row->setObjectName("guideActions");
    auto* line = new QBoxLayout(QBoxLayout::LeftToRight, row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    if (m_actions.onApplyPresetId) {
        m_apply = smallButton(QString(), ButtonKind::filled, IconKind::check, "guideApplyPreset", row);
        m_apply->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(m_apply, &QPushButton::clicked, this, &UniversalPrinterGuideSheet::applySafePreset);
        line->addWidget(m_apply);
    }
    if (m_actions.onRunCalibrationTest) {
        m_testSlip = smallButton(QString(), ButtonKind::outlined, IconKind::printer, "guideTestSlip", row);
        m_testSlip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(m_testSlip, &QPushButton::clicked, this, &UniversalPrinterGuideSheet::printTestSlip);
        line->addWidget(m_testSlip);
    }
    return row;
}

QWidget* UniversalPrinterGuideSheet::buildPage(int tab)
{
    auto* column = new QWidget;
    column->setObjectName("guidePageColumn");
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    m_cards.append(QList<CardWidgets>());
    const int count = int(printerGuideTexts(PrinterGuideLang::en).cards.value(tab).size());
    for (int card = 0; card < count; ++card)
        cards->addWidget(buildCard(tab, card));
    QScrollArea* page = scrollColumn(column, {.maxWidth = kGuideMaxWidth, .margins = {0, 12, 0, 16}});
    page->setObjectName("guidePage");
    return page;
}

QWidget* UniversalPrinterGuideSheet::buildCard(int tab, int card)
{
    auto* frame = new QFrame;
    frame->setObjectName("guideCard");
    frame->setProperty("tvRole", "tile");
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);

    std::optional<QColor> colour;
    if (tab == kFixTab)
        colour = card == 0 ? kAmber : kRed;
    CardWidgets widgets;
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new GuideMark(kCardIcons[tab][card], colour, frame), 0, Qt::AlignTop);
    widgets.title = textLabel(QString(), "bodyLarge", frame);
    widgets.title->setObjectName("guideCardTitle");
    head->addWidget(widgets.title, 1);
    column->addLayout(head);

    const int steps = int(printerGuideTexts(PrinterGuideLang::en).cards[tab][card].steps.size());
    for (int i = 0; i < steps; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        QLabel* number = textLabel(QString::number(i + 1), "bodyMedium", frame, Qt::AlignCenter);
        number->setObjectName("guideStepNumber");
        number->setWordWrap(false);
        number->setFixedSize(kStepNumberSide, kStepNumberSide);
        row->addWidget(number, 0, Qt::AlignTop);
        QLabel* text = textLabel(QString(), "bodyMedium", frame);
        text->setObjectName("guideStepText");
        row->addWidget(text, 1);
        widgets.steps.append(text);
        column->addLayout(row);
    }

    // The makers' driver pages under the desktop's second card, the stores under the first
    // mobile card.
    const bool brands = tab == kDesktopTab && card == 1;
    const bool stores = tab == kMobileTab && card == 0;
    if (brands || stores) {
        auto* buttons = new FlowLayout(nullptr, 8, 8);
        auto addLink = [&](const QString& text, GuideLink link, const char* name) {
            KitButton* button = smallButton(text, ButtonKind::outlined, IconKind::openInNew, name, frame);
            button->setProperty("guideLink", int(link));
            connect(button, &QPushButton::clicked, this, [this, link] { openLink(link); });
            buttons->addWidget(button);
            m_linkButtons.append(button);
            return button;
        };
        if (brands)
            for (const GuideBrandLink& brand : guideBrandLinks())
                addLink(brand.label, brand.link, "guideBrandLink");
        if (stores) {
            m_rawBtButton = addLink(QString(), GuideLink::rawBtStore, "guideStoreLink");
            m_moreAppsButton = addLink(QString(), GuideLink::bluetoothPrintApps, "guideStoreLink");
        }
        column->addSpacing(2);
        column->addLayout(buttons);
    }
    m_cards[tab].append(widgets);
    return frame;
}

QRect UniversalPrinterGuideSheet::panelGeometry(const QSize& overlay) const
{
    // A tall guide: a fixed share of the window whatever the page, its pages scrolling inside.
    const int width = std::min(overlay.width(), kGuideMaxWidth);
    const int height = int(overlay.height() * kHeightShare);
    return QRect((overlay.width() - width) / 2, overlay.height() - height, width, height);
}

void UniversalPrinterGuideSheet::resizeEvent(QResizeEvent* event)
{
    BottomSheet::resizeEvent(event);
    if (QWidget* row = panel()->findChild<QWidget*>("guideActions", Qt::FindDirectChildrenOnly)) {
        auto* line = static_cast<QBoxLayout*>(row->layout());
        const bool sideBySide = panelGeometry(event->size()).width() >= kActionsSideBySideWidth;
        line->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }
}

PrinterGuideLang UniversalPrinterGuideSheet::lang() const
{
    if (m_lang)
        return *m_lang;
    return resolvePrinterGuideLang(AppContext::hasCurrent() ? &localeProvider().state() : nullptr);
}

void UniversalPrinterGuideSheet::setLang(PrinterGuideLang lang)
{
    m_lang = lang;
    restyle();
    retranslate();
}

QString UniversalPrinterGuideSheet::shown(const QString& text) const
{
    // A label takes its reading direction from its first letter, and many Urdu lines open with
    // a menu name or a size in Latin letters; the mark makes every Urdu line read from the right.
    QString line = text;
    // "A4/A5", "USB/LAN" and "chrome://restart" stay whole at the end of a line.
    for (qsizetype i = line.size() - 2; i > 0; --i)
        if (line[i] == u'/' && !line[i - 1].isSpace() && !line[i + 1].isSpace()) {
            line.insert(i + 1, kWordJoiner);
            line.insert(i, kWordJoiner);
        }
    if (lang() != PrinterGuideLang::ur)
        return line;
    return kRightToLeftMark + line;
}

void UniversalPrinterGuideSheet::retranslate()
{
    const PrinterGuideTexts& t = texts();
    const ThemeColors& c = KitTheme::colors();
    const bool rightToLeft = lang() == PrinterGuideLang::ur;
    setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

    m_title->setText(shown(t.title));
    m_subtitle->setText(shown(t.subtitle));
    m_close->setToolTip(t.close);
    m_close->setIcon(makeIcon(IconKind::close, c.bodyMedium, 22));
    setIcon(m_langIcon, IconKind::language, c.primary);
    m_langLabel->setText(shown(t.languageLabel));
    markChosenChip(m_pills, int(lang()));
    for (int i = 0; i < m_chipTexts.size(); ++i) {
        m_chipTexts[i]->setText(shown(t.chips.value(i)));
        setIcon(m_chipIcons[i], kChipIcons[i], c.primary);
    }
    m_rescan->setText(t.rescan);
    if (m_apply)
        m_apply->setText(t.applyPreset);
    if (m_testSlip)
        m_testSlip->setText(t.testSlip);
    for (int i = 0; i < m_tabs->count(); ++i) {
        m_tabs->setTabText(i, t.tabs.value(i));
        m_tabs->setTabIcon(i, makeIcon(kTabIcons[i], c.primary, 18));
    }
    for (int tab = 0; tab < m_cards.size(); ++tab)
        for (int card = 0; card < m_cards[tab].size(); ++card) {
            const GuideCardTexts& texts = t.cards.value(tab).value(card);
            CardWidgets& widgets = m_cards[tab][card];
            widgets.title->setText(shown(texts.title));
            for (int i = 0; i < widgets.steps.size(); ++i)
                widgets.steps[i]->setText(shown(texts.steps.value(i)));
        }
    if (m_rawBtButton)
        m_rawBtButton->setText(t.rawBtStore);
    if (m_moreAppsButton)
        m_moreAppsButton->setText(t.moreBluetoothApps);
    showStatus();

    // A full right-to-left line is drawn a little past its edges; room on both sides keeps its
    // first and last letters in sight.
    const int room = rightToLeft ? kRightToLeftRoom : 0;
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property("tvText").isValid() && label->objectName() != QLatin1String("guideStepNumber"))
            label->setContentsMargins(room, 0, room, 0);
}

void UniversalPrinterGuideSheet::showStatus()
{
    const PrinterGuideTexts& t = texts();
    QStringList thermal;
    for (const ReceiptPrinter& printer : m_printers)
        if (isThermalPrinterName(printer.name))
            thermal << printer.name;
    QString text;
    IconKind icon = IconKind::info;
    QColor colour = kAmber;
    if (!thermal.isEmpty()) {
        text = t.thermalFound + thermal.join(QStringLiteral(", "));
        icon = IconKind::check;
        colour = kGreen;
    } else if (!m_printers.isEmpty()) {
        const QStringList first = printerNames(m_printers.mid(0, kNamesInCount));
        text = t.printersFound.arg(QString::number(m_printers.size()), first.join(QStringLiteral(", ")));
        icon = IconKind::printer;
    } else {
        text = t.noPrinter;
    }
    m_status->setText(shown(text));
    setIcon(m_statusIcon, icon, colour);
    QWidget* bar = m_status->parentWidget();
    const char* tone = colour == kGreen ? "found" : "missing";
    if (bar->property("guideTone").toString() != QLatin1String(tone)) {
        bar->setProperty("guideTone", tone);
        repolish(bar);
    }
}

void UniversalPrinterGuideSheet::setScanning(bool scanning)
{
    m_scanning = scanning;
    m_rescan->setBusy(scanning);
}

QCoro::Task<> UniversalPrinterGuideSheet::scan()
{
    QPointer self(this);
    setScanning(true);
    // The opener's refresh is its own: it runs even when the guide was closed meanwhile.
    const std::function<void()> onScanned = m_actions.onScanPrinters;
    auto listing = discoverPrinters();
    std::optional<QList<ReceiptPrinter>> found = co_await listing;
    // A failed listing says nothing and keeps what the sheet showed.
    if (found) {
        if (self) {
            m_printers = std::move(*found);
            showStatus();
        }
        if (onScanned)
            onScanned();
    }
    if (self)
        setScanning(false);
}

void UniversalPrinterGuideSheet::applySafePreset()
{
    const QString presetId = recommendThermalPresetId(m_printers);
    QPointer self(this);
    if (const std::function<void(QString)> apply = m_actions.onApplyPresetId)
        apply(presetId);
    if (self)
        accept();
}

void UniversalPrinterGuideSheet::printTestSlip()
{
    // The test print is the opener's and starts once the guide is out of the way.
    const std::function<void()> print = m_actions.onRunCalibrationTest;
    accept();
    if (print)
        print();
}

void UniversalPrinterGuideSheet::openLink(GuideLink link)
{
    const QUrl url(linkAddress(link), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return;
    auto* launcher = PluginRegistry::instance().get<UrlLauncherPlugin>(QLatin1String(plugin_names::urlLauncher));
    if (!launcher)
        return;
    // Whether a browser or the store opened it is not ours to report: the guide stays as it is.
    startDetached(launcher->launch(url));
}

void UniversalPrinterGuideSheet::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QString primary = c.primary.name();
    QString sheet = QStringLiteral(
                        "QFrame#guideHeader { background: %1; border-radius: 16px; }"
                        "QLabel#guideTitle { font-weight: 700; font-size: 19px; }"
                        "QFrame#guideHardwareChip { background: %2; border: 1px solid %3; border-radius: 14px; }"
                        "QLabel#guideChipText { font-size: 13px; font-weight: 500; color: %4; }"
                        "QFrame#guideStatus { border-radius: 12px; background: %5; border: 1px solid %6; }"
                        "QFrame#guideStatus[guideTone=\"found\"] { background: %7; border: 1px solid %8; }"
                        "QLabel#guideStatusText { color: %4; }"
                        "QPushButton[guideSmall=\"true\"] { padding: 8px 14px; font-size: 13px; }"
                        "QPushButton#guideApplyPreset { background: %9; color: white; }"
                        "QPushButton#guideApplyPreset:hover { background: %10; }"
                        "QPushButton#guideApplyPreset:pressed { background: %11; }"
                        "QLabel#guideStepNumber { background: %12; color: %13; border-radius: %14px; font-size: 12px; font-weight: 600; }"
                        "QLabel#guideCardTitle { font-weight: 600; }"
                        "QFrame#guideDivider { background: %3; }"
                        "QTabBar::tab { background: transparent; color: %15; padding: 10px 10px; border: none; font-weight: 600; }"
                        "QTabBar::tab:selected { color: %13; border-bottom: 3px solid %13; }"
                        "QTabBar:focus { outline: none; }"
                        "QTabBar QToolButton { background: %16; border: 1px solid %3; border-radius: 6px; }"
                        "QToolButton#guideClose { border: none; border-radius: 18px; padding: 6px; background: transparent; }"
                        "QToolButton#guideClose:hover { background: %12; }")
                        .arg(KitTheme::rgba(c.primary, c.dark ? 0.16 : 0.07), c.fieldFill.name(), c.fieldBorder.name(), c.bodyLarge.name(),
                             KitTheme::rgba(kAmber, 0.10), KitTheme::rgba(kAmber, 0.45), KitTheme::rgba(kGreen, 0.10),
                             KitTheme::rgba(kGreen, 0.45), kGreen.name())
                        .arg(kGreen.lighter(110).name(), kGreen.darker(115).name(), KitTheme::rgba(c.primary, c.dark ? 0.22 : 0.10), primary,
                             QString::number(kStepNumberSide / 2), c.bodyMedium.name(), c.surface.name());
    // Naskh reads small beside Latin letters of the same size; Urdu text is set a step larger.
    if (lang() == PrinterGuideLang::ur)
        sheet += QStringLiteral("QLabel[tvText=\"bodyMedium\"], QLabel[tvText=\"fieldLabel\"] { font-size: 16px; }"
                                "QLabel[tvText=\"bodyLarge\"] { font-size: 18px; }"
                                "QLabel#guideTitle { font-size: 20px; }"
                                "QLabel#guideChipText { font-size: 15px; }"
                                "QLabel#guideStepNumber { font-size: 12px; }"
                                "QPushButton[guideSmall=\"true\"] { font-size: 15px; }"
                                // The makers' names are Latin words in every language.
                                "QPushButton#guideBrandLink { font-size: 13px; }"
                                "QTabBar::tab { font-size: 15px; }");
    setStyleSheet(sheet);
}

QCoro::Task<> showUniversalPrinterGuide(QWidget* context, QList<ReceiptPrinter> detectedPrinters, PrinterGuideActions actions)
{
    QPointer sheet = new UniversalPrinterGuideSheet(std::move(detectedPrinters), std::move(actions), context);
    sheet->open();
    co_await qCoro(sheet.data(), &QDialog::finished);
    if (sheet)
        sheet->deleteLater();
}

} // namespace tv

#include "moc_universal_printer_guide_sheet.cpp"
