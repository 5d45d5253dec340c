/*
 * Takes the payment for the basket and turns it into a bill for the preview page. The choices live
 * in one PaymentDraft shared by the header, the tabs, the key handler and this screen, and each
 * change to it refreshes the selected tab and the proceed button. A tap or a key leads to
 * proceedToSlip, which admits one run at a time, and on to proceedSteps, which checks the choice,
 * numbers the bill, has it stamped where there is a tax authority and pushes the preview. The
 * number and id stay with the screen, so proceeding again reuses them.
 */
#include "pos_payment_screen.h"

#include "features/pos/widgets/basket_products.h"

#include "features/pos/services/payment_bill.h"
#include "features/pos/state/cart_notifier.h"
#include "features/pos/state/invoice_notifier.h"
#include "features/pos/widgets/basket_customer.h"
#include "features/pos/widgets/payment_bank_tab.h"
#include "features/pos/widgets/payment_cash_tab.h"
#include "features/pos/widgets/payment_credit_tab.h"
#include "features/pos/widgets/payment_draft.h"
#include "features/pos/widgets/payment_frame_header.h"
#include "features/pos/widgets/payment_frame_keys.h"
#include "features/pos/widgets/payment_frame_tabs.h"
#include "features/pos/widgets/payment_frame_tax.h"
#include "features/pos/widgets/payment_frame_texts.h"
#include "features/pos/widgets/payment_partial_tab.h"
#include "features/products/models/product_model.h"
#include "features/products/state/product_notifier.h"

#include "core/routing/app_router.h"
#include "core/routing/router_provider.h"
#include "core/theme/app_theme.h"
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/snack_bar.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QUuid>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

constexpr int kPaymentBodyWidth = 760;

// The basket's lines as the bill charges them, each with its product.
QList<TransactionItem> paymentBasketLines(const CartState& basket)
{
    const BasketProducts products(basket, productsProvider());
    return payment_bill::linesOf(basket, products.lookup());
}

// The tax of the bill the basket makes, by the same rule the bill is made with.
Money paymentBasketTax()
{
    // One copy of the basket gives both the lines and the figures, so the tax belongs to exactly
    // those lines.
    const CartState basket = cartProvider().state();
    return payment_bill::figuresOf(basket, paymentBasketLines(basket)).tax;
}

} // namespace

// m_draft has to be declared before m_keys in the class: members are initialized in the order of
// their declaration, and m_keys takes the draft's pointer.
POSPaymentScreen::POSPaymentScreen(Money grandTotal, QWidget* parent)
    : QWidget(parent)
    , m_draft(new PaymentDraft(grandTotal, paymentBasketTax(), this))
    , m_taxAuthority(makePaymentTaxAuthority())
    , m_keys(new PaymentCashKeys(this, m_draft))
{
    // The customer chosen at checkout takes the bill here too, so the cashier never picks him twice.
    if (std::optional<CustomerModel> chosen = basketCustomer())
        m_draft->change([&chosen](PaymentChoice& c) { c.customer = std::move(chosen); });
    setObjectName("posPaymentScreen");
    setProperty("tvRole", "page");
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildTitleBar());

    // On wide windows the payment keeps a reading width, centred.
    auto* centring = new QHBoxLayout;
    centring->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget(this);
    body->setObjectName("paymentBody");
    body->setMaximumWidth(kPaymentBodyWidth);
    centring->addWidget(body, 1);
    page->addLayout(centring, 1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PaymentFrameHeader(m_draft, body));
    // Both the authority and its strip may be null; the column then simply has no strip.
    if (m_taxAuthority) {
        if (QWidget* strip = m_taxAuthority->buildStrip(m_draft, body))
            column->addWidget(strip);
    }
    column->addWidget(new PaymentFrameTabs(m_draft, body));
    m_tabHost = new QWidget(body);
    m_tabHost->setObjectName("paymentTabHost");
    auto* host = new QVBoxLayout(m_tabHost);
    host->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabHost, 1);

    auto* bottom = new QWidget(body);
    bottom->setObjectName("paymentBottomBar");
    bottom->setProperty("tvBottomBar", true);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(12, 8, 12, 12);
    m_proceed = new KitButton(QString(), ButtonKind::filled, bottom);
    m_proceed->setObjectName("paymentProceed");
    m_proceed->setMinimumHeight(48);
    m_proceed->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bottomRow->addWidget(m_proceed);
    column->addWidget(bottom);

    // The button checks the choice before it starts, while the keys go straight to proceedToSlip;
    // proceedSteps checks again, so neither way bills an incomplete payment.
    connect(m_proceed, &QPushButton::clicked, this, &POSPaymentScreen::proceedTapped);
    connect(m_keys, &PaymentCashKeys::proceedRequested, this, [this] { startDetached(proceedToSlip()); });
    // The customer was put in the draft before this connection existed, so the first drawing is
    // left to the two direct calls below.
    connect(m_draft, &PaymentDraft::changed, this, [this] {
        showSelectedTab();
        refreshProceed();
    });
    connect(&currencyProvider(), &CurrencyNotifier::changed, this, &POSPaymentScreen::refreshProceed);
    showSelectedTab();
    refreshProceed();
}

POSPaymentScreen::~POSPaymentScreen() = default;

QWidget* POSPaymentScreen::buildTitleBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName("paymentTitleBar");
    bar->setProperty("tvRole", "appBar");
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(52);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 0, 6, 0);
    m_close = appBarTool(IconKind::close, translate(QStringLiteral("Close")), "paymentClose", bar);
    m_close->setCursor(Qt::PointingHandCursor);
    connect(m_close, &QToolButton::clicked, this, &POSPaymentScreen::leave);
    auto* title = new QLabel(translate(QStringLiteral("PAYMENT")), bar);
    title->setObjectName("paymentTitle");
    title->setAlignment(Qt::AlignCenter);
    QFont f = title->font();
    f.setPointSizeF(15);
    f.setWeight(QFont::DemiBold);
    title->setFont(f);
    row->addWidget(m_close);
    row->addWidget(title, 1);
    // The title stays centred: the close button's room is kept on the other side too.
    row->addSpacing(m_close->sizeHint().width());
    return bar;
}

// Runs on every draft change, so it returns early while the tab is the same; otherwise each
// keystroke would replace the tab being typed in. The old tab goes by deleteLater because the
// change may come from one of its own controls, whose handler must be able to finish.
void POSPaymentScreen::showSelectedTab()
{
    const PaymentTab tab = m_draft->choice().tab;
    if (m_shownTab == tab)
        return;
    // Noted before the new tab is built, so a draft change made during its construction does not
    // build it a second time.
    m_shownTab = tab;
    // A tab exists while it is selected; what it shows lives in the draft, so nothing is lost.
    if (m_tabContent)
        m_tabContent->deleteLater();
    switch (tab) {
    case PaymentTab::cash:
        m_tabContent = new PaymentCashTab(m_draft, m_tabHost);
        break;
    case PaymentTab::bank:
        m_tabContent = new PaymentBankTab(m_draft, m_tabHost);
        break;
    case PaymentTab::credit:
        m_tabContent = new PaymentCreditTab(m_draft, m_tabHost);
        break;
    case PaymentTab::partial:
        m_tabContent = new PaymentPartialTab(m_draft, m_tabHost);
        break;
    }
    m_tabHost->layout()->addWidget(m_tabContent);
    // A child created under a parent already on screen starts hidden, so it is shown explicitly.
    m_tabContent->show();
}

// The button's look comes from the same refusal test that proceedTapped uses, so an outlined
// button is exactly one whose tap brings a message.
void POSPaymentScreen::refreshProceed()
{
    const PaymentChoice& c = m_draft->choice();
    m_proceed->setText(payment_frame::proceedLabel(c, currencyProvider().state().symbol()));
    m_proceed->setAccessibleName(m_proceed->text());
    // A button not ready stays pressable: a tap says what is missing.
    m_proceed->setKind(payment_bill::refusal(c) ? ButtonKind::outlined : ButtonKind::filled);
}

// Refusing here keeps the button from turning busy for a payment that cannot go ahead.
void POSPaymentScreen::proceedTapped()
{
    const PaymentChoice& c = m_draft->choice();
    if (const std::optional<payment_bill::Refusal> refused = payment_bill::refusal(c)) {
        const payment_frame::RefusalMessage message = payment_frame::refusalMessage(*refused, c, currencyProvider().state().symbol());
        SnackBar::show(this, message.text, message.kind);
        return;
    }
    startDetached(proceedToSlip());
}

// The flag is what blocks a second run; the busy button is only its visible side, and a proceed by
// key does not pass through the button.
void POSPaymentScreen::setProcessing(bool processing)
{
    m_processing = processing;
    m_proceed->setBusy(processing);
}

// Without a page beneath, closing leads to the checkout, the step before payment, with the basket
// untouched.
void POSPaymentScreen::leave()
{
    AppRouter& router = routerProvider();
    if (router.canPop())
        router.pop();
    else
        router.go(QStringLiteral("/cart_checkout"));
}

// The flag is set before the first suspension, so a second tap or key press during the wait
// returns at once and does not make another bill. An exception is passed on after the button is
// freed.
QCoro::Task<> POSPaymentScreen::proceedToSlip()
{
    if (m_processing)
        co_return;
    QPointer<POSPaymentScreen> self(this);
    setProcessing(true);
    // Every way out, an exception included, frees the button again while the screen is shown.
    try {
        QCoro::Task<> steps = proceedSteps();
        co_await std::move(steps);
    } catch (...) {
        if (self)
            self->setProcessing(false);
        throw;
    }
    // The screen can be destroyed while the steps are suspended; touching its members then would
    // be use after free, hence the check after the wait.
    if (self)
        self->setProcessing(false);
}

// The order matters: the choice and the basket are checked before a number is fetched, so a
// refused payment or an empty basket uses none up.
QCoro::Task<> POSPaymentScreen::proceedSteps()
{
    QPointer<POSPaymentScreen> self(this);
    // What was checked is what is billed, whatever is typed while the number is fetched.
    const PaymentChoice choice = m_draft->choice();
    const QString symbol = currencyProvider().state().symbol();
    if (const std::optional<payment_bill::Refusal> refused = payment_bill::refusal(choice)) {
        const payment_frame::RefusalMessage message = payment_frame::refusalMessage(*refused, choice, symbol);
        SnackBar::show(this, message.text, message.kind);
        co_return;
    }

    // A copy, so the lines and the bill describe the basket as it is now, even if it changes
    // during the waits below.
    const CartState basket = cartProvider().state();
    const QList<TransactionItem> lines = paymentBasketLines(basket);
    if (lines.isEmpty()) {
        SnackBar::show(this, translate(QStringLiteral("Cart is empty. Please add items to sale.")), SnackKind::error);
        co_return;
    }

    // Fetched once for this screen. If stamping fails after the number was given, the next try
    // finds it here and bills under the same number instead of drawing another.
    if (m_billNumber.isEmpty()) {
        // The counter's own sequence: two counters, or two quick proceeds, never share a number.
        QCoro::Task<QString> numbering = invoicesProvider().nextBillNumber();
        const QString number = co_await std::move(numbering);
        if (!self)
            co_return;
        // An empty answer counts as failure and is not stored, so the next tap asks again.
        if (number.isEmpty()) {
            SnackBar::show(this, translate(QStringLiteral("The bill could not be given a number. Nothing was billed.")), SnackKind::error);
            co_return;
        }
        m_billNumber = number;
    }
    // Kept like the number: proceeding twice from this screen sends the same invoiceId both times,
    // which marks both as one bill.
    if (m_billId.isEmpty())
        m_billId = QUuid::createUuid().toString(QUuid::WithoutBraces);

    QVariantMap bill = payment_bill::billExtra(choice, basket, lines, m_billNumber, m_draft->billDate());
    bill.insert(QStringLiteral("invoiceId"), m_billId);
    // The bill is moved into the authority and replaced by what comes back, so the preview gets
    // the stamped version. The guarded pointer lets the authority notice when the screen closes
    // during its work. Without an authority the bill goes on as it is.
    if (m_taxAuthority) {
        QCoro::Task<QVariantMap> stamping = m_taxAuthority->stamp(std::move(bill), QPointer<QWidget>(this));
        bill = co_await std::move(stamping);
    }
    // Closed meanwhile: no bill is made.
    if (!self)
        co_return;
    // Detached, so the steps end here and the button is freed without waiting for the preview to
    // close.
    startDetached(routerProvider().push(QStringLiteral("/bill_preview"), bill));
}

} // namespace tv

#include "moc_pos_payment_screen.cpp"
