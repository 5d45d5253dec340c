/*
 * Lays out the team's figures, the marking date, an empty view and a column of member cards, then
 * fills them from data the owner passes in. Cards live in a hash keyed by staff id, while m_order
 * remembers the sequence they were laid out in. showCards compares the new sequence with that one
 * and touches the layout only when they differ; otherwise it just refreshes and shows or hides
 * cards. Taps on a card travel through newCard's connections straight out as the tab's own
 * signals.
 */
#include "staff_book_team_tab.h"

#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Number of figure cards the constructor builds, and the upper bound showFigures uses when
// indexing the label and value lists.
constexpr int kTeamFigureCount = 6;

} // namespace

StaffBookTeamTab::StaffBookTeamTab(QWidget* parent) : QWidget(parent)
{
    setObjectName("staffBookTeamTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* figures = new QWidget(this);
    figures->setObjectName("staffBookFigures");
    auto* flow = new FlowLayout(figures, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // The three lists grow together, so one index means the same figure in each of them. The index
    // is also part of the object names: the first card is staffBookFigure0 and the last
    // staffBookFigure5.
    for (int i = 0; i < kTeamFigureCount; ++i) {
        auto* card = new QFrame(figures);
        card->setObjectName(QStringLiteral("staffBookFigure%1").arg(i));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setMinimumWidth(150);
        auto* inner = new QVBoxLayout(card);
        inner->setContentsMargins(12, 8, 12, 8);
        inner->setSpacing(2);
        QLabel* label = textLabel(QString(), "bodyMedium", card);
        label->setWordWrap(false);
        label->setObjectName(QStringLiteral("staffBookFigureLabel%1").arg(i));
        QLabel* value = textLabel(QString(), "bodyLarge", card);
        value->setWordWrap(false);
        value->setObjectName(QStringLiteral("staffBookFigureValue%1").arg(i));
        inner->addWidget(label);
        inner->addWidget(value);
        flow->addWidget(card);
        m_figureCards << card;
        m_figureLabels << label;
        m_figureValues << value;
    }
    column->addWidget(figures);

    auto* dateLine = new QWidget(this);
    auto* dateFlow = new FlowLayout(dateLine, 8, 6);
    dateFlow->setContentsMargins(0, 0, 0, 0);
    QLabel* dateCaption = textLabel(translate(QStringLiteral("Marking Date:")), "bodyMedium", dateLine);
    dateCaption->setWordWrap(false);
    dateFlow->addWidget(dateCaption);
    m_dateChip = new KitButton(QString(), ButtonKind::outlined, IconKind::calendar, dateLine);
    m_dateChip->setObjectName("staffBookDateChip");
    dateFlow->addWidget(m_dateChip);
    QLabel* hint = textLabel(translate(QStringLiteral("Tap any staff card for full history")), "bodyMedium", dateLine);
    hint->setObjectName("staffBookCardHint");
    hint->setWordWrap(false);
    dateFlow->addWidget(hint);
    column->addWidget(dateLine);

    m_empty = new QWidget(this);
    m_empty->setObjectName("staffBookEmpty");
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    auto* icon = new QLabel(m_empty);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(makeIcon(IconKind::badge, KitTheme::colors().bodyMedium, 56).pixmap(56, 56));
    emptyColumn->addWidget(icon);
    QLabel* emptyText = textLabel(translate(QStringLiteral("No staff members found.\nTap \"Add Staff\" to register your team.")), "bodyMedium",
                                  m_empty, Qt::AlignCenter);
    emptyText->setObjectName("staffBookEmptyText");
    emptyColumn->addWidget(emptyText);
    column->addWidget(m_empty);

    auto* cards = new QWidget(this);
    // newCard asks this layout for its parent widget, so it has to stay installed on the cards
    // container.
    m_cardColumn = new QVBoxLayout(cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(10);
    column->addWidget(cards);
    // Takes up the spare height, so that a short list of cards stays at the top instead of
    // spreading out.
    column->addStretch(1);

    connect(m_dateChip, &QPushButton::clicked, this, &StaffBookTeamTab::pickDateRequested);
    // The same styling is registered for theme changes and applied once below. Selecting by the
    // card's own object name keeps the border off the labels inside it.
    KitTheme::follow(this, [this] {
        const ThemeColors& c = KitTheme::colors();
        for (QWidget* card : m_figureCards)
            card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                                    .arg(card->objectName(), c.card.name(), c.fieldBorder.name()));
    });
    const ThemeColors& c = KitTheme::colors();
    for (QWidget* card : m_figureCards)
        card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                                .arg(card->objectName(), c.card.name(), c.fieldBorder.name()));
}

// Tolerates a list of another length: figures past the sixth are ignored, and with fewer than six
// the remaining cards keep their earlier text.
void StaffBookTeamTab::showFigures(const QList<StaffBookFigure>& figures)
{
    for (int i = 0; i < kTeamFigureCount && i < figures.size(); ++i) {
        m_figureLabels[i]->setText(figures[i].label);
        m_figureValues[i]->setText(figures[i].value);
        // A figure with a colour gets an extra " color: #rrggbb;" at the end; one without falls
        // back to the inherited text colour. The sheet is set only when it differs, because
        // setting a style sheet makes Qt restyle the widget even if the text is the same.
        const QString style = QStringLiteral("font-weight: bold; font-size: 16px;%1")
                                  .arg(figures[i].colour ? QStringLiteral(" color: %1;").arg(figures[i].colour->name()) : QString());
        if (m_figureValues[i]->styleSheet() != style)
            m_figureValues[i]->setStyleSheet(style);
    }
}

void StaffBookTeamTab::showMarkingDate(const QString& text)
{
    m_dateChip->setText(text);
}

// Creates a card and relays its signals, but neither stores it nor adds it to the column;
// showCards does both. The cards container owns the card.
StaffBookCard* StaffBookTeamTab::newCard()
{
    auto* card = new StaffBookCard(m_cardColumn->parentWidget());
    connect(card, &StaffBookCard::chipTapped, this, &StaffBookTeamTab::chipTapped);
    connect(card, &StaffBookCard::openRequested, this, &StaffBookTeamTab::openRequested);
    connect(card, &StaffBookCard::payRequested, this, &StaffBookTeamTab::payRequested);
    connect(card, &StaffBookCard::slipRequested, this, &StaffBookTeamTab::slipRequested);
    return card;
}

// Staff ids are expected to be distinct, since each one keys a single card. The sequence is
// compared whole, so a member added, removed or moved causes a new layout.
void StaffBookTeamTab::showCards(const QList<StaffBookCardView>& views, const QList<bool>& shown)
{
    QStringList order;
    order.reserve(views.size());
    for (const StaffBookCardView& view : views)
        order << view.staffId;
    // A changed register lays the cards out again; a search only shows and hides them.
    if (order != m_order) {
        // take moves each surviving card out of the old hash, so what is left there belongs to
        // members who are gone. From A, B, C to C, A, D: A and C are kept, B is deleted and D is
        // built below.
        QHash<QString, StaffBookCard*> kept;
        for (const QString& id : order)
            if (StaffBookCard* card = m_cards.take(id))
                kept.insert(id, card);
        // Deletion is immediate, so pointers got earlier from cardOf or shownCards are invalid for
        // members who left.
        for (StaffBookCard* gone : std::as_const(m_cards))
            delete gone;
        m_cards = std::move(kept);
        // Deleting a layout item does not delete its widget; the kept cards survive this and are
        // added again in the new order.
        while (m_cardColumn->count() > 0)
            delete m_cardColumn->takeAt(0);
        for (const QString& id : order) {
            // A reference into the hash: a missing id gets a null entry, which the new card then
            // fills in place. Nothing may insert into m_cards while the reference is in use.
            StaffBookCard*& card = m_cards[id];
            if (!card)
                card = newCard();
            m_cardColumn->addWidget(card);
        }
        m_order = order;
    }
    bool any = false;
    // A missing entry in shown counts as hidden. Only visible cards receive their view, so a
    // hidden one may hold old data, but it is refreshed in the same pass that shows it again.
    for (int i = 0; i < views.size(); ++i) {
        StaffBookCard* card = m_cards.value(views[i].staffId);
        const bool visible = i < shown.size() && shown[i];
        any = any || visible;
        if (visible)
            card->show(views[i]);
        card->setVisible(visible);
    }
    // Appears both when there are no members and when the search lets none of them through.
    m_empty->setVisible(!any);
}

// isHidden reports only whether the card itself was hidden. isVisible would be false for every
// card while the tab is not on screen.
QList<StaffBookCard*> StaffBookTeamTab::shownCards() const
{
    QList<StaffBookCard*> list;
    for (const QString& id : m_order)
        if (StaffBookCard* card = m_cards.value(id); card && !card->isHidden())
            list << card;
    return list;
}

} // namespace tv

#include "moc_staff_book_team_tab.cpp"
