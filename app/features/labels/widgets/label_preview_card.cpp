/*
 * Shows the live label preview with its size summary, a warning line and a test-scan strip.
 * setLabel feeds the painted label and then reads back from its content whether there is a problem
 * to show. setTestScan restyles the strip on its own, so the two can be called in either order.
 */
#include "label_preview_card.h"

#include "barcode_preview_label.h"
#include "label_studio_colours.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv {

// m_strip is declared ahead of its icon and text and so is created first, which lets both take it
// as their parent.
LabelPreviewCard::LabelPreviewCard(QWidget* parent)
    : QFrame(parent)
    , m_summary(textLabel(QString(), "bodySmall", this))
    , m_label(new BarcodePreviewLabel(this))
    , m_problem(textLabel(QString(), "bodySmall", this, Qt::AlignCenter))
    , m_strip(new QFrame(this))
    , m_stripIcon(new QLabel(m_strip))
    , m_stripText(textLabel(QString(), "bodySmall", m_strip))
{
    setObjectName("labelPreviewCard");
    setProperty("tvRole", "card");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto* heading = new QHBoxLayout;
    QLabel* title = textLabel(translate(QStringLiteral("Live WYSIWYG Label Preview")), "titleSmall", this);
    title->setObjectName("labelPreviewTitle");
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    m_summary->setObjectName("labelSizeSummary");
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    heading->addWidget(title, 1);
    heading->addWidget(m_summary, 1);
    column->addLayout(heading);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    m_problem->setObjectName("labelPreviewProblem");
    m_problem->setWordWrap(true);
    // The colour is set once here; setLabel changes just the text and whether the line shows.
    m_problem->setStyleSheet(QStringLiteral("color: %1;").arg(label_studio::amber().name()));
    column->addWidget(m_problem);

    m_strip->setObjectName("labelTestScanStrip");
    m_strip->setAttribute(Qt::WA_StyledBackground);
    auto* stripLine = new QHBoxLayout(m_strip);
    stripLine->setContentsMargins(10, 8, 10, 8);
    stripLine->setSpacing(8);
    m_stripIcon->setObjectName("labelTestScanIcon");
    m_stripIcon->setFixedSize(20, 20);
    m_stripText->setObjectName("labelTestScanText");
    m_stripText->setWordWrap(true);
    // A scan message is shown literally, even if it contains something that looks like markup.
    m_stripText->setTextFormat(Qt::PlainText);
    stripLine->addWidget(m_stripIcon, 0, Qt::AlignTop);
    stripLine->addWidget(m_stripText, 1);
    column->addWidget(m_strip);
    // Puts the strip in its resting state, so it has an icon, text and colours before any scan.
    setTestScan({});
}

void LabelPreviewCard::setLabel(const QString& businessName, const QString& currencyPrefix, const BarcodePrintQueueItem& item,
                                const BarcodeSettingsModel& settings, const QString& sizeSummary)
{
    m_summary->setText(sizeSummary);
    m_label->setLabel(businessName, currencyPrefix, item, settings);
    // Read after the label has taken the new item, because the content that knows the problem is
    // built in that call.
    const QString problem = m_label->content().problem();
    m_problem->setVisible(!problem.isEmpty());
    if (!problem.isEmpty())
        m_problem->setText(translate(problem).arg(m_label->content().requestedName()));
}

void LabelPreviewCard::setTestScan(const TestScan& scan)
{
    IconKind icon = IconKind::scanner;
    QColor tint = KitTheme::colors().primary;
    QString text = translate(QStringLiteral("Test without wasting paper: scan the preview above or a printed tag with a USB barcode scanner."));
    // Without a message the scanner icon and this hint stay, and the verified flag is not looked
    // at. With one, the flag picks the green check or the amber info icon.
    if (scan.message) {
        icon = scan.verified ? IconKind::check : IconKind::info;
        tint = scan.verified ? label_studio::green() : label_studio::amber();
        text = *scan.message;
    }
    m_stripIcon->setPixmap(makeIcon(icon, tint, 20).pixmap(20, 20));
    m_stripText->setText(text);
    m_stripText->setStyleSheet(QStringLiteral("color: %1;").arg(tint.name()));
    // The rule names the strip's object, so the border and fill do not spread to the icon and text
    // labels, which are frames too. Renaming the object would lose the styling.
    m_strip->setStyleSheet(QStringLiteral("QFrame#labelTestScanStrip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(KitTheme::rgba(tint, 0.08), KitTheme::rgba(tint, 0.35)));
}

} // namespace tv

#include "moc_label_preview_card.cpp"
