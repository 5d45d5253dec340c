/*
 * Builds a card's labels once and rewrites their texts and colours each time the card is bound.
 * The constructor lays out a head row, a divider and a row of captioned figures, and keeps
 * pointers to the labels that change. bind() then works out one ProductProfit and spreads its
 * values over those labels, so it can run again for another product without new widgets. The sign
 * of the unit profit picks the colour of both the margin badge and the unit figure.
 */
#include "profit_card.h"

#include "core/widgets/entity_avatar.h"
#include "core/widgets/text_label.h"
#include "features/products/services/product_profit.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Gain also serves a profit of zero, loss only a negative one; the held colour never depends on
// the sign.
const QColor kCardGain(0x1B, 0x7A, 0x3A);
const QColor kCardLoss(0xDC, 0x26, 0x26);
const QColor kCardHeld(0xB4, 0x53, 0x09);

QString colourSheet(const QColor& colour)
{
    // QColor::name() gives #rrggbb, so kCardLoss becomes "color: #dc2626; font-weight: bold;". The
    // closing semicolon matters: bind() appends more declarations to this text.
    return QStringLiteral("color: %1; font-weight: bold;").arg(colour.name());
}

// A sheet set again re-polishes the label: only when it changes as the card moves to a product.
void setSheet(QLabel* label, const QString& sheet)
{
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

// One of the three figures under a card's divider: its caption above, the figure below.
QWidget* figure(const char* caption, QLabel* value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* title = textLabel(translate(QString::fromLatin1(caption)), "bodySmall", box);
    title->setWordWrap(true);
    column->addWidget(title);
    // The caller made the label as a child of the card. It now belongs to the box, while the card
    // keeps its pointer to rewrite the text.
    value->setParent(box);
    column->addWidget(value);
    return box;
}

} // namespace

// A product name on one line, cut with an ellipsis to the width it is given; the whole name is
// its accessible name and tool tip. Painted, as the name is the user's own text, not the page's.
class OneLineName : public QWidget {
public:
    explicit OneLineName(QWidget* parent) : QWidget(parent)
    {
        // Set on the widget and not just on the painter, so the size hints and the elision below
        // measure the same bold letters that are drawn.
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        // The width hint is ignored, so a long name cannot push the card wider; the layout alone
        // decides the width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void setName(const QString& name)
    {
        // A new widget's m_name already equals an empty name, so the second test lets a first call
        // through to set the tool tip and accessible name.
        if (name == m_name && !accessibleName().isNull())
            return;
        m_name = name;
        setToolTip(name);
        setAccessibleName(name);
        // A repaint is enough: another name changes only the width hint, which the size policy
        // disregards, and the height depends on the font.
        update();
    }
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(m_name), fontMetrics().height()); }
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        // AlignAbsolute keeps Qt from swapping the side chosen here, so the name follows the
        // widget's layout direction. Eliding at paint time fits the text to the current width
        // after any resize.
        p.drawText(rect(), Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                   fontMetrics().elidedText(m_name, Qt::ElideRight, width()));
    }

private:
    QString m_name;
};

ProfitCard::ProfitCard(QWidget* parent) : QFrame(parent)
{
    setObjectName("profitCard");
    setProperty("tvRole", "card");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    EntityAvatar::Params look;
    look.radius = 20;
    m_avatar = new EntityAvatar(look, this);
    head->addWidget(m_avatar);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_name = new OneLineName(this);
    m_name->setObjectName("profitName");
    titles->addWidget(m_name);
    m_sold = textLabel(QString(), "bodySmall", this);
    m_sold->setObjectName("profitSold");
    titles->addWidget(m_sold);
    // The stretch gives the name and sold line all the width the avatar and margin badge leave.
    head->addLayout(titles, 1);
    m_margin = textLabel(QString(), "labelMedium", this);
    m_margin->setObjectName("profitMargin");
    head->addWidget(m_margin, 0, Qt::AlignTop);
    column->addLayout(head);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    m_unit = textLabel(QString(), "bodyMedium", this);
    m_unit->setObjectName("profitUnit");
    figures->addWidget(figure("Profit / Unit", m_unit, this), 1);
    m_prices = textLabel(QString(), "bodyMedium", this);
    m_prices->setObjectName("profitSellBuy");
    // Both prices may not fit a phone's third of the card: room for them on two lines on every
    // card, as the cards of the list are all one height.
    m_prices->setWordWrap(true);
    m_prices->setMinimumHeight(2 * m_prices->fontMetrics().lineSpacing());
    figures->addWidget(figure("Sell vs Buy", m_prices, this), 1);
    m_held = textLabel(QString(), "bodyMedium", this);
    m_held->setObjectName("profitStock");
    // Set once, as this colour is the same for every product; bind() touches only the sheets of
    // the margin and unit labels.
    m_held->setStyleSheet(colourSheet(kCardHeld));
    figures->addWidget(figure("Est. Stock Profit", m_held, this), 1);
    column->addLayout(figures);
}

void ProfitCard::bind(const ProductModel& product, const QHash<QString, ProductSale>& sold, const QString& symbol)
{
    const ProductProfit profit = ProductProfit::of(product, sold);
    // Zero is not negative, so a product sold at cost gets the gain colour.
    const QColor sign = profit.unitProfit.isNegative() ? kCardLoss : kCardGain;

    m_avatar->setName(product.name.isEmpty() ? QStringLiteral("P") : product.name.left(1).toUpper());
    m_name->setName(product.name);
    // The cast cuts a fraction off and does not round it: 2.75 sold reads as 2.
    QString soldText = QString::number(qint64(profit.soldQuantity)) + translate(QStringLiteral(" items sold"));
    if (!profit.soldAmount.isZero())
        soldText += QStringLiteral(" \u00B7 ") + symbol + u' ' + product_profit::wholeAmount(profit.soldAmount);
    m_sold->setText(soldText);
    m_margin->setText(QString::number(profit.marginPercent, 'f', 1) + translate(QStringLiteral("% margin")));
    // The badge's background is its own text colour at 12% opacity: for a loss,
    // rgba(220,38,38,0.12).
    setSheet(m_margin, colourSheet(sign)
                           + QStringLiteral(" background: rgba(%1,%2,%3,0.12); border-radius: 10px; padding: 2px 8px;")
                                 .arg(sign.red())
                                 .arg(sign.green())
                                 .arg(sign.blue()));
    m_unit->setText(symbol + u' ' + product_profit::wholeAmount(profit.unitProfit));
    setSheet(m_unit, colourSheet(sign));
    // Selling price first, then purchase price, in the order the caption "Sell vs Buy" names them.
    m_prices->setText(symbol + product_profit::wholeAmount(product.sellingPrice) + QStringLiteral(" / ") + symbol
                      + product_profit::wholeAmount(product.purchasePrice));
    m_held->setText(symbol + u' ' + product_profit::wholeAmount(profit.stockProfit));
}

} // namespace tv

#include "moc_profit_card.cpp"
