/*
 * Builds the add page around a shared party form and carries a save from validation to the closing
 * of the page. save() guards and starts the coroutine saveNow(), which stores the customer, then
 * books the opening goods, and only then touches the page again. m_running spans that whole time,
 * so a second save is ignored until the first has ended. The page can be destroyed during the
 * awaits, which is why its members are used afterwards only behind a QPointer test.
 */
#include "add_customer_screen.h"
#include "l10n/translate.h"

#include "core/app_context.h"
#include "core/routing/router_provider.h"
#include "core/utils/async.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scroll_column.h"
#include "core/widgets/snack_bar.h"
#include "features/customers/state/customer_notifier.h"
#include "features/customers/widgets/opening_item_picker.h"
#include "features/parties/widgets/party_add_form.h"
#include "features/parties/widgets/party_store_answer.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Trims the text and turns a blank one into none: "   " gives nullopt, " 12 " gives "12". Optional
// fields are thus stored as absent rather than as empty text.
std::optional<QString> unlessBlank(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

PartyAddFormSetup AddCustomerScreen::formSetup()
{
    PartyAddFormSetup s;
    s.kind = PartyKind::customer;
    s.nameLabel = QStringLiteral("Customer Name *");
    s.phoneLabel = QStringLiteral("Phone Number *");
    s.cnicLabel = QStringLiteral("CNIC (Optional)");
    s.cnicHint = QStringLiteral("35202-1234567-1");
    s.addressLabel = QStringLiteral("Address (Optional)");
    s.notesLabel = QStringLiteral("Notes (Optional)");
    s.notesLines = 2;
    s.owesLabel = QStringLiteral("Customer Owes You");
    s.owesNote = QStringLiteral("(You will get)");
    s.owedLabel = QStringLiteral("You Owe Customer");
    s.owedNote = QStringLiteral("(You will give)");
    s.owesFirst = true;
    s.amountLabel = QStringLiteral("Opening Amount (0 = No balance)");
    s.amountPrefix = QStringLiteral("Rs. ");
    s.saveLabel = QStringLiteral("Add Customer");
    s.fallbackIcon = IconKind::person;
    s.requiredMessages = true;
    s.pickItem = pickOpeningItem;
    return s;
}

QString AddCustomerScreen::failureText(const std::optional<QString>& lastError)
{
    return PartyStoreAnswer::saveFailed(lastError);
}

AddCustomerScreen::AddCustomerScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName("addCustomerScreen");
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the colour set in restyle() would not show.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new AppBar(translate(QStringLiteral("Add Customer")), this);
    column->addWidget(m_bar);
    m_form = new PartyAddForm(formSetup());
    column->addWidget(scrollColumn(m_form, ScrollColumnParams{.maxWidth = 560, .margins = {20, 20, 20, 28}}), 1);
    connect(m_bar, &AppBar::backRequested, this, [] { goBackOrDashboard(); });
    connect(m_form, &PartyAddForm::saveRequested, this, &AddCustomerScreen::save);
    KitTheme::follow(this, [this] { restyle(); });
    restyle();
}

void AddCustomerScreen::showEvent(QShowEvent* event)
{
    // Focus already inside the form stays where it is, so showing the page again does not pull the
    // user out of a field.
    QWidget::showEvent(event);
    // The name takes the keys first.
    if (!m_form->isAncestorOf(QApplication::focusWidget()))
        m_form->nameField()->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void AddCustomerScreen::restyle()
{
    // The selector is the object name set in the constructor, which keeps the background off the
    // child widgets; both names must change together.
    setStyleSheet(QStringLiteral("#addCustomerScreen { background: %1; }").arg(KitTheme::colors().background.name()));
}

void AddCustomerScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        goBackOrDashboard();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AddCustomerScreen::save()
{
    // The running test comes first, so a save under way is not validated again.
    if (m_running || !m_form->validate())
        return;
    // A QCoro task runs at once up to its first suspension, so m_running is already set when this
    // call returns and a quick second press is turned away above.
    startDetached(saveNow());
}

QCoro::Task<> AddCustomerScreen::saveNow()
{
    QPointer<AddCustomerScreen> self(this);
    ProviderScope& scope = AppContext::current().scope();
    m_running = true;
    m_form->setSaving(true);
    // The values are copied before the first await; later edits or the end of the form cannot
    // change what is being saved.
    const PartyAddValues v = m_form->values();
    // The plan yields the balance and its description for the customer, and the stock moves booked
    // further down.
    const OpeningPlan plan = v.opening(PartyKind::customer);
    CustomerNotifier& store = customersProvider(scope);
    CustomerNotifier::NewCustomer in;
    in.name = v.name.trimmed();
    in.phone = v.phone.trimmed();
    in.cnic = unlessBlank(v.cnic);
    in.address = unlessBlank(v.address);
    in.notes = unlessBlank(v.notes);
    in.openingBalance = plan.balance;
    in.openingBalanceDescription = plan.description;
    in.photoBytes = v.photo;
    const bool added = co_await store.addCustomer(std::move(in));
    // Goods are booked only after the customer has been stored, so a refused customer leaves the
    // stock untouched. This stands before the page test on purpose: closing the page during the
    // save must not drop the booking.
    if (added && !plan.stockMoves.isEmpty())
        co_await bookOpeningStock(scope, plan.stockMoves);
    // From here on members are used, so a destroyed page ends the coroutine without a message or
    // navigation.
    if (!self)
        co_return;
    m_running = false;
    m_form->setSaving(false);
    if (added) {
        SnackBar::show(window(), translate(QStringLiteral("Customer added successfully!")), SnackKind::success);
        AppRouter& router = routerProvider();
        // With a page beneath, true is handed back to whoever opened this one; without one, as
        // when the route was opened directly, the customer list takes its place.
        if (router.canPop())
            router.pop(true);
        else
            router.go(QStringLiteral("/customers"));
    } else {
        // The page stays open with its fields as typed, and since m_running is already cleared the
        // user can try again.
        SnackBar::show(window(), failureText(store.lastError()), SnackKind::error);
    }
}

} // namespace tv

#include "moc_add_customer_screen.cpp"
