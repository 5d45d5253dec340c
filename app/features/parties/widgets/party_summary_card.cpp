/*
 * Shows two figures with their labels on a card that acts as one large button. Data comes in
 * through setFigures, which keeps a copy in m_figures and writes the amounts; restyle then takes
 * labels and colours from that copy and from the current theme. A theme change runs restyle again
 * without new figures, so whatever depends on colour has to be set there. A click on the chevron
 * and a click on the card both end in the opened signal.
 */
#include "party_summary_card.h"

#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "l10n/translate.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// These two colours are fixed and do not follow the theme: green for a figure flagged as "get",
// red for the other kind.
const QColor kGetColour(0x16, 0xA3, 0x4A);
const QColor kGiveColour(0xDC, 0x26, 0x26);

} // namespace

PartySummaryCard::PartySummaryCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("partySummaryCard");
    setCursor(Qt::PointingHandCursor);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 12, 12, 14);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    m_caption = new QLabel(this);
    m_firstFigure = new QLabel(this);
    m_firstLabel = new QLabel(this);
    m_secondFigure = new QLabel(this);
    m_secondLabel = new QLabel(this);
    m_chevron = new QToolButton(this);
    m_chevron->setObjectName("partySummaryChevron");
    m_chevron->setAutoRaise(true);
    m_chevron->setIconSize(QSize(20, 20));
    for (QLabel* figure : {m_firstFigure, m_secondFigure}) {
        QFont f = figure->font();
        f = scaledFont(f, 1.45);
        f.setBold(true);
        figure->setFont(f);
    }
    grid->addWidget(m_caption, 0, 0, 1, 2);
    grid->addWidget(m_firstFigure, 1, 0);
    grid->addWidget(m_secondFigure, 1, 1);
    grid->addWidget(m_firstLabel, 2, 0);
    grid->addWidget(m_secondLabel, 2, 1);
    // The chevron spans the figure row and the label row, centred beside both. Its column gets no
    // stretch, so the two figure columns share the spare width equally.
    grid->addWidget(m_chevron, 1, 2, 2, 1, Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    connect(m_chevron, &QToolButton::clicked, this, &PartySummaryCard::opened);
    KitTheme::follow(this, [this] { restyle(); });
    // Styles the card at once from the default m_figures, before setFigures has been called.
    restyle();
}

void PartySummaryCard::setFigures(const PartyHubFigures& figures, const QString& currency)
{
    m_figures = figures;
    const QString loading = translate(QStringLiteral("Loading…"));
    // Until the figures have been read, both places say "Loading…", so an unread amount is not
    // taken for a real zero.
    m_firstFigure->setText(figures.read ? party_hub::figureText(figures.first, currency) : loading);
    m_secondFigure->setText(figures.read ? party_hub::figureText(figures.second, currency) : loading);
    // Needed after m_figures changes, because the labels and the get or give colours are applied
    // only in restyle.
    restyle();
}

void PartySummaryCard::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#partySummaryCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(c.card.name(), c.fieldBorder.name()));
    m_caption->setText(translate(QStringLiteral("Hide Balance")));
    m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
    m_firstLabel->setText(translate(m_figures.firstLabel));
    m_secondLabel->setText(translate(m_figures.secondLabel));
    m_firstFigure->setStyleSheet(QStringLiteral("color: %1;").arg((m_figures.firstIsGet ? kGetColour : kGiveColour).name()));
    m_secondFigure->setStyleSheet(QStringLiteral("color: %1;").arg((m_figures.secondIsGet ? kGetColour : kGiveColour).name()));
    for (QLabel* l : {m_firstLabel, m_secondLabel})
        l->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
    m_chevron->setIcon(makeIcon(IconKind::chevron, c.bodyMedium, 20));
}

void PartySummaryCard::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    // Only a left release inside the card counts, so pressing and then dragging off the card
    // cancels the tap. The chevron handles its own mouse events and reports through its clicked
    // signal.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit opened();
}

} // namespace tv

#include "moc_party_summary_card.cpp"
