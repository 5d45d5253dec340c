#include "studio_preview_pane.h"

#include "studio_page_card.h"
#include "studio_vector_receipt.h"

#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "features/printer_studio/services/studio_exact_preview.h"
#include "features/printer_studio/services/studio_preview_metrics.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

#include <cmath>

namespace tv {

namespace {

const QColor kPaperBlue(0x15, 0x65, 0xC0);
const QColor kLengthTeal(0x00, 0x79, 0x6B);
const QColor kCountPurple(0x6A, 0x1B, 0x9A);
const QColor kSyncBlue(0x02, 0x77, 0xBD);
const QColor kExactGreen(0x2E, 0x7D, 0x32);
const QColor kVectorAmber(0xB4, 0x53, 0x09);

// A small rounded chip lightly tinted and outlined with its colour, its text bold in it.
QLabel* badge(const char* objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void paintBadge(QLabel* label, const QString& text, const QColor& colour)
{
    label->setText(text);
    // On the dark ground the same hue, lightened, keeps the text readable.
    const bool dark = KitTheme::colors().dark;
    const QString look = colour.name() + (dark ? QStringLiteral("/dark") : QString());
    if (label->property("badgeLook").toString() == look)
        return;
    label->setProperty("badgeLook", look);
    label->setProperty("badgeColour", colour.name());
    const QColor ink = dark ? colour.lighter(175) : colour;
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 9px; padding: 2px 8px;"
                                        " color: %3; font-weight: 700; font-size: 11px; }")
                             .arg(KitTheme::rgba(ink, dark ? 0.14 : 0.08), KitTheme::rgba(ink, 0.55), ink.name()));
}

} // namespace

StudioPreviewPane::StudioPreviewPane(QWidget* parent) : QWidget(parent), m_exact(new StudioExactPreview(this))
{
    setObjectName("StudioPreviewPane");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("studioPreviewScroll");
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_area = new QWidget(m_scroll);
    m_area->setObjectName("studioPaperArea");
    auto* area = new QVBoxLayout(m_area);
    // The sheets keep a few pixels of their own for the shadow.
    const int space = kPaperSpace - StudioVectorReceipt::kShadow;
    area->setContentsMargins(space, space, space, space);
    area->setSpacing(0);
    m_vector = new StudioVectorReceipt(m_area);
    area->addWidget(m_vector, 0, Qt::AlignHCenter | Qt::AlignTop);
    m_pagesColumn = new QWidget(m_area);
    m_pagesColumn->setObjectName("studioPageColumn");
    m_pagesLayout = new QVBoxLayout(m_pagesColumn);
    m_pagesLayout->setContentsMargins(0, 0, 0, 0);
    m_pagesLayout->setSpacing(kPageGap - 2 * StudioPageCard::kShadow);
    m_pagesColumn->hide();
    area->addWidget(m_pagesColumn, 0, Qt::AlignHCenter | Qt::AlignTop);
    area->addStretch(1);
    m_scroll->setWidget(m_area);
    column->addWidget(m_scroll, 1);

    connect(m_exact, &StudioExactPreview::changed, this, [this] {
        refreshBadges();
        refreshPaper();
    });
    connect(&currencyProvider(), &Notifier::changed, this, &StudioPreviewPane::refreshPaper);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

StudioPreviewPane::~StudioPreviewPane() = default;

QWidget* StudioPreviewPane::buildHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName("studioPreviewHeader");
    m_header->setAttribute(Qt::WA_StyledBackground);
    auto* flow = new FlowLayout(m_header, 6, 6);
    flow->setContentsMargins(12, 8, 12, 8);
    m_paperBadge = badge("studioPaperBadge", m_header);
    m_lengthBadge = badge("studioLengthBadge", m_header);
    m_countBadge = badge("studioCountBadge", m_header);
    m_modeBadge = badge("studioModeBadge", m_header);
    for (QLabel* b : {m_paperBadge, m_lengthBadge, m_countBadge, m_modeBadge})
        flow->addWidget(b);

    // The controls stay together on one line.
    auto* controls = new QWidget(m_header);
    controls->setObjectName("studioZoomControls");
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_guidesChip = chipButton(translate(QStringLiteral("Margin Guides")), controls);
    m_guidesChip->setObjectName("studioGuidesChip");
    m_guidesChip->setCheckable(true);
    m_guidesChip->setChecked(m_guides);
    connect(m_guidesChip, &QPushButton::clicked, this, [this](bool checked) { setMarginGuides(checked); });
    m_zoomOut = new KitButton(QStringLiteral("\u2212"), ButtonKind::outlined, controls);
    m_zoomOut->setObjectName("studioZoomOut");
    m_zoomOut->setToolTip(translate(QStringLiteral("Zoom Out")));
    m_zoomOut->setAccessibleName(translate(QStringLiteral("Zoom Out")));
    connect(m_zoomOut, &QPushButton::clicked, this, &StudioPreviewPane::zoomOut);
    m_zoomText = new QLabel(controls);
    m_zoomText->setObjectName("studioZoomPercent");
    m_zoomText->setAlignment(Qt::AlignCenter);
    m_zoomText->setMinimumWidth(m_zoomText->fontMetrics().horizontalAdvance(QStringLiteral("150%")) + 8);
    m_zoomIn = new KitButton(QStringLiteral("+"), ButtonKind::outlined, controls);
    m_zoomIn->setObjectName("studioZoomIn");
    m_zoomIn->setToolTip(translate(QStringLiteral("Zoom In")));
    m_zoomIn->setAccessibleName(translate(QStringLiteral("Zoom In")));
    connect(m_zoomIn, &QPushButton::clicked, this, &StudioPreviewPane::zoomIn);
    for (KitButton* b : {m_zoomOut, m_zoomIn})
        b->setFixedSize(34, 30);
    m_guidesChip->setFixedHeight(30);
    row->addWidget(m_guidesChip);
    row->addWidget(m_zoomOut);
    row->addWidget(m_zoomText);
    row->addWidget(m_zoomIn);
    flow->addWidget(controls);
    return m_header;
}

void StudioPreviewPane::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    const QColor ground = c.dark ? QColor(0x1B, 0x1F, 0x27) : QColor(0xE8, 0xEB, 0xF0);
    setStyleSheet(QStringLiteral("#StudioPreviewPane, #studioPaperArea { background: %1; }"
                                 " #studioPreviewHeader { background: %2; border-bottom: 1px solid %3; }")
                      .arg(ground.name(), c.card.name(), c.fieldBorder.name()));
    m_zoomText->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(c.bodyLarge.name()));
    refreshBadges();
}

void StudioPreviewPane::setReceipt(const PrinterStudioSettingsModel& profile, const ReceiptDocumentData& sample)
{
    m_profile = profile;
    m_sample = sample;
    m_hasReceipt = true;
    m_exact->schedule(profile, sample);
    refreshBadges();
    refreshPaper();
}

void StudioPreviewPane::forgetPreviewKey()
{
    m_exact->forgetKey();
}

void StudioPreviewPane::zoomIn()
{
    m_zoom = StudioPreviewMetrics::steppedZoom(m_zoom, 1);
    refreshBadges();
    refreshPaper();
}

void StudioPreviewPane::zoomOut()
{
    m_zoom = StudioPreviewMetrics::steppedZoom(m_zoom, -1);
    refreshBadges();
    refreshPaper();
}

void StudioPreviewPane::setMarginGuides(bool shown)
{
    m_guides = shown;
    refreshBadges();
    refreshPaper();
}

QString StudioPreviewPane::modeText() const
{
    if (m_exact->isRendering())
        return translate(QStringLiteral("Syncing 1:1 PDF..."));
    if (!m_exact->pages().isEmpty())
        return translate(QStringLiteral("1:1 Exact PDF Preview"));
    return translate(QStringLiteral("Live Vector Preview"));
}

void StudioPreviewPane::refreshBadges()
{
    const PrinterStudioSettingsModel& p = m_profile;
    const int lines = int(m_sample.items.size());
    const OutputEstimate estimate = p.estimateOutputDimensions(lines);
    if (p.isContinuousRoll) {
        paintBadge(m_paperBadge,
                   translate(QStringLiteral("%1mm Roll (Print %2mm)")).arg(p.paperWidthMm, 0, 'f', 0).arg(p.effectivePrintableWidthMm(), 0, 'f', 1),
                   kPaperBlue);
        paintBadge(m_lengthBadge,
                   translate(QStringLiteral("Bill Length: ~%1 mm (%2 cm)")).arg(estimate.lengthMm, 0, 'f', 0).arg(estimate.lengthMm / 10, 0, 'f', 1),
                   kLengthTeal);
    } else {
        paintBadge(m_paperBadge,
                   translate(QStringLiteral("%1 (%2×%3mm)")).arg(p.paperSizeKey.toUpper()).arg(p.paperWidthMm, 0, 'f', 0).arg(p.paperHeightMm, 0, 'f', 0),
                   kPaperBlue);
        paintBadge(m_lengthBadge, translate(QStringLiteral("Pages: %1 Page(s) • %2 Items")).arg(estimate.pages).arg(lines), kLengthTeal);
    }
    paintBadge(m_countBadge,
               translate(QStringLiteral("Total Items: %1 | Qty: %2")).arg(lines).arg(UniversalReceiptRenderer::shortNumber(m_sample.totalUnitsQty())),
               kCountPurple);
    const QColor modeColour = m_exact->isRendering() ? kSyncBlue : m_exact->pages().isEmpty() ? kVectorAmber : kExactGreen;
    paintBadge(m_modeBadge, modeText(), modeColour);

    m_guidesChip->setChecked(m_guides);
    markChosenChip({m_guidesChip}, m_guides ? 0 : -1);
    m_zoomText->setText(QStringLiteral("%1%").arg(std::lround(m_zoom * 100)));
}

void StudioPreviewPane::refreshPaper()
{
    if (!m_hasReceipt)
        return;
    const bool exact = !m_exact->pages().isEmpty();
    if (exact) {
        refreshCards();
    } else {
        m_vector->setReceipt(m_profile, m_sample, m_zoom, m_guides, currencyProvider().state().symbol());
    }
    m_vector->setVisible(!exact);
    m_pagesColumn->setVisible(exact);
}

void StudioPreviewPane::refreshCards()
{
    const QList<QImage>& pages = m_exact->pages();
    while (m_cards.size() > pages.size())
        delete m_cards.takeLast();
    while (m_cards.size() < pages.size()) {
        auto* card = new StudioPageCard(m_pagesColumn);
        m_pagesLayout->addWidget(card, 0, Qt::AlignHCenter);
        m_cards.append(card);
    }
    const StudioPreviewMetrics metrics = StudioPreviewMetrics::of(m_profile, m_zoom);
    for (int i = 0; i < m_cards.size(); ++i) {
        m_cards[i]->setGuides(metrics, m_profile.leftMarginMm, m_profile.rightMarginMm, m_profile.bottomFeedMm, m_guides);
        m_cards[i]->setPage(pages[i], i + 1, int(pages.size()));
    }
}

} // namespace tv

#include "moc_studio_preview_pane.cpp"
