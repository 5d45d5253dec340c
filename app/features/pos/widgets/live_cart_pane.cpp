/*
 * Shows the current basket as a list with its totals and turns clicks and keys into calls on the
 * shared cart. The pane never edits its own rows: an action changes the cart, the cart's signal
 * brings the new state back, and the model and the figures are then refreshed from it. Store and
 * currency signals come in the same way. The model also holds the products that the net total is
 * computed from, so it has to be brought up to date before the figures.
 */
#include "live_cart_pane.h"

#include "features/pos/state/cart_notifier.h"
#include "features/pos/widgets/live_cart_line_delegate.h"
#include "features/pos/widgets/live_cart_lines_model.h"
#include "features/pos/widgets/park_cart.h"
#include "features/pos/widgets/pos_dialog_launchers.h"
#include "features/products/state/product_notifier.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "features/pos/widgets/basket_products.h"
#include "core/widgets/buttons.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>

namespace tv {

// The model and the delegate exist before the body runs, because the list and the connections
// below use them. All parts are children of the pane and are deleted with it.
LiveCartPane::LiveCartPane(QWidget* parent)
    : QWidget(parent), m_model(new LiveCartLinesModel(this)), m_delegate(new LiveCartLineDelegate(this))
{
    setObjectName("liveCartPane");
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    m_title = textLabel(QString(), "title", this);
    m_title->setObjectName("liveCartTitle");
    m_clear = new KitButton(translate(QStringLiteral("Clear")), ButtonKind::danger, this);
    m_clear->setObjectName("liveCartClear");
    head->addWidget(m_title, 1);
    head->addWidget(m_clear);
    column->addLayout(head);

    // The hint and the list take the same stretch in the column; refreshFigures shows exactly one
    // of them, so the totals stay at the bottom either way.
    m_empty = textLabel(translate(QStringLiteral("Tap products or scan barcode")) + u'\n' + translate(QStringLiteral("to build current sale")),
                        "bodyMedium", this, Qt::AlignCenter);
    m_empty->setObjectName("liveCartEmpty");
    m_list = new QListView(this);
    m_list->setObjectName("liveCartList");
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // Every card has the same height: the view measures one, not every line, on each change.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMouseTracking(true);
    m_list->setAccessibleName(translate(QStringLiteral("Current Basket")));
    // Key presses reach the list itself, not its viewport, so the filter sits on the list and sees
    // them before the view's own key handling.
    m_list->installEventFilter(this);
    m_list->viewport()->setAutoFillBackground(false);
    column->addWidget(m_empty, 1);
    column->addWidget(m_list, 1);

    auto* net = new QHBoxLayout;
    m_netCaption = textLabel(QString(), "bodyMedium", this);
    m_netCaption->setObjectName("liveCartNetCaption");
    m_netTotal = textLabel(QString(), "title", this);
    m_netTotal->setObjectName("liveCartNetTotal");
    // Keeps the currency symbol in front of the amount when the interface reads right to left.
    m_netTotal->setLayoutDirection(Qt::LeftToRight);
    net->addWidget(m_netCaption, 1);
    net->addWidget(m_netTotal);
    column->addLayout(net);
    auto* actions = new QHBoxLayout;
    m_hold = new KitButton(translate(QStringLiteral("Hold")), ButtonKind::outlined, this);
    m_hold->setObjectName("liveCartHold");
    m_checkout = new KitButton(translate(QStringLiteral("Checkout")), ButtonKind::filled, this);
    m_checkout->setObjectName("liveCartCheckout");
    actions->addWidget(m_hold, 1);
    actions->addWidget(m_checkout, 2);
    column->addLayout(actions);

    connect(m_clear, &QPushButton::clicked, this, [] { cartProvider().clearCart(); });
    connect(m_hold, &QPushButton::clicked, this, [this] { startDetached(parkCurrentCart(this)); });
    connect(m_checkout, &QPushButton::clicked, this,
            [] { startDetached(routerProvider().push(QStringLiteral("/cart_checkout"))); });
    // The delegate's signals carry the line's key, not its row, so an action still names the right
    // line after rows have moved.
    connect(m_delegate, &LiveCartLineDelegate::minusClicked, this, [](const QString& key) { cartProvider().removeItem(key); });
    connect(m_delegate, &LiveCartLineDelegate::plusClicked, this, [](const QString& key) { cartProvider().incrementLine(key); });
    connect(m_delegate, &LiveCartLineDelegate::lineClicked, this, &LiveCartPane::openLine);

    connect(&cartProvider(), &CartNotifier::changed, this, &LiveCartPane::refreshBasket);
    connect(&productsProvider(), &ProductNotifier::changed, this, &LiveCartPane::refreshProducts);
    // A change to one product matters here only while the basket holds some of it; other products
    // leave the rows alone.
    connect(&productsProvider(), &ProductNotifier::productChanged, this, [this](const ProductModel& p) {
        if (cartProvider().state().quantityForProduct(p.id) > 0)
            refreshProducts();
    });
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, [this] {
        m_model->setCurrencySymbol(currencyProvider().state().symbol());
        refreshFigures();
    });
    // The signals tell of later changes only, so the first symbol and the first basket are taken
    // in by hand.
    m_model->setCurrencySymbol(currencyProvider().state().symbol());
    refreshBasket();
}

LiveCartPane::~LiveCartPane() = default;

void LiveCartPane::refreshBasket()
{
    // The basket's products are read by id on the worker; the lines are priced from themselves
    // until they come (the store tells its followers).
    startDetached(productsProvider().hold(BasketProducts::idsOf(cartProvider().state())));
    // The products go in before the lines, so rows added by setBasket can be priced at once. With
    // false, the model reloads its products only when the store has one in memory that the basket
    // needs and the model lacks; an ordinary repeat scan therefore does not reprice every row.
    m_model->setProductsOf(cartProvider().state(), productsProvider(), false);
    m_model->setBasket(cartProvider().state());
    refreshFigures();
}

void LiveCartPane::refreshProducts()
{
    // With true the products are taken again even when the model knows all the ids, since their
    // prices may be what changed.
    m_model->setProductsOf(cartProvider().state(), productsProvider(), true);
    refreshFigures();
}

void LiveCartPane::refreshFigures()
{
    const CartState& basket = cartProvider().state();
    const qsizetype lines = basket.lines.size();
    const bool empty = lines == 0;
    m_title->setText(translate(QStringLiteral("Current Basket (%1)")).arg(lines));
    m_clear->setVisible(!empty);
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    // Products are looked up in the model, the same source the rows use, so the total and the
    // cards agree. The lookup gives null for a product the model does not hold. The pointers lead
    // into the model's own list and last only until its products are next replaced.
    const Money subtotal = basket.computeSubtotal([this](const QString& id) { return m_model->productById(id); });
    // One whole caption per tier: a tier's own name already carries a gloss in brackets in Roman
    // Urdu ("Retail (Parchoon)"), which a caption that brackets it again would double.
    m_netCaption->setText(basket.priceTier == CartState::kWholesale ? translate(QStringLiteral("Net Total (wholesale)"))
                                                                    : translate(QStringLiteral("Net Total (retail)")));
    m_netTotal->setText(currencyProvider().state().symbol() + u' ' + CurrencyNotifier::amountText(basket.computeGrandTotal(subtotal)));
    // An empty basket can be neither held nor checked out.
    m_hold->setEnabled(!empty);
    m_checkout->setEnabled(!empty);
}

// Both a click on a card and Enter in the list end here; the edit runs on by itself and the caller
// does not wait for it.
void LiveCartPane::openLine(const QString& lineKey)
{
    startDetached(editLine(lineKey));
}

// The key is taken by value because the edit goes on after the caller's string may be gone. The
// lookup asks the model each time it is called, so an edit that stays open sees products loaded in
// the meantime.
QCoro::Task<> LiveCartPane::editLine(QString lineKey)
{
    const LiveCartLinesModel* lines = m_model;
    return editBasketLine(this, std::move(lineKey), [lines](const QString& id) { return lines->productById(id); });
}

bool LiveCartPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const QModelIndex current = m_list->currentIndex();
        // With no current row there is no line to act on, and the key goes on to the list.
        if (!current.isValid())
            return false;
        // The key is copied out first, because the action can change the basket and with it the
        // row the index points to.
        const QString key = current.data(LiveCartLinesModel::LineKeyRole).toString();
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openLine(key);
            // Returning true keeps the handled key from the list, which would otherwise act on it
            // too, for example by searching for a typed plus or minus.
            return true;
        case Qt::Key_Plus:
            cartProvider().incrementLine(key);
            return true;
        case Qt::Key_Minus:
            cartProvider().removeItem(key);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tv

#include "moc_live_cart_pane.cpp"
