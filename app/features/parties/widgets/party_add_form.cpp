/*
 * Collects a new party's contact details, photo and opening balance. The opening balance comes
 * from a typed amount or from added items, and the amount field is hidden while there are items.
 * Changes go through setters that store the value and then redraw what depends on it. The form
 * saves nothing itself: the save button and Enter emit saveRequested without checking the fields,
 * while validate() and values() are there for the form's user to call. Photo and item pickers run
 * as detached coroutines that may outlast the form.
 */
#include "party_add_form.h"
#include "l10n/translate.h"

#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "features/parties/services/party_photo_pick.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

namespace {

// Green and red for the two directions of the opening balance; the red also marks the controls
// that remove a photo or an item.
const QColor kFormGet(0x16, 0xA3, 0x4A);
const QColor kFormGive(0xDC, 0x26, 0x26);

QToolButton* choiceBox(const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(22, 22));
    b->setCursor(Qt::PointingHandCursor);
    // Reachable by keyboard as well as by mouse; restyle draws the focus border that shows it.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(78);
    return b;
}

// Digits and one decimal point: the amount has no sign, its direction is chosen apart.
QString plainAmount(const QString& before, const QString& after)
{
    // An edit that breaks the rule yields the earlier text whole. Typing a second point after
    // "12.5" makes "12.5.", which has two points, so "12.5" comes back. A minus sign or a comma is
    // refused at the first look, and empty text passes, so the field can be cleared.
    int points = 0;
    for (QChar ch : after) {
        if (ch == u'.')
            ++points;
        else if (!ch.isDigit())
            return before;
    }
    return points > 1 ? before : after;
}

} // namespace

OpeningPlan PartyAddValues::opening(PartyKind kind) const
{
    // Both the typed text and the items are handed on, along with the direction; which of them
    // counts is left to planOpening.
    return planOpening(OpeningInput{kind, amountText, items, partyOwesBusiness, name});
}

QString PartyAddForm::wholeRupees(Money amount)
{
    // Cuts the fraction off toward zero without rounding: 99.90 shows as 99 and -99.90 as -99. For
    // display alone, as the stored amounts are not touched.
    return QString::number(qint64(std::trunc(amount.toDouble())));
}

QString PartyAddForm::itemLineText(const TransactionItem& item)
{
    // An item Sugar with quantity 2 and rate 150.75 reads "Sugar (2 x Rs 150)".
    return item.name + QStringLiteral(" (") + QString::number(item.quantity) + QStringLiteral(" x Rs ") + wholeRupees(item.rate) + u')';
}

PartyAddForm::PartyAddForm(PartyAddFormSetup setup, QWidget* parent) : QWidget(parent), m_setup(std::move(setup))
{
    // Set before the widgets exist; the restyle() at the end of the constructor shows it on the
    // two boxes.
    m_owesChosen = m_setup.owesFirst;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_photoBox = new QWidget(this);
    m_photoBox->setFixedSize(104, 104);
    m_avatar = new EntityAvatar(EntityAvatar::Params{.fallbackIcon = m_setup.fallbackIcon, .radius = 48}, m_photoBox);
    m_avatar->setObjectName("formAvatar");
    m_avatar->setGeometry(4, 4, 96, 96);
    m_avatar->setCursor(Qt::PointingHandCursor);
    // The avatar's clicks are caught in eventFilter, which opens the photo picker.
    m_avatar->installEventFilter(this);
    m_badge = new QToolButton(m_photoBox);
    m_badge->setObjectName("formPhotoBadge");
    // Overlaps the avatar's lower right corner, and lies above it because it is the later child of
    // the same box.
    m_badge->setGeometry(72, 72, 30, 30);
    m_badge->setIconSize(QSize(16, 16));
    m_badge->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_photoBox, 0, Qt::AlignHCenter);

    auto field = [this](const QString& label, IconKind icon, const char* name, int lines = 1) {
        auto* f = new LabeledField(LabeledField::Params{.label = label, .icon = icon, .maxLines = lines}, this);
        f->setObjectName(QLatin1String(name));
        return f;
    };
    m_name = field(translate(m_setup.nameLabel), IconKind::person, "formName");
    m_phone = field(translate(m_setup.phoneLabel), IconKind::phone, "formPhone");
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The rules carry the messages shown under the fields. Without them validate() still demands a
    // name and a phone, but says nothing.
    if (m_setup.requiredMessages) {
        m_name->setRule([](const QString& t) -> std::optional<QString> {
            return t.trimmed().isEmpty() ? std::optional<QString>(translate(QStringLiteral("Name is required"))) : std::nullopt;
        });
        m_phone->setRule([](const QString& t) -> std::optional<QString> {
            return t.trimmed().isEmpty() ? std::optional<QString>(translate(QStringLiteral("Phone is required"))) : std::nullopt;
        });
    }
    column->addWidget(m_name);
    column->addWidget(m_phone);
    // Without a label the field is not created and m_cnic stays null, so its users have to test
    // for that.
    if (!m_setup.cnicLabel.isEmpty()) {
        m_cnic = field(translate(m_setup.cnicLabel), IconKind::idCard, "formCnic");
        m_cnic->setHint(m_setup.cnicHint);
        column->addWidget(m_cnic);
    }
    m_address = field(translate(m_setup.addressLabel), IconKind::location, "formAddress");
    m_notes = field(translate(m_setup.notesLabel), IconKind::message, "formNotes", m_setup.notesLines);
    column->addWidget(m_address);
    column->addWidget(m_notes);

    m_section = new QLabel(translate(QStringLiteral("Opening Balance")), this);
    QFont sf = m_section->font();
    sf.setBold(true);
    m_section->setFont(sf);
    // Layouts mirror their alignment for right-to-left languages; a label's own text does not.
    column->addWidget(m_section, 0, Qt::AlignLeft);
    auto* choices = new QHBoxLayout;
    choices->setSpacing(10);
    m_owes = choiceBox(QStringLiteral("formOwes"), this);
    m_owed = choiceBox(QStringLiteral("formOwed"), this);
    m_owes->setText(translate(m_setup.owesLabel) + u'\n' + translate(m_setup.owesNote));
    m_owed->setText(translate(m_setup.owedLabel) + u'\n' + translate(m_setup.owedNote));
    // The setup decides which box comes first. The meaning stays with the widget, not the place:
    // m_owes stands for the party owing the business on either side.
    choices->addWidget(m_setup.owesFirst ? m_owes : m_owed, 1);
    choices->addWidget(m_setup.owesFirst ? m_owed : m_owes, 1);
    column->addLayout(choices);

    m_amount = new LabeledField(
        LabeledField::Params{.label = translate(m_setup.amountLabel), .icon = IconKind::cash, .prefix = m_setup.amountPrefix}, this);
    m_amount->setObjectName("formAmount");
    m_amount->setFormatter(plainAmount);
    m_amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_amount);

    m_itemsBox = new QWidget(this);
    m_itemsBox->setObjectName("formItems");
    // Lets the plain widget paint the background and border that restyle sets through its style
    // sheet.
    m_itemsBox->setAttribute(Qt::WA_StyledBackground);
    auto* items = new QVBoxLayout(m_itemsBox);
    items->setContentsMargins(12, 10, 12, 10);
    m_itemsHeading = new QLabel(m_itemsBox);
    m_itemsHeading->setFont(sf);
    items->addWidget(m_itemsHeading);
    m_itemRows = new QVBoxLayout;
    m_itemRows->setSpacing(4);
    items->addLayout(m_itemRows);
    auto* rule = new QFrame(m_itemsBox);
    rule->setFrameShape(QFrame::HLine);
    items->addWidget(rule);
    auto* totalRow = new QHBoxLayout;
    auto* totalCaption = new QLabel(translate(QStringLiteral("Opening Balance Total")), m_itemsBox);
    totalCaption->setFont(sf);
    m_itemsTotal = new QLabel(m_itemsBox);
    m_itemsTotal->setObjectName("formItemsTotal");
    m_itemsTotal->setFont(sf);
    totalRow->addWidget(totalCaption, 1);
    totalRow->addWidget(m_itemsTotal);
    items->addLayout(totalRow);
    column->addWidget(m_itemsBox);
    m_itemsNote = new QLabel(translate(QStringLiteral("Opening Balance is calculated from added items.")), this);
    column->addWidget(m_itemsNote, 0, Qt::AlignLeft);

    m_addItems = new QToolButton(this);
    m_addItems->setObjectName("formAddItems");
    m_addItems->setText(translate(QStringLiteral("Add Items")));
    m_addItems->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_addItems->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_addItems->setMinimumHeight(48);
    m_addItems->setCursor(Qt::PointingHandCursor);
    m_addItems->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(m_addItems);

    m_save = new KitButton(translate(m_setup.saveLabel), ButtonKind::filled, this);
    m_save->setObjectName("formSave");
    m_save->setMinimumHeight(50);
    column->addWidget(m_save);

    connect(m_owes, &QToolButton::clicked, this, [this] { setPartyOwesBusiness(true); });
    connect(m_owed, &QToolButton::clicked, this, [this] { setPartyOwesBusiness(false); });
    connect(m_name, &LabeledField::textChanged, this, [this] { refreshAvatar(); });
    // The badge has two roles, told apart by m_photo: with a photo it removes it, without one it
    // opens the picker. refreshAvatar must run after each change of m_photo so that the icon
    // matches the role.
    connect(m_badge, &QToolButton::clicked, this, [this] {
        if (m_photo)
            setPhoto(std::nullopt);
        else
            startDetached(pickPhoto());
    });
    connect(m_addItems, &QToolButton::clicked, this, [this] { startDetached(pickItem()); });
    connect(m_save, &QPushButton::clicked, this, &PartyAddForm::saveRequested);
    // Enter in these fields asks to save, like the button. The notes are left out, and the test
    // skips the id field when it was not created.
    for (LabeledField* f : {m_name, m_phone, m_cnic, m_address, m_amount})
        if (f && f->lineEdit())
            connect(f->lineEdit(), &QLineEdit::returnPressed, this, &PartyAddForm::saveRequested);
    KitTheme::follow(this, [this] { restyle(); });
    // Run once with no items, this hides the item box and its note and shows the amount field.
    rebuildItems();
    refreshAvatar();
    restyle();
}

bool PartyAddForm::eventFilter(QObject* watched, QEvent* event)
{
    // Ignored while saving. A handled release stops here and does not reach the avatar itself.
    if (watched == m_avatar && event->type() == QEvent::MouseButtonRelease && !m_saving) {
        startDetached(pickPhoto());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

PartyAddValues PartyAddForm::values() const
{
    PartyAddValues v;
    v.name = m_name->text();
    v.phone = m_phone->text();
    v.cnic = m_cnic ? m_cnic->text() : QString();
    v.address = m_address->text();
    v.notes = m_notes->text();
    // This text is handed over even while items hide the field, so it can hold an amount typed
    // before the first item was added. Names and other texts are passed on untrimmed.
    v.amountText = m_amount->text();
    v.partyOwesBusiness = m_owesChosen;
    v.items = m_items;
    v.photo = m_photo;
    return v;
}

bool PartyAddForm::validate()
{
    // Both fields are checked before the results are combined. Joining the calls with && would
    // skip the phone, and its message, whenever the name fails.
    const bool name = m_name->validate();
    const bool phone = m_phone->validate();
    if (!m_setup.requiredMessages)
        return !m_name->text().trimmed().isEmpty() && !m_phone->text().trimmed().isEmpty();
    return name && phone;
}

void PartyAddForm::setSaving(bool saving)
{
    // Blocks the avatar's photo picker until it is called again with false.
    m_saving = saving;
    m_save->setBusy(saving);
}

void PartyAddForm::setPartyOwesBusiness(bool owes)
{
    m_owesChosen = owes;
    restyle();
}

void PartyAddForm::addItem(const TransactionItem& item)
{
    m_items.append(item);
    rebuildItems();
}

void PartyAddForm::removeItem(int index)
{
    // An index outside the list is ignored. The rebuild afterwards is needed because the row
    // buttons hold their index: with item 0 of three removed, the former item 1 must answer to 0.
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    rebuildItems();
}

void PartyAddForm::setPhoto(std::optional<QByteArray> photo)
{
    // An empty optional removes the photo.
    m_photo = std::move(photo);
    refreshAvatar();
}

QCoro::Task<> PartyAddForm::pickPhoto()
{
    // The form may be closed while the picker is open, so it is reached through a QPointer after
    // the wait. A pick that yields nothing keeps the present photo.
    QPointer<PartyAddForm> self(this);
    const std::optional<QByteArray> photo = co_await pickPartyPhoto();
    if (self && photo)
        self->setPhoto(photo);
}

QCoro::Task<> PartyAddForm::pickItem()
{
    // The item picker is supplied by the setup and may be missing; the button then does nothing.
    if (!m_setup.pickItem)
        co_return;
    QPointer<PartyAddForm> self(this);
    const std::optional<TransactionItem> item = co_await m_setup.pickItem(window());
    if (self && item)
        self->addItem(*item);
}

void PartyAddForm::refreshAvatar()
{
    // Also runs on every change of the name field, so the avatar follows the name as it is typed.
    m_avatar->setBytes(m_photo.value_or(QByteArray()));
    m_avatar->setName(m_name->text().trimmed());
    const ThemeColors& c = KitTheme::colors();
    m_badge->setIcon(makeIcon(m_photo ? IconKind::close : IconKind::camera, Qt::white));
    m_badge->setToolTip(m_photo ? translate(QStringLiteral("Remove photo")) : translate(QStringLiteral("Choose photo")));
    // A radius of 15 on the 30 pixel button makes it a circle.
    m_badge->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 15px; border: 2px solid %2; }")
                               .arg(m_photo ? kFormGive.name() : c.primary.name(), c.card.name()));
}

void PartyAddForm::rebuildItems()
{
    // takeAt hands over the layout item but does not delete its widget, so each is disposed of
    // separately. The row widget is deleted later because removeItem can be running from the click
    // of a button inside that very row.
    while (QLayoutItem* item = m_itemRows->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const ThemeColors& c = KitTheme::colors();
    for (int i = 0; i < m_items.size(); ++i) {
        const TransactionItem& item = m_items[i];
        auto* row = new QWidget(m_itemsBox);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* what = new QLabel(itemLineText(item), row);
        what->setObjectName(QStringLiteral("formItemLine%1").arg(i));
        auto* total = new QLabel(QStringLiteral("Rs ") + wholeRupees(item.total()), row);
        total->setObjectName(QStringLiteral("formItemTotal%1").arg(i));
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("formItemRemove%1").arg(i));
        remove->setIcon(makeIcon(IconKind::close, kFormGive, 18));
        remove->setToolTip(translate(QStringLiteral("Remove item")));
        remove->setAutoRaise(true);
        remove->setFocusPolicy(Qt::StrongFocus);
        // The index is fixed when the row is built, so it holds only until the list changes;
        // addItem and removeItem therefore rebuild all rows.
        connect(remove, &QToolButton::clicked, this, [this, i] { removeItem(i); });
        what->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyLarge.name()));
        total->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyLarge.name()));
        h->addWidget(what, 1);
        h->addWidget(total);
        h->addWidget(remove);
        m_itemRows->addWidget(row);
    }
    const bool any = !m_items.isEmpty();
    m_itemsHeading->setText(translate(QStringLiteral("Added Items (%1)")).arg(m_items.size()));
    // Cut to whole rupees on its own and not added up from the row texts: two rows of 10.60 each
    // show Rs 10, while their sum of 21.20 shows Rs 21.
    m_itemsTotal->setText(QStringLiteral("Rs ") + wholeRupees(openingItemsTotal(m_items)));
    m_itemsBox->setVisible(any);
    m_itemsNote->setVisible(any);
    // The amount keeps its text while the items stand in for it.
    m_amount->setVisible(!any);
}

void PartyAddForm::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    // The chosen box gets its colour on icon, border and text, a 12 percent wash, a 2 pixel border
    // and bold text; the other takes the theme's neutral colours. Both are restyled together, so
    // exactly one looks chosen.
    auto choice = [&](QToolButton* b, bool chosen, const QColor& colour, IconKind icon) {
        b->setIcon(makeIcon(icon, chosen ? colour : c.bodyMedium));
        QColor wash = colour;
        wash.setAlphaF(0.12);
        // The number fills %1 first, then the five strings fill %2 to %6 in a single call, so
        // their order must match the placeholders.
        b->setStyleSheet(QStringLiteral("QToolButton { border-radius: 12px; padding: 8px; border: %1px solid %2; background: %3; color: %4;"
                                        " font-weight: %5; } QToolButton:focus { border: 2px solid %6; }")
                             .arg(chosen ? 2 : 1)
                             .arg(chosen ? colour.name() : c.fieldBorder.name(), chosen ? KitTheme::rgba(colour, 0.12) : c.card.name(),
                                  chosen ? colour.name() : c.bodyLarge.name(), chosen ? QStringLiteral("700") : QStringLiteral("500"),
                                  c.primary.name()));
    };
    // The party owes the business: green, money comes in; the business owes the party: red.
    choice(m_owes, m_owesChosen, kFormGet, IconKind::download);
    choice(m_owed, !m_owesChosen, kFormGive, IconKind::upload);
    m_section->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyLarge.name()));
    m_itemsNote->setStyleSheet(QStringLiteral("color: %1; font-style: italic;").arg(c.bodyMedium.name()));
    // The id selector keeps the background and border to the box itself; without it the widgets
    // inside would get them too.
    m_itemsBox->setStyleSheet(QStringLiteral("#formItems { background: %1; border: 1px solid %2; border-radius: 12px; } QLabel { color: %3; }")
                                  .arg(c.fieldFill.name(), c.fieldBorder.name(), c.bodyLarge.name()));
    m_addItems->setIcon(makeIcon(IconKind::basket, c.primary));
    m_addItems->setStyleSheet(QStringLiteral("QToolButton { text-align: left; border-radius: 12px; padding: 10px 14px; border: 1px solid %1;"
                                             " background: %2; color: %3; font-weight: 600; } QToolButton:focus { border: 2px solid %4; }")
                                  .arg(c.fieldBorder.name(), c.card.name(), c.bodyLarge.name(), c.primary.name()));
    // The photo badge takes its colours from the theme as well, so a theme change has to reach it
    // from here.
    refreshAvatar();
}

} // namespace tv

#include "moc_party_add_form.cpp"
