/*
 * Builds the fixed panel of summary, printer line, actions and DONE under the receipt, and turns
 * its clicks into signals; it holds no bill and does no printing or saving itself. The constructor
 * makes the widgets in order, wires each button to a signal, then styles them and shows the empty
 * printer state. Callers push state in through showProfile, showPrinter and setSaving, which fill
 * the labels from static text builders. Theme changes run restyle, which redraws colours and icons
 * and then refits the action row; a resize runs the same refit.
 */
#include "bill_preview_panel.h"

#include "features/printer/models/printer_studio_settings_model.h"

#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "l10n/translate.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace tv {

namespace {

// Shared by the action squares, the height of DONE and the new-bill button, so the two rows keep
// one height.
constexpr int kPvSquare = 52;
// Used both as the row's spacing and in the sum in fitActions, so the measured width matches the
// laid-out one.
constexpr int kPvActionGap = 8;
// The room an action's word needs beyond its icon and letters: the gap between them and the padding.
constexpr int kPvActionPadding = 30;

// Rounds to the nearest whole number, halves away from zero: 79.5 gives "80", 72.4 gives "72".
QString pvWhole(double value)
{
    return QString::number(qint64(std::llround(value)));
}

} // namespace

BillPreviewPanel::BillPreviewPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("billPreviewPanel");
    // A plain QWidget subclass doesn't paint a style sheet background without this attribute, so
    // the card colour and the top border set in restyle depend on it.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(8);

    auto* strip = new QWidget(this);
    strip->setObjectName("printerSummaryStrip");
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->setSpacing(8);
    auto* stripTexts = new QVBoxLayout;
    stripTexts->setSpacing(2);
    m_summary = new QLabel(strip);
    m_summary->setObjectName("printerSummary");
    m_summary->setWordWrap(true);
    m_margins = new QLabel(strip);
    m_margins->setObjectName("printerMargins");
    m_margins->setWordWrap(true);
    stripTexts->addWidget(m_summary);
    stripTexts->addWidget(m_margins);
    // The texts take the stretch, so the two buttons keep their own width and the labels wrap in
    // what is left.
    stripRow->addLayout(stripTexts, 1);
    m_guide = new KitButton(translate(QStringLiteral("Guide")), ButtonKind::outlined, strip);
    m_guide->setObjectName("printerGuideButton");
    m_configure = new KitButton(translate(QStringLiteral("Configure")), ButtonKind::outlined, strip);
    m_configure->setObjectName("printerConfigureButton");
    stripRow->addWidget(m_guide);
    stripRow->addWidget(m_configure);
    column->addWidget(strip);

    m_printerLine = new QPushButton(this);
    m_printerLine->setObjectName("printerLine");
    m_printerLine->setCursor(Qt::PointingHandCursor);
    m_printerLine->setFlat(true);
    m_printerLine->setMinimumHeight(36);
    column->addWidget(m_printerLine);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(kPvActionGap);
    // squareAction appends to m_actions, and the signals below are connected by index, so these
    // four calls must stay in the order edit, WhatsApp, download, print. Swapping two of them
    // without swapping the connects would make a button send another one's signal.
    actions->addWidget(squareAction("billEditAction", int(IconKind::receipt), translate(QStringLiteral("Edit")),
                                    translate(QStringLiteral("Edit Bill"))));
    actions->addWidget(squareAction("billWhatsAppAction", int(IconKind::message), QStringLiteral("WhatsApp"),
                                    translate(QStringLiteral("Share on WhatsApp"))));
    actions->addWidget(squareAction("billDownloadAction", int(IconKind::download), translate(QStringLiteral("Save PDF")),
                                    translate(QStringLiteral("Download Bill"))));
    actions->addWidget(squareAction("billPrintAction", int(IconKind::printer), translate(QStringLiteral("Print")),
                                    translate(QStringLiteral("Print Receipt"))));
    actions->addStretch(1);
    column->addLayout(actions);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    m_done = new KitButton(translate(QStringLiteral("DONE")), ButtonKind::filled, this);
    m_done->setObjectName("billDoneButton");
    m_done->setMinimumHeight(kPvSquare);
    m_done->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_newBill = new QToolButton(this);
    m_newBill->setObjectName("billNewButton");
    m_newBill->setText(QStringLiteral("+"));
    m_newBill->setToolTip(translate(QStringLiteral("New Bill")));
    // The button's visible text is a bare "+", so the tooltip's words also serve screen readers.
    m_newBill->setAccessibleName(m_newBill->toolTip());
    m_newBill->setFixedSize(kPvSquare, kPvSquare);
    m_newBill->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(m_done, 1);
    bottom->addWidget(m_newBill);
    column->addLayout(bottom);

    connect(m_guide, &QPushButton::clicked, this, &BillPreviewPanel::guideRequested);
    connect(m_configure, &QPushButton::clicked, this, &BillPreviewPanel::configureRequested);
    connect(m_printerLine, &QPushButton::clicked, this, &BillPreviewPanel::printerLineClicked);
    // Indexes follow the order in which squareAction was called above: 0 edit, 1 WhatsApp, 2
    // download, 3 print.
    connect(m_actions[0], &QToolButton::clicked, this, &BillPreviewPanel::editRequested);
    connect(m_actions[1], &QToolButton::clicked, this, &BillPreviewPanel::whatsAppRequested);
    connect(m_actions[2], &QToolButton::clicked, this, &BillPreviewPanel::downloadRequested);
    connect(m_actions[3], &QToolButton::clicked, this, &BillPreviewPanel::printRequested);
    connect(m_done, &QPushButton::clicked, this, &BillPreviewPanel::doneRequested);
    connect(m_newBill, &QToolButton::clicked, this, &BillPreviewPanel::newBillRequested);
    // Repeats restyle when the theme changes. The direct call after it gives the first look, and
    // it has to come after the actions and the layout exist, since restyle ends in fitActions,
    // which reads both.
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
    // Starts with the "select a printer" prompt. The two summary labels stay empty until
    // showProfile is called.
    showPrinter(false, std::nullopt);
}

// Makes one action button and records it in m_actions, which restyle, fitActions and the connects
// all work from. The object name must match a selector in restyle's style sheet, or the button
// gets no frame or font size.
QToolButton* BillPreviewPanel::squareAction(const char* objectName, int icon, const QString& word, const QString& tip)
{
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    // The icon's kind is kept on the button, so restyle can draw it again in the new primary
    // colour after a theme change.
    b->setProperty("pvIcon", icon);
    b->setText(word);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    // Never below a square, so a narrow window keeps its own minimum width.
    b->setMinimumWidth(kPvSquare);
    b->setFixedHeight(kPvSquare);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    m_actions << b;
    return b;
}

// Rebuilds the style sheet from the current theme colours. Both rules on the action buttons apply:
// the first gives all five tool buttons 22px text, and the later one brings the four actions down
// to 13px, which leaves the large size to the "+".
void BillPreviewPanel::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#billPreviewPanel { background: %1; border-top: 1px solid %2; }"
                                 "#printerSummary { color: %3; font-weight: 600; }"
                                 "#printerMargins { color: %4; }"
                                 "#printerLine { text-align: left; padding: 6px 10px; border: 1px dashed %5; border-radius: 8px;"
                                 " color: %6; background: transparent; }"
                                 "#printerLine:hover, #printerLine:focus { background: %7; }"
                                 "QToolButton#billEditAction, QToolButton#billWhatsAppAction, QToolButton#billDownloadAction,"
                                 " QToolButton#billPrintAction, QToolButton#billNewButton { border: 1px solid %5; border-radius: 12px;"
                                 " background: %7; color: %6; font-size: 22px; font-weight: 700; }"
                                 "QToolButton#billEditAction, QToolButton#billWhatsAppAction, QToolButton#billDownloadAction,"
                                 " QToolButton#billPrintAction { font-size: 13px; font-weight: 600; padding: 0 10px; }"
                                 "QToolButton:hover, QToolButton:focus { border-color: %6; }"
                                 "QToolButton:disabled { color: %4; }")
                      .arg(KitTheme::rgba(c.card, 1.0), KitTheme::rgba(c.fieldBorder, 1.0), KitTheme::rgba(c.bodyLarge, 1.0),
                           KitTheme::rgba(c.bodyMedium, 1.0), KitTheme::rgba(c.primary, 0.45), KitTheme::rgba(c.primary, 1.0),
                           KitTheme::rgba(c.primary, 0.08)));
    for (QToolButton* b : std::as_const(m_actions))
        b->setIcon(makeIcon(IconKind(b->property("pvIcon").toInt()), c.primary, 24));
    // The style sheet sets the font and so the width of each word, which means the choice between
    // words and icons has to be made again.
    fitActions();
}

void BillPreviewPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitActions();
}

// Switches the whole row at once, so icons with and without words never mix. With words 40 px wide
// each button needs 24 + 40 + 30 = 94, the row 4 x 94 + 3 x 8 = 400, and the panel 424 with its
// side margins of 12; at 423 the words go.
void BillPreviewPanel::fitActions()
{
    // Each action says its word beside its icon while the row holds all four so; a narrow
    // window shows the icons alone, and the tooltip and the accessible name still say it.
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    int needed = kPvActionGap * int(m_actions.size() - 1);
    for (QToolButton* b : std::as_const(m_actions)) {
        // The style sheet's font reaches a button when it is polished, which may not have happened
        // before the first show; without this the default font would be measured.
        b->ensurePolished();
        const QFontMetrics metrics(b->font());
        // A short word still counts as a full square, because the button's minimum width is 52.
        needed += std::max(kPvSquare, b->iconSize().width() + metrics.horizontalAdvance(b->text()) + kPvActionPadding);
    }
    const Qt::ToolButtonStyle style = room >= needed ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    for (QToolButton* b : std::as_const(m_actions))
        b->setToolButtonStyle(style);
}

// A roll has no pages, so its estimate is shown as a length in mm; sheet paper shows the paper key
// in capitals and a page count. The values go in after the translation, so the lookup key stays
// the pattern with its placeholders.
QString BillPreviewPanel::summaryText(const PrinterStudioSettingsModel& p, int lines)
{
    const OutputEstimate estimate = p.estimateOutputDimensions(lines);
    if (p.isContinuousRoll)
        return translate(QStringLiteral("Printer Studio: %1mm Roll · Safe %2mm · Est %3mm"))
            .arg(pvWhole(p.paperWidthMm), pvWhole(p.effectivePrintableWidthMm()), pvWhole(estimate.lengthMm));
    return translate(QStringLiteral("Printer Studio: %1 Multi-Page · ~%2 pg")).arg(p.paperSizeKey.toUpper(), QString::number(estimate.pages));
}

// Margins carry one decimal, so 3 reads "3.0". The columns are the raw flexes in the order item,
// quantity, rate, amount, for example "5:1:2:2"; they are shares of the width and not millimetres.
QString BillPreviewPanel::marginsText(const PrinterStudioSettingsModel& p)
{
    const QString cols = QStringList{QString::number(p.itemColFlex), QString::number(p.qtyColFlex), QString::number(p.rateColFlex),
                                     QString::number(p.amountColFlex)}
                             .join(u':');
    return translate(QStringLiteral("Margins L/R: %1/%2mm · Cols %3"))
        .arg(QString::number(p.leftMarginMm, 'f', 1), QString::number(p.rightMarginMm, 'f', 1), cols);
}

// Loading wins over a printer already chosen, so during detection the line shows neither the old
// name nor the prompt.
QString BillPreviewPanel::printerLineText(bool loading, const std::optional<ReceiptPrinter>& printer)
{
    if (loading)
        return translate(QStringLiteral("Detecting USB / Bluetooth printers..."));
    if (!printer)
        return translate(QStringLiteral("Select USB / Bluetooth Thermal Printer >"));
    return translate(QStringLiteral("Thermal Printer: %1 (Tap to change)")).arg(printer->name);
}

// Replaces both labels together, so the summary and the margins describe the same profile.
void BillPreviewPanel::showProfile(const PrinterStudioSettingsModel& profile, int lines)
{
    m_summary->setText(summaryText(profile, lines));
    m_margins->setText(marginsText(profile));
}

void BillPreviewPanel::showPrinter(bool loading, const std::optional<ReceiptPrinter>& printer)
{
    m_printerLine->setText(printerLineText(loading, printer));
}

// Disabling the two buttons keeps a second click from sending doneRequested or newBillRequested
// while a save runs. The caller must pass false again when the save ends, also after a failure, or
// they stay disabled. The four actions, the printer line, Guide and Configure are left as they
// are.
void BillPreviewPanel::setSaving(bool saving)
{
    m_saving = saving;
    m_done->setText(translate(saving ? QStringLiteral("SAVING...") : QStringLiteral("DONE")));
    m_done->setEnabled(!saving);
    m_newBill->setEnabled(!saving);
}

} // namespace tv

#include "moc_bill_preview_panel.cpp"
