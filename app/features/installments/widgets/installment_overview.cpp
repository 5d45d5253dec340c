/*
 * Builds a card of summary figures for a portfolio of plans: a title with a percentage chip, four
 * boxes in a two by two grid and a thin progress bar. The constructor creates the widgets once and
 * leaves their texts empty; showFigures() fills them and can be called again whenever the figures
 * change. restyle() holds the colours apart from the figures, so a theme change needs no new data.
 * The box arrays share one index from 0 to 3, which ties an icon and a colour to its caption and
 * value.
 */
#include "installment_overview.h"

#include "core/utils/amount_text.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/installments/widgets/installment_card_colours.h"
#include "l10n/translate.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

namespace {

// Both tables are indexed by box and must keep the order of the captions and values in
// showFigures(). Swapping entries in one place alone would put, say, the warning icon beside the
// collected sum.
const QColor kOverviewColours[4] = {installment_colours::blue, installment_colours::green, installment_colours::amber, installment_colours::red};
const IconKind kOverviewIcons[4] = {IconKind::wallet, IconKind::checkCircle, IconKind::timelapse, IconKind::warning};

} // namespace

InstallmentOverview::InstallmentOverview(QWidget* parent) : QFrame(parent)
{
    setObjectName("installmentsOverview");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    QLabel* title = textLabel(translate(QStringLiteral("Installments Overview")), "bodyLarge", this);
    title->setObjectName("installmentsOverviewTitle");
    title->setWordWrap(false);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title);
    head->addStretch(1);
    m_recovered = new QLabel(this);
    m_recovered->setObjectName("installmentsOverviewRecovered");
    head->addWidget(m_recovered);
    column->addLayout(head);

    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QFrame(this);
        // The numbered name is also the selector restyle() uses, so the box's background rule
        // matches this frame and not the labels inside it.
        m_boxes[i]->setObjectName(QStringLiteral("installmentsOverviewBox%1").arg(i));
        m_boxes[i]->setAttribute(Qt::WA_StyledBackground);
        auto* row = new QHBoxLayout(m_boxes[i]);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        m_icons[i] = new QLabel(m_boxes[i]);
        m_icons[i]->setPixmap(makeIcon(kOverviewIcons[i], kOverviewColours[i], 22).pixmap(22, 22));
        m_icons[i]->setFixedSize(22, 22);
        row->addWidget(m_icons[i]);
        auto* words = new QVBoxLayout;
        words->setSpacing(1);
        m_captions[i] = new ElidedLabel(QString(), "bodyMedium", 1, m_boxes[i]);
        m_captions[i]->setObjectName(QStringLiteral("installmentsOverviewCaption%1").arg(i));
        words->addWidget(m_captions[i]);
        // Two lines rather than a cut figure on a phone's width.
        m_values[i] = new ElidedLabel(QString(), "bodyMedium", 2, m_boxes[i]);
        m_values[i]->setObjectName(QStringLiteral("installmentsOverviewValue%1").arg(i));
        QFont strong = m_values[i]->font();
        strong.setBold(true);
        m_values[i]->setFont(strong);
        words->addWidget(m_values[i]);
        row->addLayout(words, 1);
        // Fills the grid row by row: box 0 goes to (0, 0), box 1 to (0, 1), box 2 to (1, 0) and
        // box 3 to (1, 1).
        grid->addWidget(m_boxes[i], i / 2, i % 2);
    }
    // Equal stretch shares the spare width evenly, so a long amount in one column does not claim
    // it all.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName("installmentsOverviewBar");
    // Steps of a tenth of a percent. showFigures() multiplies the ratio by the same 1000, so the
    // two numbers have to change together.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    column->addWidget(m_bar);
    // Registered and called only after the widgets exist, because restyle() dereferences the chip,
    // the boxes, the values and the bar. The direct call gives the card its first colours.
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

// Takes one ratio for both the chip and the bar, so they cannot disagree beyond rounding. A ratio
// of 0.375 gives "38% Recovered", as lround() rounds 37.5 away from zero, and sets the bar to 375
// of 1000.
void InstallmentOverview::showFigures(const InstallmentPortfolio& f, const QString& symbol)
{
    const double ratio = f.collectionRatio();
    m_recovered->setText(translate(QStringLiteral("%1% Recovered")).arg(std::lround(ratio * 100)));
    // The overdue caption carries its count only when there is one: a count of 3 reads "Overdue
    // (3)", a count of 0 plain "Overdue".
    const QString captions[4] = {translate(QStringLiteral("Total Financed")), translate(QStringLiteral("Collected")),
                                 translate(QStringLiteral("Remaining Due")),
                                 f.overdueCount == 0 ? translate(QStringLiteral("Overdue"))
                                                     : translate(QStringLiteral("Overdue (%1)")).arg(f.overdueCount)};
    const Money values[4] = {f.totalVolume, f.collected, f.remainingDue, f.overdueAmount};
    for (int i = 0; i < 4; ++i) {
        m_captions[i]->setFullText(captions[i]);
        m_values[i]->setFullText(amountGroupedPaisasText(symbol, values[i]));
    }
    // Expects a ratio from 0 to 1, since QProgressBar ignores a value outside its range and keeps
    // the previous fill.
    m_bar->setValue(int(std::lround(ratio * 1000)));
}

// Only the card's own background and border come from the theme's colours; the chip, boxes, values
// and bar take the fixed installment colours. The card's rule is bound to its object name because
// style sheets cascade, and a bare rule would draw the border around the child frames too.
void InstallmentOverview::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#installmentsOverview { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(c.card.name(), c.fieldBorder.name()));
    m_recovered->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 3px 10px; font-weight: bold;")
                                   .arg(KitTheme::rgba(installment_colours::green, 0.14), installment_colours::green.name()));
    for (int i = 0; i < 4; ++i) {
        m_boxes[i]->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }")
                                      .arg(m_boxes[i]->objectName(), KitTheme::rgba(kOverviewColours[i], 0.08)));
        m_values[i]->setStyleSheet(QStringLiteral("color: %1;").arg(kOverviewColours[i].name()));
    }
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                        " QProgressBar::chunk { background: %2; border-radius: 3px; }")
                             .arg(KitTheme::rgba(installment_colours::green, 0.15), installment_colours::green.name()));
}

} // namespace tv

#include "moc_installment_overview.cpp"
