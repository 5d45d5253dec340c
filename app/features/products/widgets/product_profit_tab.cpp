#include "product_profit_tab.h"

#include "core/widgets/entity_avatar.h"
#include "core/widgets/icons.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/products/services/product_profit.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kGain(0x1B, 0x7A, 0x3A);
const QColor kLoss(0xDC, 0x26, 0x26);
const QColor kHeld(0xB4, 0x53, 0x09);

QLabel* coloured(QLabel* label, const QColor& colour, bool bold = true)
{
    label->setStyleSheet(QStringLiteral("color: %1;%2").arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString()));
    return label;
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
    value->setParent(box);
    value->setWordWrap(true);
    column->addWidget(value);
    return box;
}

// A product name on one line, cut with an ellipsis to the width it is given; the whole name is
// its accessible name and tool tip. Painted, as the name is the user's own text, not the page's.
class OneLineName : public QWidget {
public:
    OneLineName(const QString& name, QWidget* parent) : QWidget(parent), m_name(name)
    {
        setToolTip(name);
        setAccessibleName(name);
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(fontMetrics().horizontalAdvance(m_name), fontMetrics().height()); }
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                   fontMetrics().elidedText(m_name, Qt::ElideRight, width()));
    }

private:
    QString m_name;
};

} // namespace

ProductProfitTab::ProductProfitTab(QWidget* parent) : QWidget(parent)
{
    setObjectName("inventoryProfitPage");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);

    m_totalCard = new QFrame(this);
    m_totalCard->setObjectName("profitTotalCard");
    m_totalCard->setProperty("tvRole", "card");
    auto* totalRow = new QHBoxLayout(m_totalCard);
    totalRow->setContentsMargins(16, 12, 16, 12);
    auto* totalText = new QVBoxLayout;
    totalText->setSpacing(4);
    QLabel* caption = textLabel(translate(QStringLiteral("TOTAL STOCK PROFIT MARGIN")), "bodySmall", m_totalCard);
    caption->setWordWrap(true);
    totalText->addWidget(caption);
    m_total = coloured(textLabel(QString(), "titleLarge", m_totalCard), kGain);
    m_total->setObjectName("profitTotal");
    totalText->addWidget(m_total);
    totalRow->addLayout(totalText, 1);
    auto* trend = new QLabel(m_totalCard);
    trend->setPixmap(makeIcon(IconKind::chart, kGain, 32).pixmap(32, 32));
    totalRow->addWidget(trend);
    column->addWidget(m_totalCard);

    m_search = new QLineEdit(this);
    m_search->setObjectName("profitSearch");
    m_search->setPlaceholderText(translate(QStringLiteral("Search profit breakdown\u2026")));
    m_search->setMinimumHeight(40);
    column->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &ProductProfitTab::searchEdited);

    m_states = new QStackedWidget(this);
    auto* loading = new QWidget(m_states);
    auto* loadingRow = new QHBoxLayout(loading);
    loadingRow->addWidget(new Spinner(32, loading), 0, Qt::AlignCenter);
    m_states->addWidget(loading);
    m_error = coloured(textLabel(QString(), "bodyMedium", m_states, Qt::AlignCenter), kLoss, false);
    m_error->setObjectName("profitError");
    m_error->setWordWrap(true);
    m_states->addWidget(m_error);
    m_empty = textLabel(translate(QStringLiteral("No products found")), "bodyMedium", m_states, Qt::AlignCenter);
    m_empty->setObjectName("profitEmpty");
    m_states->addWidget(m_empty);
    auto* scroll = new QScrollArea(m_states);
    scroll->setObjectName("profitList");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_cards = new QWidget;
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(8);
    m_cardColumn->addStretch(1);
    scroll->setWidget(m_cards);
    m_states->addWidget(scroll);
    column->addWidget(m_states, 1);
}

void ProductProfitTab::fill(const ProductsState& products, const std::optional<QHash<QString, ProductSale>>& sold,
                            const QString& symbol, const QString& search)
{
    while (m_cardColumn->count() > 1) {
        QLayoutItem* item = m_cardColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    m_listed.clear();

    m_totalCard->setVisible(products.loaded() && !products.loadFailed);
    if (products.loading) {
        m_states->setCurrentIndex(0);
        return;
    }
    if (products.loadFailed) {
        m_error->setText(translate(QStringLiteral("Error: ")) + translate(QStringLiteral("The stored products could not be read.")));
        m_states->setCurrentIndex(1);
        return;
    }
    m_total->setText(symbol + u' ' + product_profit::wholeAmount(product_profit::totalStockProfit(products.products)));

    m_listed = product_profit::matching(products.products, search);
    if (m_listed.isEmpty()) {
        m_states->setCurrentIndex(2);
        return;
    }
    const QHash<QString, ProductSale> none;
    for (int i = 0; i < m_listed.size(); ++i)
        m_cardColumn->insertWidget(i, productCard(m_listed[i], sold ? *sold : none, symbol));
    m_states->setCurrentIndex(3);
}

QWidget* ProductProfitTab::productCard(const ProductModel& product, const QHash<QString, ProductSale>& sold, const QString& symbol)
{
    const ProductProfit profit = ProductProfit::of(product, sold);
    const QColor sign = profit.unitProfit.isNegative() ? kLoss : kGain;

    auto* card = new QFrame(m_cards);
    card->setObjectName("profitCard");
    card->setProperty("tvRole", "card");
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    EntityAvatar::Params look;
    look.name = product.name.isEmpty() ? QStringLiteral("P") : product.name.left(1).toUpper();
    look.radius = 20;
    head->addWidget(new EntityAvatar(look, card));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* name = new OneLineName(product.name, card);
    name->setObjectName("profitName");
    titles->addWidget(name);
    QString soldText = QString::number(qint64(profit.soldQuantity)) + translate(QStringLiteral(" items sold"));
    if (!profit.soldAmount.isZero())
        soldText += QStringLiteral(" \u00B7 ") + symbol + u' ' + product_profit::wholeAmount(profit.soldAmount);
    QLabel* soldLine = textLabel(soldText, "bodySmall", card);
    soldLine->setObjectName("profitSold");
    titles->addWidget(soldLine);
    head->addLayout(titles, 1);
    QLabel* margin = coloured(textLabel(QString::number(profit.marginPercent, 'f', 1) + translate(QStringLiteral("% margin")), "labelMedium", card), sign);
    margin->setObjectName("profitMargin");
    margin->setStyleSheet(margin->styleSheet()
                          + QStringLiteral(" background: %1; border-radius: 10px; padding: 2px 8px;")
                                .arg(QStringLiteral("rgba(%1,%2,%3,0.12)").arg(sign.red()).arg(sign.green()).arg(sign.blue())));
    head->addWidget(margin, 0, Qt::AlignTop);
    column->addLayout(head);

    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    QLabel* unit = coloured(textLabel(symbol + u' ' + product_profit::wholeAmount(profit.unitProfit), "bodyMedium", card), sign);
    unit->setObjectName("profitUnit");
    figures->addWidget(figure("Profit / Unit", unit, card), 1);
    QLabel* prices = textLabel(symbol + product_profit::wholeAmount(product.sellingPrice) + QStringLiteral(" / ") + symbol
                                    + product_profit::wholeAmount(product.purchasePrice),
                                "bodyMedium", card);
    prices->setObjectName("profitSellBuy");
    figures->addWidget(figure("Sell vs Buy", prices, card), 1);
    QLabel* held = coloured(textLabel(symbol + u' ' + product_profit::wholeAmount(profit.stockProfit), "bodyMedium", card), kHeld);
    held->setObjectName("profitStock");
    figures->addWidget(figure("Est. Stock Profit", held, card), 1);
    column->addLayout(figures);
    return card;
}

} // namespace tv

#include "moc_product_profit_tab.cpp"
