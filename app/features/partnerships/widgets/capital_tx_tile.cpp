#include "capital_tx_tile.h"

#include "core/utils/bidi_text.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/partnerships/widgets/partnership_amounts.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kCapitalTileGreen{0x10, 0xB9, 0x81};

// In Urdu a name or narration typed in English keeps its own direction inside the line, so the
// line reads from the right and an ellipsis cutting it stands at the end of what was cut.
QString ownRun(const QString& text)
{
    if (text.isEmpty() || !localeProvider().state().isRightToLeft())
        return text;
    return QChar(0x2068) + text + QChar(0x2069); // first-strong isolate … pop
}

QColor capitalTileRed()
{
    return KitTheme::colors().error;
}

} // namespace

CapitalTxTile::CapitalTxTile(QWidget* parent) : QFrame(parent)
{
    setObjectName("capitalTxTile");
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);

    m_arrow = new QLabel(this);
    m_arrow->setObjectName("capitalTxTileArrow");
    m_arrow->setFixedSize(36, 36);
    m_arrow->setAlignment(Qt::AlignCenter);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);

    // Three lines beside the arrow, each across the tile's width, so a phone shows the partner,
    // the kind of movement and both figures without cutting them; every tile has one height.
    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    m_title = new ElidedLabel(QString(), "bodyMedium", 1, this);
    m_title->setObjectName("capitalTxTileTitle");
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    middle->addWidget(m_title);
    m_subtitle = new ElidedLabel(QString(), "bodyMedium", 1, this);
    m_subtitle->setObjectName("capitalTxTileSubtitle");
    m_subtitle->setTextFormat(Qt::PlainText);
    middle->addWidget(m_subtitle);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(12);
    m_amount = new QLabel(this);
    m_amount->setObjectName("capitalTxTileAmount");
    m_amount->setTextFormat(Qt::PlainText);
    figures->addWidget(m_amount);
    figures->addStretch(1);
    m_balance = new QLabel(this);
    m_balance->setObjectName("capitalTxTileBalance");
    m_balance->setTextFormat(Qt::PlainText);
    figures->addWidget(m_balance);
    middle->addLayout(figures);
    row->addLayout(middle, 1);

    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

void CapitalTxTile::setMovement(const CapitalTransactionModel& movement, const QString& currency)
{
    m_movement = movement;
    m_hasMovement = true;
    m_credit = movement.isCredit();
    const QString bullet = QStringLiteral(" • ");
    m_title->setFullText(ownRun(movement.partnerName) + bullet + translate(movement.typeLabel()));
    // A narration left blank still is one: the bullet then has nothing after it. The method
    // stands in only where the movement has no narration at all.
    const QString after = movement.narration ? *movement.narration : movement.paymentMethod;
    m_subtitle->setFullText(partnership_amounts::date(movement.transactionDate, QStringLiteral("dd MMM yyyy")) + bullet + ownRun(after));
    // Figures read left to right inside an Urdu line.
    m_amount->setText(bidi_text::leftToRight((m_credit ? QStringLiteral("+ ") : QStringLiteral("- ")) +
                                  partnership_amounts::money(currency, movement.amount)));
    m_balance->setText(translate(QStringLiteral("Bal: %1")).arg(bidi_text::leftToRight(partnership_amounts::wholeMoney(currency, movement.balanceAfter))));
    restyle();
}

QString CapitalTxTile::titleText() const
{
    return m_title->fullText();
}

QString CapitalTxTile::subtitleText() const
{
    return m_subtitle->fullText();
}

QString CapitalTxTile::amountText() const
{
    return m_amount->text();
}

QString CapitalTxTile::balanceText() const
{
    return m_balance->text();
}

void CapitalTxTile::restyle()
{
    const ThemeColors& colors = KitTheme::colors();
    const QColor tone = m_credit ? kCapitalTileGreen : capitalTileRed();
    setStyleSheet(QStringLiteral("#capitalTxTile { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(colors.card.name(), colors.fieldBorder.name()));
    m_arrow->setPixmap(makeIcon(m_credit ? IconKind::arrowDown : IconKind::arrowUp, tone, 22).pixmap(22, 22));
    m_arrow->setStyleSheet(QStringLiteral("background: %1; border-radius: 18px;").arg(KitTheme::rgba(tone, 0.12)));
    m_amount->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(tone.name()));
    m_balance->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(colors.bodyMedium.name()));
    // The title in the body's smaller size, so a partner's name and an Urdu kind of movement fit a
    // phone's line, but in the strong colour of a title.
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(colors.bodyLarge.name()));
}

} // namespace tv

#include "moc_capital_tx_tile.cpp"
