/*
 * Shows the profit held in stock as one total above a list of products, with a stack that switches
 * between loading, error, empty and the cards. Data arrives through one of two fill() calls: a
 * finished product state that is filtered here, or a stock page that does its own reading. The
 * last call decides which source listed() answers from. The search box filters nothing by itself;
 * it emits its text, and the list changes when the owner fills the tab again.
 */
#include "product_profit_tab.h"

#include "core/widgets/icons.h"
#include "core/widgets/spinner.h"
#include "core/widgets/text_label.h"
#include "features/products/services/product_profit.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "features/products/widgets/profit_card_list.h"
#include "l10n/translate.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

const QColor kGain(0x1B, 0x7A, 0x3A);
const QColor kLoss(0xDC, 0x26, 0x26);

// Returns the label it was given, so it can wrap the call that creates one. The style sheet is
// replaced whole, so any earlier one on the label is lost.
QLabel* coloured(QLabel* label, const QColor& colour, bool bold = true)
{
    label->setStyleSheet(QStringLiteral("color: %1;%2").arg(colour.name(), bold ? QStringLiteral(" font-weight: bold;") : QString()));
    return label;
}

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

    // The order in which pages are added is their number in both fill() calls: 0 loading, 1 error,
    // 2 empty, 3 cards. A new page belongs at the end unless those numbers change as well.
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
    m_cards = new ProfitCardList(m_states);
    m_states->addWidget(m_cards);
    column->addWidget(m_states, 1);
}

void ProductProfitTab::fill(const ProductsState& products, const std::optional<QHash<QString, ProductSale>>& sold,
                            const QString& symbol, const QString& search)
{
    // Dropping the page makes listed() answer from m_listed again after an earlier fill from a
    // page.
    m_page = nullptr;
    m_listed.clear();
    m_totalCard->setVisible(products.loaded() && !products.loadFailed);
    if (products.loading) {
        // The card list is handed empty lists here and on failure, so products from an earlier
        // fill do not linger behind the other page.
        m_cards->setProducts({}, {}, symbol);
        m_states->setCurrentIndex(0);
        return;
    }
    if (products.loadFailed) {
        m_cards->setProducts({}, {}, symbol);
        m_error->setText(translate(QStringLiteral("Error: ")) + translate(QStringLiteral("The stored products could not be read.")));
        m_states->setCurrentIndex(1);
        return;
    }
    // The total is taken over all products, before the search is applied, so typing in the search
    // box does not change it.
    showTotal(product_profit::totalStockProfit(products.products), symbol);
    m_listed = product_profit::matching(products.products, search);
    // Sales that are not known yet become an empty table, and the products are listed without
    // waiting for them.
    m_cards->setProducts(m_listed, sold.value_or(QHash<QString, ProductSale>{}), symbol);
    m_states->setCurrentIndex(m_listed.isEmpty() ? 2 : 3);
}

// The page is used without a null check and kept as a plain pointer that this tab does not own. It
// has to stay alive until the next fill, because listed() reads from it later.
void ProductProfitTab::fill(StockBookPageNotifier* page, const QueryState<Money>& total,
                            const std::optional<QHash<QString, ProductSale>>& sold, const QString& symbol)
{
    m_page = page;
    m_listed.clear();
    const QueryState<StockBookPage>& products = page->state();
    const bool failed = products.status == QueryState<StockBookPage>::Status::error;
    // The total card waits for its own figure; it never shows one not read yet, nor one whose
    // read failed (the list read apart from it still shows).
    m_totalCard->setVisible(!failed && total.status != QueryState<Money>::Status::error && total.value.has_value());
    if (total.value)
        showTotal(*total.value, symbol);
    m_cards->setPage(page, sold.value_or(QHash<QString, ProductSale>{}), symbol);
    // The order of these tests matters. A failed read wins even when the page still holds an
    // earlier answer, and loading shows only while there has been no answer at all.
    if (failed) {
        m_error->setText(translate(QStringLiteral("Error: ")) + translate(QStringLiteral("The stored products could not be read.")));
        m_states->setCurrentIndex(1);
    } else if (!page->hasAnswer()) {
        m_states->setCurrentIndex(0);
    } else if (page->answersQuery() && page->total() == 0) {
        // A count of zero is believed only when it answers the present query. If the last search
        // found 0 and a new one is still being read, this branch is skipped, so "No products
        // found" is not claimed for a search without an answer.
        m_states->setCurrentIndex(2);
    } else {
        // A new search's read keeps the cards in sight until its answer.
        m_states->setCurrentIndex(3);
    }
}

// No total leaves the old text standing, so hiding the card is what keeps an outdated figure out
// of sight.
void ProductProfitTab::showTotal(std::optional<Money> total, const QString& symbol)
{
    if (total)
        m_total->setText(symbol + u' ' + product_profit::wholeAmount(*total));
}

QList<ProductModel> ProductProfitTab::listed() const
{
    return m_page ? m_page->held() : m_listed;
}

// Asks the card list because both fills pass through it, whereas m_listed is empty when the
// products come from a page.
int ProductProfitTab::listedCount() const
{
    return m_cards->productCount();
}

} // namespace tv

#include "moc_product_profit_tab.cpp"
