/*
 * Lets the cashier pick the customer or supplier who takes the bill on credit. Typing, filter
 * chips, row clicks and the card's clear button all edit the shared PaymentDraft, and its changed
 * signal brings refresh, which updates the search field, the chips, the card and the list. The
 * list is costly to rebuild, so refreshList compares the filter, the search and the chosen party
 * with those last shown and stops when they match. The customer and supplier stores are not part
 * of that comparison, so their signals drop the remembered state first. The quick adds are started
 * from here and given the draft.
 */
#include "payment_credit_tab.h"

#include "payment_draft.h"
#include "payment_party_add_dialog.h"
#include "payment_party_row.h"
#include "payment_party_rules.h"

#include "features/customers/state/customer_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

// Side of the square avatar in pixels; the 22 pixel corner radius in its style is half of it,
// which makes it a circle. The two have to change together.
constexpr int kCreditAvatar = 44;

// The party and its id are both optional, so no party and a party without an id give the same
// empty result.
std::optional<QString> creditIdOf(const auto& party)
{
    return party ? party->id : std::nullopt;
}

// A header of the result list with its add link at the end.
QWidget* creditListHeader(const QString& title, const QString& link, const char* name, QWidget* parent, std::function<void()> onLink)
{
    // The header owns its label and link, and the click is connected with the header as context,
    // so all of it goes when the list is rebuilt. The link is named after the label,
    // "creditCustomersHeader" giving "creditCustomersHeaderAdd".
    auto* header = new QWidget(parent);
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(4, 8, 4, 2);
    auto* label = textLabel(title, "fieldLabel", header);
    label->setObjectName(name);
    line->addWidget(label, 1);
    auto* add = new KitButton(link, ButtonKind::text, header);
    add->setObjectName(QByteArray(name) + "Add");
    // In a dialog a push button may otherwise be pressed by the Enter key, for instance while the
    // search is being typed.
    add->setAutoDefault(false);
    QObject::connect(add, &QPushButton::clicked, header, std::move(onLink));
    line->addWidget(add);
    return header;
}

} // namespace

PaymentCreditTab::PaymentCreditTab(PaymentDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
{
    setObjectName("paymentCreditTab");
    const ThemeColors& colours = KitTheme::colors();
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(10);

    // The party who takes the bill, while there is one.
    m_card = new QFrame(this);
    m_card->setObjectName("creditPartyCard");
    // The rule names the frame by its object name because QLabel is a QFrame too: a plain QFrame
    // rule would draw the fill and the border around each label in the card as well.
    m_card->setStyleSheet(QStringLiteral("QFrame#creditPartyCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                              .arg(KitTheme::rgba(colours.primary, 0.08), KitTheme::rgba(colours.primary, 0.35)));
    auto* card = new QHBoxLayout(m_card);
    card->setContentsMargins(12, 10, 8, 10);
    card->setSpacing(12);
    m_cardAvatar = new QLabel(m_card);
    m_cardAvatar->setObjectName("creditPartyAvatar");
    m_cardAvatar->setAlignment(Qt::AlignCenter);
    m_cardAvatar->setFixedSize(kCreditAvatar, kCreditAvatar);
    m_cardAvatar->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 22px; font-weight: bold; font-size: 18px; }")
                                    .arg(colours.primary.name(), colours.onPrimary.name()));
    card->addWidget(m_cardAvatar, 0, Qt::AlignTop);
    auto* facts = new QVBoxLayout;
    facts->setSpacing(2);
    auto* nameLine = new QHBoxLayout;
    m_cardName = textLabel(QString(), "title", m_card);
    m_cardName->setObjectName("creditPartyName");
    // Names are entered by people, so anything that looks like markup is shown as typed and not
    // rendered.
    m_cardName->setTextFormat(Qt::PlainText);
    nameLine->addWidget(m_cardName, 1);
    m_cardBadge = new QLabel(m_card);
    m_cardBadge->setObjectName("creditPartyBadge");
    m_cardBadge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 2px 8px; font-weight: bold; }")
                                   .arg(KitTheme::rgba(colours.primary, 0.15), colours.primary.name()));
    nameLine->addWidget(m_cardBadge, 0, Qt::AlignTop);
    facts->addLayout(nameLine);
    m_cardPhone = textLabel(QString(), "bodyMedium", m_card);
    m_cardPhone->setObjectName("creditPartyPhone");
    m_cardPhone->setTextFormat(Qt::PlainText);
    facts->addWidget(m_cardPhone);
    m_cardAmount = textLabel(QString(), "bodyLarge", m_card);
    m_cardAmount->setObjectName("creditPartyAmount");
    m_cardAmount->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    facts->addWidget(m_cardAmount);
    card->addLayout(facts, 1);
    QToolButton* clear = paymentIconButton(IconKind::close, translate(QStringLiteral("Remove")), "creditPartyClear", m_card);
    card->addWidget(clear, 0, Qt::AlignTop);
    root->addWidget(m_card);
    // clearParty takes the choice itself, so it serves as the edit without a lambda around it.
    connect(clear, &QToolButton::clicked, this, [this] { m_draft->change(payment_party::clearParty); });

    m_search = new LabeledField({.hint = translate(QStringLiteral("Search customer or supplier by name/phone...")), .icon = IconKind::search}, this);
    m_search->setObjectName("creditSearch");
    root->addWidget(m_search);
    // When refresh puts the draft's text into the field, this fires as well, but the draft then
    // already holds that text and change signals nothing, so the two do not chase each other.
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { m_draft->change([&](PaymentChoice& c) { c.partySearch = text; }); });

    auto* chipsBox = new QWidget(this);
    auto* chips = new FlowLayout(chipsBox);
    chips->setContentsMargins(0, 0, 0, 0);
    const char* chipNames[] = {"creditFilterAll", "creditFilterCustomers", "creditFilterSuppliers"};
    // The filter values double as indexes, here into chipNames and in refresh into m_chips. They
    // must therefore start at 0 and run without gaps, with one name for each; a new filter needs
    // its name in the right place.
    for (int value = payment_party::kAllParties; value <= payment_party::kSuppliersOnly; ++value) {
        KitButton* chip = chipButton(QString(), chipsBox);
        chip->setObjectName(chipNames[value]);
        chip->setAutoDefault(false);
        chips->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, value] { m_draft->change([value](PaymentChoice& c) { c.partyFilter = value; }); });
    }
    root->addWidget(chipsBox);

    auto* adds = new QHBoxLayout;
    adds->setSpacing(10);
    auto* addCustomerButton = new KitButton(translate(QStringLiteral("+ Add Customer")), ButtonKind::outlined, this);
    addCustomerButton->setObjectName("creditAddCustomer");
    auto* addSupplierButton = new KitButton(translate(QStringLiteral("+ Add Supplier")), ButtonKind::outlined, this);
    addSupplierButton->setObjectName("creditAddSupplier");
    for (KitButton* b : {addCustomerButton, addSupplierButton}) {
        b->setAutoDefault(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        adds->addWidget(b, 1);
    }
    root->addLayout(adds);
    // The tab takes no result back from a quick add. What it alters in the draft or in the stores
    // arrives through the signals connected below.
    connect(addCustomerButton, &QPushButton::clicked, this, [this] { startDetached(quickAddPaymentCustomer(this, m_draft)); });
    connect(addSupplierButton, &QPushButton::clicked, this, [this] { startDetached(quickAddPaymentSupplier(this, m_draft)); });

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(colours.fieldBorder.name()));
    root->addWidget(divider);

    m_results = new QScrollArea(this);
    m_results->setObjectName("creditResults");
    m_results->setWidgetResizable(true);
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setMinimumHeight(160);
    root->addWidget(m_results, 1);

    connect(m_draft, &PaymentDraft::changed, this, &PaymentCreditTab::refresh);
    // A store that loads, adds or fails changes what is listed.
    const auto relist = [this] {
        // The remembered state holds no rows, so with an unchanged filter, search and party
        // refreshList would return early and leave the old names and balances standing. Forgetting
        // it forces a rebuild, which then starts at the top of the list.
        m_shown.reset();
        refresh();
    };
    connect(&customersProvider(), &Notifier::changed, this, relist);
    connect(&suppliersProvider(), &Notifier::changed, this, relist);
    // Comes last because refresh uses the chips, the card, the search field and the result area
    // built above.
    refresh();
}

void PaymentCreditTab::refresh()
{
    const PaymentChoice& c = m_draft->choice();
    // Setting the text moves the cursor to the end, so it is skipped while the field already
    // agrees. That keeps the cursor in place when someone types in the middle of the search.
    if (m_search->text() != c.partySearch)
        m_search->setText(c.partySearch);
    // The chips count the whole stores, whatever the search or filter: 12 customers and 3
    // suppliers give "All (15)". The headers in the list count the rows found.
    const qsizetype customers = customersProvider().state().listOrEmpty().size();
    const qsizetype suppliers = suppliersProvider().state().listOrEmpty().size();
    m_chips[payment_party::kAllParties]->setText(translate(QStringLiteral("All (%1)")).arg(customers + suppliers));
    m_chips[payment_party::kCustomersOnly]->setText(translate(QStringLiteral("Customers (%1)")).arg(customers));
    m_chips[payment_party::kSuppliersOnly]->setText(translate(QStringLiteral("Suppliers (%1)")).arg(suppliers));
    markChosenChip(m_chips, c.partyFilter);
    refreshCard();
    refreshList();
}

void PaymentCreditTab::refreshCard()
{
    const PaymentChoice& c = m_draft->choice();
    // Asks for visibility relative to this tab. A plain isVisible would be false while the tab
    // itself is hidden, and the card would then keep old texts until a later refresh.
    m_card->setVisible(c.customer || c.supplier);
    if (!m_card->isVisibleTo(this))
        return;
    // Past the check above at least one party is set, so without a customer the supplier can be
    // read. Should both be set, the customer is shown.
    const bool customer = c.customer.has_value();
    const QString name = customer ? c.customer->name : c.supplier->name;
    const QString phone = customer ? c.customer->phoneNumber : c.supplier->phoneNumber;
    m_cardAvatar->setText(customer ? QStringLiteral("C") : QStringLiteral("S"));
    m_cardName->setText(name);
    m_cardBadge->setText(translate(customer ? QStringLiteral("Customer") : QStringLiteral("Supplier")));
    m_cardPhone->setText(paymentPartyPhoneText(phone));
    m_cardPhone->setVisible(!phone.isEmpty());
    // The full grand total goes on credit here; the amount typed on the cash tab plays no part.
    m_cardAmount->setText(translate(QStringLiteral("Amount to credit: %1")).arg(currencyProvider().format(m_draft->grandTotal())));
}

// Rebuilds the rows when the filter, the search or the chosen party differs from what was last
// shown. On the first call, and after a store has changed, m_shown is empty and equals no state,
// so the list is built.
void PaymentCreditTab::refreshList()
{
    const PaymentChoice& c = m_draft->choice();
    const Shown now{.filter = c.partyFilter, .search = c.partySearch, .customerId = creditIdOf(c.customer), .supplierId = creditIdOf(c.supplier)};
    if (m_shown == now)
        return;
    // Tells a mere change of the chosen party, where the same rows return with another one marked,
    // from a new search or filter. The first keeps the scroll position, the second starts at the
    // top. It needs the old state, so it stands before m_shown is overwritten.
    const bool sameRows = m_shown && m_shown->filter == now.filter && m_shown->search == now.search;
    const int scrolled = sameRows ? m_results->verticalScrollBar()->value() : 0;
    m_shown = now;
    // The row clicked may be the one being replaced: the old list goes once the click is over.
    if (QWidget* old = m_results->takeWidget()) {
        // takeWidget hands the old list over to the caller, so it has to be deleted here.
        old->hide();
        old->deleteLater();
    }
    // Asks with the same choice and stores as buildList does, so buildList is called when at least
    // one of its two sections has rows.
    const bool any = !payment_party::listedCustomers(customersProvider().state().listOrEmpty(), c).isEmpty() ||
                     !payment_party::listedSuppliers(suppliersProvider().state().listOrEmpty(), c).isEmpty();
    // Both builders return a widget without a parent; the scroll area takes ownership of it.
    m_results->setWidget(any ? buildList() : buildEmpty());
    // The scroll bar limits a value to its range, and the range follows the size of the content.
    // Without sizing the new list first, the old position could be cut down to zero.
    m_results->widget()->adjustSize();
    m_results->verticalScrollBar()->setValue(scrolled);
}

// Builds up to two sections, customers before suppliers, and leaves out the header of an empty
// one. The chosen mark is fixed when a row is made, which is why the party ids belong to the state
// refreshList compares.
QWidget* PaymentCreditTab::buildList()
{
    const PaymentChoice& c = m_draft->choice();
    auto* list = new QWidget;
    list->setObjectName("creditList");
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    const QList<CustomerModel> customers = payment_party::listedCustomers(customersProvider().state().listOrEmpty(), c);
    if (!customers.isEmpty()) {
        rows->addWidget(creditListHeader(translate(QStringLiteral("CUSTOMERS (%1)")).arg(customers.size()), translate(QStringLiteral("+ Add Customer")),
                                         "creditCustomersHeader", list, [this] { startDetached(quickAddPaymentCustomer(this, m_draft)); }));
        for (const CustomerModel& customer : customers) {
            QPushButton* row = paymentPartyRow({.name = customer.name,
                                                .phone = customer.phoneNumber,
                                                .fallbackLetter = QStringLiteral("C"),
                                                .balance = customer.cachedBalance,
                                                .chosen = payment_party::isChosen(customer, c)},
                                               list);
            row->setObjectName("creditCustomerRow");
            // The customer is captured by value, since the local list is gone when the click
            // comes. The click changes the draft, which runs refresh and replaces the list this
            // row sits in, all before the click handler returns.
            connect(row, &QPushButton::clicked, this,
                    [this, customer] { m_draft->change([&](PaymentChoice& ch) { payment_party::chooseCustomer(ch, customer); }); });
            rows->addWidget(row);
        }
    }
    const QList<SupplierModel> suppliers = payment_party::listedSuppliers(suppliersProvider().state().listOrEmpty(), c);
    if (!suppliers.isEmpty()) {
        rows->addWidget(creditListHeader(translate(QStringLiteral("SUPPLIERS (%1)")).arg(suppliers.size()), translate(QStringLiteral("+ Add Supplier")),
                                         "creditSuppliersHeader", list, [this] { startDetached(quickAddPaymentSupplier(this, m_draft)); }));
        for (const SupplierModel& supplier : suppliers) {
            QPushButton* row = paymentPartyRow({.name = supplier.name,
                                                .phone = supplier.phoneNumber,
                                                .fallbackLetter = QStringLiteral("S"),
                                                .balance = supplier.cachedBalance,
                                                .chosen = payment_party::isChosen(supplier, c)},
                                               list);
            row->setObjectName("creditSupplierRow");
            // Works as for the customer rows, with its own copy of the supplier.
            connect(row, &QPushButton::clicked, this,
                    [this, supplier] { m_draft->change([&](PaymentChoice& ch) { payment_party::chooseSupplier(ch, supplier); }); });
            rows->addWidget(row);
        }
    }
    // Takes up the spare height, so a short list stays at the top and its rows are not spread out.
    rows->addStretch(1);
    return list;
}

// Stands in for the list when no party matches. A search text changes the wording of the title and
// the buttons, for example to add "Ali" as a customer; the buttons start the same quick adds
// either way.
QWidget* PaymentCreditTab::buildEmpty()
{
    const QString search = m_draft->choice().partySearch;
    auto* empty = new QWidget;
    empty->setObjectName("creditEmpty");
    auto* column = new QVBoxLayout(empty);
    column->setContentsMargins(12, 24, 12, 24);
    column->setSpacing(10);
    column->addStretch(1);
    auto* title = textLabel(search.isEmpty() ? translate(QStringLiteral("No contacts found")) : translate(QStringLiteral("No results for \"%1\"")).arg(search),
                            "title", empty, Qt::AlignCenter);
    title->setObjectName("creditEmptyTitle");
    // The title repeats the search text, which must appear as typed even if it contains markup.
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    auto* line = textLabel(translate(QStringLiteral("Add a new customer or supplier directly to your database:")), "bodyMedium", empty, Qt::AlignCenter);
    line->setObjectName("creditEmptyLine");
    column->addWidget(line);
    auto* asCustomer = new KitButton(search.isEmpty() ? translate(QStringLiteral("New Customer"))
                                                      : translate(QStringLiteral("Add \"%1\" as Customer")).arg(search),
                                     ButtonKind::filled, IconKind::personAdd, empty);
    asCustomer->setObjectName("creditEmptyAddCustomer");
    auto* asSupplier = new KitButton(search.isEmpty() ? translate(QStringLiteral("New Supplier"))
                                                      : translate(QStringLiteral("Add \"%1\" as Supplier")).arg(search),
                                     ButtonKind::outlined, IconKind::store, empty);
    asSupplier->setObjectName("creditEmptyAddSupplier");
    for (KitButton* b : {asCustomer, asSupplier}) {
        b->setAutoDefault(false);
        column->addWidget(b, 0, Qt::AlignHCenter);
    }
    connect(asCustomer, &QPushButton::clicked, this, [this] { startDetached(quickAddPaymentCustomer(this, m_draft)); });
    connect(asSupplier, &QPushButton::clicked, this, [this] { startDetached(quickAddPaymentSupplier(this, m_draft)); });
    // With one part of stretch above and two below, the content sits a third of the way down the
    // spare height.
    column->addStretch(2);
    return empty;
}

} // namespace tv

#include "moc_payment_credit_tab.cpp"
