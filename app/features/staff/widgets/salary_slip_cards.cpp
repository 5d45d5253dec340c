/*
 * Builds the small widgets of a salary slip: a framed card, a round arrow button, a count card, an
 * amount input card and a summary row with a label and an amount. The two larger cards start from
 * slipCard, lay their content out inside it and name their inner widgets by adding a suffix to the
 * card's object name. Those inner widgets are children of their card, so Qt frees them with it.
 * Only the summary row has a method for changing its text and look later.
 */
#include "salary_slip_cards.h"

#include "core/widgets/icons.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

using namespace salary_slip_palette;

// The rule is tied to the object name because QLabel is a QFrame too: a plain "QFrame" selector
// would draw the border and rounded corners around every label inside the card. The name must
// therefore work as a style sheet id.
QFrame* slipCard(const char* objectName, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QLatin1String(objectName));
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                            .arg(QLatin1String(objectName), kCard.name(), kBorder.name()));
    return card;
}

QToolButton* slipArrowButton(IconKind icon, const QString& tip, const char* objectName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setIcon(makeIcon(icon, QColor(0xA5, 0xB4, 0xFC), 24));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    // The button has an icon and no text, so the tip also serves as the name a screen reader
    // speaks.
    b->setAccessibleName(tip);
    b->setFixedSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    // A radius of 20 is half the fixed size of 40, which makes the hover background a circle;
    // change both together.
    b->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 20px; }"
                                    "QToolButton:hover { background: rgba(255,255,255,0.08); }"
                                    "QToolButton:disabled { background: transparent; }"));
    return b;
}

// The number is written once, at building time. Later code can reach its label by name: a card
// called "present" holds "presentValue".
QFrame* slipStatCard(const QString& label, int value, const QColor& colour, const char* objectName, QWidget* parent)
{
    QFrame* card = slipCard(objectName, parent);
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(6, 10, 6, 10);
    stack->setSpacing(2);
    auto* count = new QLabel(QString::number(value), card);
    count->setObjectName(QLatin1String(objectName) + QStringLiteral("Value"));
    count->setAlignment(Qt::AlignCenter);
    count->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700; color: %1; background: transparent; border: none;").arg(colour.name()));
    auto* text = new QLabel(label, card);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; background: transparent; border: none;").arg(kMuted.name()));
    stack->addWidget(count);
    stack->addWidget(text);
    return card;
}

// Lays out badge, texts and amount field in a row and hands the field out through `field`, which
// is written without a check and so must not be null. The card owns the field; the caller only
// borrows it. A card "bonus" holds "bonusTitle", "bonusHelp" and "bonusField".
QFrame* slipInputCard(IconKind icon, const QColor& colour, const QString& title, const QString& help, const char* objectName,
                      QLineEdit** field, QWidget* parent)
{
    QFrame* card = slipCard(objectName, parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto* badge = new QLabel(card);
    badge->setFixedSize(38, 38);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(makeIcon(icon, colour, 20).pixmap(20, 20));
    QColor tint = colour;
    // 46 of 255 is about 18 percent, a faint wash of the icon's own colour behind it. The radius
    // of 19 below is half of the badge's 38, so the badge is round.
    tint.setAlpha(46);
    badge->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4); border-radius: 19px; border: none;")
                             .arg(tint.red()).arg(tint.green()).arg(tint.blue()).arg(tint.alpha()));
    row->addWidget(badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* head = new QLabel(title, card);
    head->setObjectName(QLatin1String(objectName) + QStringLiteral("Title"));
    head->setWordWrap(true);
    head->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: white; background: transparent; border: none;"));
    auto* sub = new QLabel(help, card);
    sub->setObjectName(QLatin1String(objectName) + QStringLiteral("Help"));
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("font-size: 12px; color: %1; background: transparent; border: none;").arg(kMuted.name()));
    texts->addWidget(head);
    texts->addWidget(sub);
    // The row takes over this layout, which was made without a parent. Stretch 1 gives the texts
    // the spare width, while badge and field keep their fixed widths.
    row->addLayout(texts, 1);
    auto* edit = new QLineEdit(card);
    edit->setObjectName(QLatin1String(objectName) + QStringLiteral("Field"));
    // Amounts read left to right in Urdu too.
    edit->setLayoutDirection(Qt::LeftToRight);
    // Stays on the right in every language, since the fixed direction above keeps Qt from
    // mirroring the alignment.
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A hint for on-screen keyboards only: it does not reject typed letters, so whoever reads the
    // field must still parse its text.
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edit->setFixedWidth(112);
    edit->setMinimumHeight(40);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: white; border: 1px solid %2; border-radius: 8px; padding: 0 8px; "
                                       "font-size: 15px; font-weight: 600; } QLineEdit:focus { border-color: #5F5AF6; }")
                            .arg(kPage.name(), kBorder.name()));
    row->addWidget(edit, 0, Qt::AlignVCenter);
    *field = edit;
    return card;
}

SlipSummaryRow::SlipSummaryRow(const QString& label, const char* objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(objectName));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(12);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QLatin1String(objectName) + QStringLiteral("Label"));
    m_label->setWordWrap(true);
    m_amount = new QLabel(this);
    m_amount->setObjectName(QLatin1String(objectName) + QStringLiteral("Amount"));
    m_amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->addWidget(m_label, 1);
    row->addWidget(m_amount);
    // Comes last because setAmount styles both labels, which must exist by then. The row starts
    // with an empty amount in the muted colour.
    setAmount(QString(), kMuted, false);
}

// Bold marks a row as a total: both texts get weight 700 and the label turns white. Otherwise the
// label is muted, and `colour` applies to the amount alone in both cases.
void SlipSummaryRow::setAmount(const QString& text, const QColor& colour, bool bold, int px)
{
    const QString weight = bold ? QStringLiteral("font-weight: 700;") : QString();
    const QColor labelColour = bold ? QColor(Qt::white) : kMuted;
    // The size is filled in first since arg takes the lowest marker; the two-string arg then fills
    // colour and weight in one pass. An empty weight just leaves a gap in the rule. Each call
    // replaces the whole sheet, so nothing of an earlier bold look remains.
    m_label->setStyleSheet(QStringLiteral("font-size: %1px; color: %2; %3 background: transparent;").arg(px).arg(labelColour.name(), weight));
    m_amount->setStyleSheet(QStringLiteral("font-size: %1px; color: %2; %3 background: transparent;").arg(px).arg(colour.name(), weight));
    m_amount->setText(text);
}

} // namespace tv

#include "moc_salary_slip_cards.cpp"
