/*
 * Lets the cashier choose a customer in a sheet while a coroutine waits for the answer. A click or
 * key on a row goes to pick() and "+ New" to addNew(); both set m_choice first and then accept the
 * sheet, and choose() copies the choice out on that signal. m_choice is also a latch: once it is
 * set, a further pick or a late result of addNew() is dropped.
 */
#include "checkout_customer_sheet.h"

#include "features/customers/state/customer_notifier.h"
#include "features/pos/widgets/quick_add_customer_dialog.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

#include <memory>

namespace tv {

namespace {

// Marks the walk-in row, whose id is none.
constexpr int kCheckoutCustomerIdRole = Qt::UserRole + 1;
constexpr int kCheckoutWalkInRole = Qt::UserRole + 2;

} // namespace

CheckoutCustomerSheet::CheckoutCustomerSheet(QWidget* parent) : BottomSheet(parent)
{
    setObjectName("checkoutCustomerSheet");
    QVBoxLayout* content = contentLayout();
    auto* header = new QHBoxLayout;
    auto* title = textLabel(translate(QStringLiteral("Select Customer")), "title", panel());
    title->setObjectName("checkoutCustomerTitle");
    m_new = new KitButton(translate(QStringLiteral("+ New")), ButtonKind::text, IconKind::personAdd, panel());
    m_new->setObjectName("checkoutCustomerNew");
    m_new->setAutoDefault(false);
    header->addWidget(title, 1);
    header->addWidget(m_new);
    content->addLayout(header);

    m_list = new QListWidget(panel());
    m_list->setObjectName("checkoutCustomerList");
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setMinimumHeight(240);
    m_list->setAccessibleName(title->text());
    content->addWidget(m_list, 1);

    connect(m_new, &QPushButton::clicked, this, [this] { startDetached(addNew()); });
    // Where one click also activates an item, both signals arrive for the same click; pick()
    // ignores the second.
    connect(m_list, &QListWidget::itemClicked, this, &CheckoutCustomerSheet::pick);
    connect(m_list, &QListWidget::itemActivated, this, &CheckoutCustomerSheet::pick);
    connect(&customersProvider(), &CustomerNotifier::changed, this, &CheckoutCustomerSheet::refill);
    refill();
    m_list->setCurrentRow(0);
    m_list->setFocus();
}

void CheckoutCustomerSheet::refill()
{
    // The place is kept by row number, not by customer. Before the first fill currentRow() is -1,
    // which becomes row 0; with row 3 current and only 2 rows left after the refill, row 1 is
    // chosen below.
    const int current = std::max(0, m_list->currentRow());
    m_list->clear();
    // Added before the customers and in every state of the list, so there is at least one row and
    // count() - 1 below cannot be negative.
    auto* walkIn = new QListWidgetItem(translate(QStringLiteral("Walk-in / Cash Customer")), m_list);
    walkIn->setData(kCheckoutWalkInRole, true);
    walkIn->setIcon(makeIcon(IconKind::storefront, palette().color(QPalette::Text), 22));
    // While the list loads or has failed, no customer is offered.
    for (const CustomerModel& c : customersProvider().state().listOrEmpty()) {
        // A choice names its customer by id, and one without an id would read as something else,
        // so it gets no row.
        if (!c.id)
            continue;
        auto* row = new QListWidgetItem(c.name + u'\n' + c.phoneNumber, m_list);
        row->setData(kCheckoutCustomerIdRole, *c.id);
        row->setIcon(makeIcon(IconKind::person, palette().color(QPalette::Text), 22));
    }
    m_list->setCurrentRow(std::min(current, m_list->count() - 1));
}

void CheckoutCustomerSheet::pick(QListWidgetItem* item)
{
    if (!item || m_choice)
        return;
    // A choice with an empty customerId means the walk-in customer, while an empty m_choice means
    // nothing was picked; the two must stay apart.
    if (item->data(kCheckoutWalkInRole).toBool())
        m_choice = CheckoutCustomerChoice{};
    else
        m_choice = CheckoutCustomerChoice{item->data(kCheckoutCustomerIdRole).toString()};
    accept();
}

QCoro::Task<> CheckoutCustomerSheet::addNew()
{
    // The sheet can be destroyed while the add dialog is open, so self is tested before any member
    // is touched.
    QPointer self(this);
    auto adding = QuickAddCustomerDialog::ask(this, QuickAddCustomerDialog::Form::checkout);
    const std::optional<CustomerModel> added = co_await adding;
    if (!self || !added || !added->id || m_choice)
        co_return;
    // The customer just stored, by its id: another customer of the same name is never picked.
    m_choice = CheckoutCustomerChoice{*added->id};
    accept();
}

QCoro::Task<std::optional<CheckoutCustomerChoice>> CheckoutCustomerSheet::choose(QWidget* parent)
{
    QPointer<CheckoutCustomerSheet> sheet = new CheckoutCustomerSheet(parent);
    // Shared by the lambda and this coroutine, so the choice outlasts the sheet should its parent
    // delete it during the wait.
    auto chosen = std::make_shared<std::optional<CheckoutCustomerChoice>>();
    connect(sheet, &QDialog::accepted, sheet, [chosen, s = sheet.data()] { *chosen = s->choice(); });
    // Set up before open(), so that no closing of the sheet can slip past the wait.
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    sheet->open();
    co_await closed;
    // Deleted later, not at once, because the coroutine may resume from within the sheet's own
    // signal.
    if (sheet)
        sheet->deleteLater();
    co_return *chosen;
}

} // namespace tv

#include "moc_checkout_customer_sheet.cpp"
