/*
 * Shows a searchable list of customers and returns one of three kinds of answer: walk-in, an
 * existing customer, or a wish to add a new one. Every change of the search text rebuilds the
 * whole list from the customers given at construction. Each button ends in choose(), which stores
 * the answer and then accepts the dialog. ask() wraps this for coroutines: it copies the stored
 * answer when the dialog is accepted and gives none when it is rejected.
 */
#include "new_bill_customer_picker_dialog.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/text_label.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

namespace tv {

namespace {

// One choice of the list: a round mark (an icon or the avatar letter), a title, a subtitle and a
// check when it is the bill's current choice. The whole tile is the button.
QPushButton* pickerTile(const QString& mark, const QString& title, const QString& subtitle, bool checked, QWidget* parent)
{
    const ThemeColors& colours = KitTheme::colors();
    auto* tile = new QPushButton(parent);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setFlat(true);
    // Keeps a tile from becoming the dialog's default button, so Enter in the search field does
    // not press it.
    tile->setAutoDefault(false);
    tile->setMinimumHeight(52);
    tile->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 10px; background: transparent; }"
                                       "QPushButton:hover, QPushButton:focus { background: %1; }")
                            .arg(KitTheme::rgba(colours.primary, 0.10)));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 4, 8, 4);
    auto* avatar = new QLabel(mark, tile);
    avatar->setObjectName("pickerAvatar");
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(36, 36);
    avatar->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 18px; font-weight: bold; }")
                              .arg(KitTheme::rgba(colours.primary, 0.15), colours.primary.name()));
    row->addWidget(avatar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new ElidedLabel(title, "bodyLarge", 1, tile);
    name->setObjectName("pickerTitle");
    texts->addWidget(name);
    // A customer with no phone number gets a single-line tile rather than an empty second line.
    if (!subtitle.isEmpty()) {
        auto* sub = new ElidedLabel(subtitle, "bodyMedium", 1, tile);
        sub->setObjectName("pickerSubtitle");
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    if (checked) {
        auto* check = new QLabel(QStringLiteral("\u2713"), tile);
        check->setObjectName("pickerCheck");
        check->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(colours.primary.name()));
        row->addWidget(check);
    }
    // Runs after the check mark has been added, so that label lets the mouse through as well and a
    // press on it counts as a press on the tile.
    for (QLabel* label : tile->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tile;
}

} // namespace

// Builds the fixed parts once: the search row, the scroll area and the close button. Only the
// contents of m_list change later, so the search field keeps its text and focus while the results
// are replaced.
NewBillCustomerPickerDialog::NewBillCustomerPickerDialog(QList<CustomerModel> customers, std::optional<QString> selectedId, QWidget* parent)
    : AppDialog(translate(QStringLiteral("Select Customer")), parent)
    , m_customers(std::move(customers))
    , m_selectedId(std::move(selectedId))
{
    setObjectName("newBillCustomerPicker");
    setTitleIcon(IconKind::people);
    setFixedCardWidth(kWidth);

    auto* top = new QHBoxLayout;
    m_search = new LabeledField({.hint = translate(QStringLiteral("Search customer by name or phone...")), .icon = IconKind::search}, this);
    m_search->setObjectName("pickerSearch");
    top->addWidget(m_search, 1);
    KitButton* addNew = new KitButton(translate(QStringLiteral("+ New")), ButtonKind::text, IconKind::personAdd, this);
    addNew->setObjectName("pickerNew");
    top->addWidget(addNew);
    contentLayout()->addLayout(top);
    connect(addNew, &QPushButton::clicked, this, [this] { choose({NewBillCustomerChoice::Kind::addNew}); });
    connect(m_search, &LabeledField::textChanged, this, &NewBillCustomerPickerDialog::refreshList);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("pickerList");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Long names are shortened by their labels, so the list has to scroll in one direction only.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The title, the search and the actions take the rest of the dialog's height.
    scroll->setFixedHeight(kHeight - 170);
    auto* body = new QWidget(scroll);
    body->setObjectName("pickerListBody");
    m_list = new QVBoxLayout(body);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(2);
    scroll->setWidget(body);
    contentLayout()->addWidget(scroll);

    KitButton* close = addAction(translate(QStringLiteral("Close")));
    close->setObjectName("pickerClose");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Focus given to the dialog goes to the search field, so the clerk can type at once.
    setFocusProxy(m_search->lineEdit());
    // Comes last, because it reads m_search and fills m_list, which both have to exist by now.
    refreshList();
}

bool NewBillCustomerPickerDialog::matches(const CustomerModel& customer, const QString& search)
{
    // The text is matched as one piece: "ali" finds "Khalid", but "ali khan" does not find "Khan
    // Ali".
    const QString query = search.trimmed();
    return query.isEmpty() || customer.name.contains(query, Qt::CaseInsensitive) || customer.phoneNumber.contains(query, Qt::CaseInsensitive);
}

QString NewBillCustomerPickerDialog::avatarLetter(const CustomerModel& customer)
{
    const QString name = customer.name.trimmed();
    return name.isEmpty() ? QStringLiteral("C") : name.left(1).toUpper();
}

// Empties the list and fills it again in a fixed order: the walk-in tile, a divider, the matching
// customers or a notice, and a stretch.
void NewBillCustomerPickerDialog::refreshList()
{
    QWidget* body = m_list->parentWidget();
    // takeAt() hands over the layout item, which is deleted here; the widget it held is separate
    // and is deleted once control returns to the event loop.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The walk-in tile is not filtered, so it stays available whatever is searched. It carries the
    // check when no customer id was passed in.
    QPushButton* walkIn = pickerTile(QString(), translate(QStringLiteral("Walk-in / Cash Customer")),
                                     translate(QStringLiteral("Default quick cash sale (no party required)")), !m_selectedId, body);
    walkIn->setObjectName("pickerWalkIn");
    // The mark was passed as empty text because this tile shows an icon instead; pickerTile()
    // gives every tile a label of this name, so the lookup finds one.
    walkIn->findChild<QLabel*>("pickerAvatar")->setPixmap(makeIcon(IconKind::store, KitTheme::colors().primary, 20).pixmap(20, 20));
    connect(walkIn, &QPushButton::clicked, this, [this] { choose({NewBillCustomerChoice::Kind::walkIn}); });
    m_list->addWidget(walkIn);
    auto* divider = new QFrame(body);
    divider->setFrameShape(QFrame::HLine);
    m_list->addWidget(divider);

    const QString search = m_search->text();
    int shown = 0;
    for (const CustomerModel& customer : m_customers) {
        if (!matches(customer, search))
            continue;
        // The first test matters for a customer without an id: two empty optionals compare equal,
        // so such a customer would be checked on a walk-in bill.
        const bool checked = m_selectedId && customer.id == m_selectedId;
        QPushButton* tile = pickerTile(avatarLetter(customer), customer.name, customer.phoneNumber, checked, body);
        tile->setObjectName(QStringLiteral("pickerCustomer"));
        tile->setProperty("customerId", customer.id.value_or(QString()));
        // The customer is captured as a copy, so the handler does not depend on the loop's
        // reference.
        connect(tile, &QPushButton::clicked, this, [this, customer] { choose({NewBillCustomerChoice::Kind::customer, customer}); });
        m_list->addWidget(tile);
        ++shown;
    }
    if (shown == 0) {
        QLabel* none = textLabel(translate(QStringLiteral("No matching customers found.")), "bodyMedium", body, Qt::AlignCenter);
        none->setObjectName("pickerNoMatch");
        m_list->addWidget(none);
    }
    // Takes the spare height, so a few results stay at the top instead of spreading out.
    m_list->addStretch();
}

void NewBillCustomerPickerDialog::choose(NewBillCustomerChoice choice)
{
    // Stored before accept(), because ask() reads the choice while the accepted signal is being
    // delivered.
    m_choice = std::move(choice);
    accept();
}

QCoro::Task<std::optional<NewBillCustomerChoice>> NewBillCustomerPickerDialog::ask(QWidget* parent, QList<CustomerModel> customers,
                                                                                    std::optional<QString> selectedId)
{
    QPointer<NewBillCustomerPickerDialog> dialog = new NewBillCustomerPickerDialog(std::move(customers), std::move(selectedId), parent);
    // Shared by the signal handler and the coroutine, so the answer can still be read after the
    // wait even if the dialog is gone.
    auto choice = std::make_shared<std::optional<NewBillCustomerChoice>>();
    connect(dialog, &QDialog::accepted, dialog, [choice, d = dialog.data()] { *choice = d->choice(); });
    QCoro::Task<bool> waiting = openAndAwaitAccepted(QPointer<AppDialog>(dialog.data()));
    const bool chosen = co_await std::move(waiting);
    if (!chosen)
        co_return std::nullopt;
    co_return *choice;
}

} // namespace tv

#include "moc_new_bill_customer_picker_dialog.cpp"
