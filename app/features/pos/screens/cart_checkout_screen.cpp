/*
 * Shows the basket for a last look before payment and lets the cashier change it. User actions go
 * to the shared cart notifier, and its change signal leads back to refreshBasket, which feeds the
 * line model and then recomputes the figures from that model. Those figures are kept in m_figures,
 * from which the charge dialog, the parked bill and the payment page take their amounts. Dialogs
 * and parking run as coroutines that may outlive the screen, so they check a guarded pointer after
 * waiting.
 */
#include "cart_checkout_screen.h"

#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/pos_holds_notifier.h"
#include "features/pos/widgets/amount_or_percent_dialog.h"
#include "features/pos/widgets/basket_customer.h"
#include "features/pos/widgets/checkout_customer_sheet.h"
#include "features/pos/widgets/checkout_hold_dialog.h"
#include "features/pos/widgets/checkout_line_delegate.h"
#include "features/pos/widgets/checkout_lines_model.h"
#include "features/pos/widgets/counter_amounts.h"
#include "features/pos/widgets/park_cart.h"
#include "features/pos/widgets/pos_dialog_launchers.h"
#include "features/products/state/product_notifier.h"
#include "features/customers/state/customer_notifier.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "features/pos/widgets/basket_products.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/overflow_tool_row.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

constexpr int kCheckoutBodyWidth = 960;
constexpr int kCheckoutClearMargin = 16;
constexpr int kCheckoutActionMinWidth = 56;

// An action is as wide as its label beside its icon's room, so no label is cut in any language.
void fitCheckoutAction(QToolButton* action)
{
    // The style sheet's font has to be applied before the text is measured, otherwise the width is
    // that of the default font.
    action->ensurePolished();
    const int label = action->fontMetrics().horizontalAdvance(action->text());
    // With an icon 22 wide, a label of 50 asks for 80, while a label of 20 asks for 50 and is
    // raised to the minimum of 56.
    action->setMinimumWidth(std::max(kCheckoutActionMinWidth, label + action->iconSize().width() + 8));
}

} // namespace

// Builds the widgets first, then connects the signals, then fills everything once. The first fill
// comes last because restyle and refreshBasket touch the top bar, the list, the totals and the
// labels, which must all exist by then.
CartCheckoutScreen::CartCheckoutScreen(QWidget* parent)
    : QWidget(parent), m_model(new CheckoutLinesModel(this)), m_delegate(new CheckoutLineDelegate(this))
{
    setObjectName("cartCheckoutScreen");
    setProperty("tvRole", "page");
    setAttribute(Qt::WA_StyledBackground);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildTopBar());

    // On wide windows the review keeps a reading width, centred.
    auto* centring = new QHBoxLayout;
    centring->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(this);
    body->setObjectName("checkoutBody");
    // Past this width the body stops growing and the layout shares out the rest: a page of 1400
    // leaves 220 on either side.
    body->setMaximumWidth(kCheckoutBodyWidth);
    centring->addWidget(body, 1);
    page->addLayout(centring, 1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(10);

    m_totals = new CheckoutTotalsPanel(body);
    column->addWidget(m_totals);

    auto* strip = new QWidget(body);
    strip->setObjectName("checkoutSummaryStrip");
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(4, 0, 4, 0);
    m_summary = textLabel(QString(), "bodyMedium", strip);
    m_summary->setObjectName("checkoutSummary");
    m_summaryTotal = textLabel(QString(), "bodyMedium", strip);
    m_summaryTotal->setObjectName("checkoutSummaryTotal");
    // The amount keeps its left-to-right order even when the application's layout runs right to
    // left.
    m_summaryTotal->setLayoutDirection(Qt::LeftToRight);
    m_summaryTotal->setWordWrap(false);
    stripRow->addWidget(m_summary, 1);
    stripRow->addWidget(m_summaryTotal);
    column->addWidget(strip);
    m_customer = textLabel(QString(), "bodyMedium", body);
    m_customer->setObjectName("checkoutCustomer");
    // Customer names are free text; as plain text, a name with angle brackets is shown as typed
    // and not read as markup.
    m_customer->setTextFormat(Qt::PlainText);
    m_customer->setContentsMargins(4, 0, 4, 0);
    column->addWidget(m_customer);

    m_listArea = new QWidget(body);
    m_listArea->setObjectName("checkoutListArea");
    auto* listColumn = new QVBoxLayout(m_listArea);
    listColumn->setContentsMargins(0, 0, 0, 0);
    m_list = new QListView(m_listArea);
    m_list->setObjectName("checkoutLines");
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // Every row has the same height: the view measures one, not each of 200 lines, on a change.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view receive mouse moves while no button is held down.
    m_list->setMouseTracking(true);
    m_list->setAccessibleName(translate(QStringLiteral("Lines in the basket")));
    m_list->viewport()->setAutoFillBackground(false);
    // The filter gives the list its keys: Enter edits the current line, plus and minus step it.
    m_list->installEventFilter(this);
    listColumn->addWidget(m_list);
    // Keeps room for one full row and 60 pixels more, however low the window gets.
    m_listArea->setMinimumHeight(CheckoutLineDelegate::kRowHeight + 60);
    // The same filter watches this area's size, because the clear button is placed by hand inside
    // it.
    m_listArea->installEventFilter(this);
    column->addWidget(m_listArea, 1);

    // A child of the list area but in no layout, so it floats over the rows; raise keeps it above
    // the list, and placeClearButton sets its position.
    m_clear = new KitButton(translate(QStringLiteral("CLEAR CART")), ButtonKind::danger, IconKind::close, m_listArea);
    m_clear->setObjectName("checkoutClear");
    m_clear->raise();

    connect(m_totals, &CheckoutTotalsPanel::paymentClicked, this, &CartCheckoutScreen::pay);
    connect(m_clear, &QPushButton::clicked, this, &CartCheckoutScreen::clearAndLeave);
    // The steppers name a line by its key and not by its row, and they change the basket only; the
    // rows follow through the basket's change signal.
    connect(m_delegate, &CheckoutLineDelegate::minusClicked, this, [](const QString& key) { cartProvider().removeItem(key); });
    connect(m_delegate, &CheckoutLineDelegate::plusClicked, this, [](const QString& key) { cartProvider().incrementLine(key); });
    connect(m_delegate, &CheckoutLineDelegate::lineClicked, this, [this](const QString& key) { startDetached(editLine(key)); });

    connect(&cartProvider(), &CartNotifier::changed, this, &CartCheckoutScreen::refreshBasket);
    connect(&productsProvider(), &ProductNotifier::changed, this, &CartCheckoutScreen::refreshProducts);
    // A single changed product matters here only while the basket holds some of it, so edits to
    // other products cost no repricing.
    connect(&productsProvider(), &ProductNotifier::productChanged, this, [this](const ProductModel& p) {
        if (cartProvider().state().quantityForProduct(p.id) > 0)
            refreshProducts();
    });
    connect(&customersProvider(), &CustomerNotifier::changed, this, &CartCheckoutScreen::refreshCustomer);
    // The symbol is held by the model for the rows and is also part of the figures, so both are
    // renewed.
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, [this] {
        m_model->setCurrencySymbol(currencyProvider().state().symbol());
        refreshFigures();
    });
    connect(&themeProvider(), &ThemeNotifier::changed, this, &CartCheckoutScreen::restyle);
    // The change signal reports later changes only, so the current symbol is handed over once
    // here.
    m_model->setCurrencySymbol(currencyProvider().state().symbol());
    restyle();
    refreshBasket();
}

CartCheckoutScreen::~CartCheckoutScreen() = default;

// Creates the back button and the row of actions. It must run before the first restyle and
// refreshFigures, which use m_back, m_actionIcons and m_tier.
QWidget* CartCheckoutScreen::buildTopBar()
{
    m_topBar = new QWidget(this);
    m_topBar->setObjectName("checkoutTopBar");
    m_topBar->setProperty("tvRole", "appBar");
    m_topBar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(m_topBar);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(4);
    m_back = new QToolButton(m_topBar);
    m_back->setObjectName("checkoutBack");
    m_back->setToolTip(translate(QStringLiteral("Back")));
    m_back->setAccessibleName(m_back->toolTip());
    m_back->setIconSize(QSize(24, 24));
    m_back->setAutoRaise(true);
    m_back->setFocusPolicy(Qt::StrongFocus);
    connect(m_back, &QToolButton::clicked, this, &CartCheckoutScreen::leave);
    row->addWidget(m_back);
    row->addStretch(1);
    m_actions = new OverflowToolRow(makeIcon(IconKind::more, Qt::white, 22), translate(QStringLiteral("More")), m_topBar);
    m_actions->setObjectName("checkoutActions");
    m_actions->setSpacing(0);
    row->addWidget(m_actions);

    // The text is a starting value; refreshFigures replaces it with the basket's real price tier.
    m_tier = addAction(IconKind::swap, "checkoutTierAction", translate(QStringLiteral("Retail")));
    QToolButton* discount = addAction(IconKind::percent, "checkoutDiscountAction", translate(QStringLiteral("Discount")));
    QToolButton* tax = addAction(IconKind::receipt, "checkoutTaxAction", translate(QStringLiteral("Tax")));
    QToolButton* other = addAction(IconKind::localShipping, "checkoutOtherAction", translate(QStringLiteral("Other")));
    QToolButton* customer = addAction(IconKind::person, "checkoutCustomerAction", translate(QStringLiteral("Customer")));
    QToolButton* hold = addAction(IconKind::pauseCircle, "checkoutHoldAction", translate(QStringLiteral("Hold")));
    connect(m_tier, &QToolButton::clicked, this, &CartCheckoutScreen::toggleTier);
    connect(discount, &QToolButton::clicked, this, [this] { startDetached(editCharge(BillAdjustments::Kind::discount)); });
    connect(tax, &QToolButton::clicked, this, [this] { startDetached(editCharge(BillAdjustments::Kind::tax)); });
    connect(other, &QToolButton::clicked, this, [this] { startDetached(editCharge(BillAdjustments::Kind::otherCharges)); });
    connect(customer, &QToolButton::clicked, this, [this] { startDetached(chooseCustomer()); });
    // The local button named hold hides the method of that name, so the call has to go through
    // this.
    connect(hold, &QToolButton::clicked, this, [this] { startDetached(this->hold()); });
    return m_topBar;
}

// Adds one labelled button to the overflow row and remembers it with its icon kind, so that
// restyle can draw the icon again in the theme's colour. The row must already exist, as it is the
// button's parent.
QToolButton* CartCheckoutScreen::addAction(IconKind icon, const char* name, const QString& label)
{
    auto* action = new QToolButton(m_actions);
    action->setObjectName(QLatin1String(name));
    action->setText(label);
    action->setToolTip(label);
    action->setAccessibleName(label);
    action->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    action->setIconSize(QSize(22, 22));
    action->setAutoRaise(true);
    action->setFocusPolicy(Qt::StrongFocus);
    action->setCursor(Qt::PointingHandCursor);
    // The first action has no divider before it; the others are set apart by a thin line.
    action->setProperty("checkoutDivided", !m_actionIcons.isEmpty());
    // Appended after the divider property is set: the list is still empty for the first button
    // alone, which is how that one goes without a line.
    m_actionIcons.append({action, icon});
    m_actions->addTool(action, true);
    return action;
}

// Applies the theme's colours to the top bar. Runs once at construction and again at each theme
// change.
void CartCheckoutScreen::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    m_back->setIcon(makeIcon(IconKind::back, c.appBarForeground, 24));
    for (const auto& [action, icon] : m_actionIcons)
        action->setIcon(makeIcon(icon, c.appBarForeground, 22));
    // The divider is the foreground colour at an alpha of 70 out of 255. It is written in the form
    // with alpha below, since the plain colour name would drop the transparency.
    QColor divider = c.appBarForeground;
    divider.setAlpha(70);
    m_topBar->setStyleSheet(QStringLiteral("#checkoutTopBar QToolButton { color: %1; font-size: 11px; padding: 2px 8px; }"
                                           "#checkoutTopBar QToolButton[checkoutDivided=\"true\"] { border-left: 1px solid %2; }")
                                .arg(c.appBarForeground.name(), divider.name(QColor::HexArgb)));
    // A second pass is needed because the style sheet just set changes the font size, and with it
    // the width each label takes.
    for (const auto& [action, icon] : m_actionIcons)
        fitCheckoutAction(action);
    // Has the visible rows painted again after the theme change.
    m_list->viewport()->update();
}

// Brings the whole screen in line with the basket. The order counts: the model gets its products
// and its lines before refreshFigures, which looks products up in the model to price the subtotal.
void CartCheckoutScreen::refreshBasket()
{
    // The basket's products are read by id on the worker; the lines are priced from themselves
    // until they come (the store tells its followers).
    startDetached(productsProvider().hold(BasketProducts::idsOf(cartProvider().state())));
    m_model->setProductsOf(cartProvider().state(), productsProvider(), false);
    m_model->setBasket(cartProvider().state());
    refreshFigures();
    refreshCustomer();
}

void CartCheckoutScreen::refreshCustomer()
{
    // The walk-in customer needs no line.
    const std::optional<CustomerModel> customer = basketCustomer();
    // Without a customer the label is emptied and hidden, so it takes no room in the column.
    m_customer->setText(customer ? translate(QStringLiteral("Customer: %1")).arg(customer->name) : QString());
    m_customer->setVisible(customer.has_value());
}

// Runs when product data arrives or changes while the lines stay the same, so the basket itself is
// not set again; prices may differ, hence the new figures.
void CartCheckoutScreen::refreshProducts()
{
    m_model->setProductsOf(cartProvider().state(), productsProvider(), true);
    refreshFigures();
}

// Recomputes the subtotal and all that follows from it, then writes the totals panel, the tier
// button and the summary strip. Whatever changes the basket, a product price or the currency must
// end here, or m_figures would hand old amounts to the hold and the payment.
void CartCheckoutScreen::refreshFigures()
{
    const CartState& basket = cartProvider().state();
    const Money subtotal = basket.computeSubtotal([this](const QString& id) { return m_model->productById(id); });
    m_figures = CheckoutFigures::of(basket, subtotal);
    const QString symbol = currencyProvider().state().symbol();
    m_totals->showFigures(basket, m_figures, symbol);
    const bool wholesale = basket.priceTier == CartState::kWholesale;
    m_tier->setText(translate(wholesale ? QStringLiteral("Wholesale") : QStringLiteral("Retail")));
    m_tier->setAccessibleName(m_tier->text());
    // The two tier names differ in length, so the button is measured again after its text changes.
    fitCheckoutAction(m_tier);
    // Items counts the basket's lines and units adds up their quantities: one line of five pieces
    // is 1 item and 5 units.
    m_summary->setText(translate(QStringLiteral("%1 Items / %2 units (%3)"))
                           .arg(basket.lines.size())
                           .arg(counter_amounts::quantity(basket.totalUnitsCount()),
                                translate(wholesale ? QStringLiteral("WHOLESALE") : QStringLiteral("RETAIL"))));
    m_summaryTotal->setText(CurrencyNotifier::amountText(subtotal));
}

// Any tier but wholesale switches to wholesale. The button's text is left to refreshFigures, which
// runs when the basket reports the change.
void CartCheckoutScreen::toggleTier()
{
    CartNotifier& cart = cartProvider();
    cart.setPriceTier(cart.state().priceTier == CartState::kWholesale ? CartState::kRetail : CartState::kWholesale);
}

// Asks for one of the bill's three adjustments, starting from the basket's present value and the
// subtotal on show, and stores the answer as an amount or a percentage. A dialog closed without an
// answer changes nothing.
QCoro::Task<> CartCheckoutScreen::editCharge(BillAdjustments::Kind kind)
{
    using Kind = BillAdjustments::Kind;
    // The screen may be destroyed while the dialog is awaited; the guarded pointer then turns null
    // and the coroutine ends.
    QPointer self(this);
    const QString title = kind == Kind::discount ? translate(QStringLiteral("Discount"))
                          : kind == Kind::tax    ? translate(QStringLiteral("Tax"))
                                                 : translate(QStringLiteral("Other Charges"));
    // The values offered for a quick choice differ by kind; only the tax list has a 0.
    QList<double> quick = kind == Kind::discount ? QList<double>{5, 10, 15, 16} : kind == Kind::tax ? QList<double>{0, 5, 16, 18} : QList<double>{2, 5, 10};
    AmountOrPercentRequest request = adjustmentRequest(cartProvider().state().adjustments(), kind, m_figures.subtotal, title, std::move(quick),
                                                       currencyProvider().state().symbol());
    auto asking = AmountOrPercentDialog::ask(this, std::move(request));
    const std::optional<AmountOrPercent> answer = co_await asking;
    if (!self || !answer)
        co_return;
    cartProvider().setAdjustment(kind, answer->value, answer->isAmount);
}

QCoro::Task<> CartCheckoutScreen::chooseCustomer()
{
    QPointer self(this);
    auto choosing = CheckoutCustomerSheet::choose(this);
    const std::optional<CheckoutCustomerChoice> choice = co_await choosing;
    // No result means the sheet was left without a choice, and the basket keeps the customer it
    // has.
    if (!self || !choice)
        co_return;
    cartProvider().setCustomer(choice->customerId);
}

// Parks the basket as a held bill in steps: ask for a note, copy the basket and figures, store the
// bill, settle the basket, then leave. The basket is not settled until the store has returned the
// held bill, so a failed save loses no lines.
QCoro::Task<> CartCheckoutScreen::hold()
{
    QPointer self(this);
    if (cartProvider().state().lines.isEmpty())
        co_return;
    auto asking = CheckoutHoldDialog::ask(this);
    const std::optional<QString> note = co_await asking;
    if (!self || !note)
        co_return;
    // The basket is parked as it is when "Park Bill" is pressed, lines and figures alike.
    CartNotifier& cart = cartProvider();
    // A copy and not a reference: the shared basket may change during the save, while
    // settleParkedBasket needs the basket as it was parked.
    const CartState parked = cart.state();
    // Checked a second time because the basket may have been emptied while the dialog was open.
    if (parked.lines.isEmpty())
        co_return;
    // Copied together with the basket, so that lines and amounts belong to the same moment.
    const CheckoutFigures figures = m_figures;
    auto parking = posHoldsProvider().holdBill(parked.customerId, cart.exportLinesForHold(), parked.priceTier, *note, figures.discount,
                                               figures.otherCharges, figures.tax, figures.grandTotal);
    const std::optional<PosHeldBillModel> held = co_await parking;
    if (!held) {
        // Nothing was parked: the basket and the screen stay, and the cashier is told so.
        if (self)
            SnackBar::show(self, translate(QStringLiteral("The bill could not be parked. The basket is unchanged.")), SnackKind::error);
        co_return;
    }
    // Runs before the check on the screen: once the bill is stored, the basket must be settled
    // even if the screen has closed meanwhile.
    QCoro::Task<bool> settling = settleParkedBasket(parked);
    const bool replaced = co_await settling;
    if (!self)
        co_return;
    // The bill is parked in either case, so a false result only adds a message and the screen is
    // still left.
    if (!replaced)
        SnackBar::show(self, translate(kResumedHoldKept), SnackKind::error);
    leave();
}

QCoro::Task<> CartCheckoutScreen::editLine(QString lineKey)
{
    // Products are looked up in the line model, the same source that prices the subtotal.
    const LiveCartLinesModel* lines = m_model;
    return editBasketLine(this, std::move(lineKey), [lines](const QString& id) { return lines->productById(id); });
}

// Passes the grand total on show to the payment page as a plain number. An empty basket goes
// nowhere.
void CartCheckoutScreen::pay()
{
    if (cartProvider().state().lines.isEmpty())
        return;
    startDetached(routerProvider().push(QStringLiteral("/pos_payment"), QVariant(m_figures.grandTotal.toDouble())));
}

void CartCheckoutScreen::clearAndLeave()
{
    cartProvider().clearCart();
    leave();
}

// Returns to the page before; when there is none, as when this page was opened directly, it goes
// to the counter.
void CartCheckoutScreen::leave()
{
    AppRouter& router = routerProvider();
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/pos"));
}

// Sets the floating button 16 pixels from the bottom and the trailing edge. In an area of 900 by
// 400, a button of 120 by 40 lands at x 764 and y 344, or at x 16 in a right-to-left layout.
void CartCheckoutScreen::placeClearButton()
{
    const QSize size = m_clear->sizeHint();
    // The right and bottom of a QRect lie one pixel inside its width and height, which is why 1 is
    // added below.
    const QRect area = m_listArea->rect();
    const int y = area.bottom() + 1 - kCheckoutClearMargin - size.height();
    // At the trailing corner: lower right, lower left in a right-to-left layout.
    const int x = layoutDirection() == Qt::RightToLeft ? kCheckoutClearMargin : area.right() + 1 - kCheckoutClearMargin - size.width();
    // In an area too low for the button, y stops at 0, so its top edge stays in view.
    m_clear->setGeometry(x, std::max(0, y), size.width(), size.height());
}

bool CartCheckoutScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed, so the area still handles its own resize.
    if (watched == m_listArea && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        placeClearButton();
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const QModelIndex current = m_list->currentIndex();
        // With no current row there is no line to act on, and the list handles the key itself.
        if (!current.isValid())
            return false;
        // The key is copied out of the row first, as the actions below may change the rows.
        const QString key = current.data(LiveCartLinesModel::LineKeyRole).toString();
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            startDetached(editLine(key));
            // Returning true keeps the list from acting on the same key; arrows and other keys
            // pass on to it.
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

#include "moc_cart_checkout_screen.cpp"
