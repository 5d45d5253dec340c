/*
 * Lets the user pick a customer, supplier or bank, or add a new one and pick it in the same step.
 * refresh() is the centre: it reads the providers, the open tab and the search text, rebuilds the
 * rows and moves the current row to the best match, so a change in one of these just calls it
 * again. Row 0 is the add row and parties start at row 1, which the delegate, refresh() and
 * activateRow() rely on. An existing and a newly added party both end in choose(), which calls
 * back and then accepts. show() and pick() wrap the sheet's life in a coroutine.
 */
#include "party_selector_sheet.h"
#include "l10n/translate.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/entity_media_service.h"
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/bottom_sheet.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/scaled_font.h"
#include "core/widgets/snack_bar.h"
#include "features/banks/state/bank_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/parties/state/party_list_notifiers.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "l10n/locale_notifier.h"
#include "picker_list_model.h"
#include "core/utils/name_initial.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

namespace tv {

namespace {

constexpr double kPickerCorner = 20;
// paint() insets each row by 2 above and below, which leaves 60 for the avatar of 40 and the two
// text lines; the offsets there are tuned to this height.
constexpr int kPickerRowHeight = 64;

QString initialOf(const QString& text)
{
    return nameInitial(text);
}

// Draws the add row and the party rows; mirrors itself for right-to-left languages.
class PickerRowDelegate : public QStyledItemDelegate {
public:
    PickerRowDelegate(QColor accent, QObject* parent) : QStyledItemDelegate(parent), m_accent(accent) {}

    // The same height for each row, as the list's uniform item sizes require.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return {option.rect.width(), kPickerRowHeight}; }

    // Draws the highlight first, then the circle, then the texts. The add row leaves early, since
    // the model has no party for it.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cast is unchecked, so the view must use PickerListModel directly; a proxy model in
        // between would break it.
        const auto* model = static_cast<const PickerListModel*>(index.model());
        const ThemeColors& c = KitTheme::colors();
        const bool rtl = option.direction == Qt::RightToLeft;
        const bool add = index.row() == 0;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF row = QRectF(option.rect).adjusted(8, 2, -8, -2);
        // A focused row and a selected row look alike. The search field keeps the focus while the
        // arrows move the list, so the selected state is what marks the row Enter would take.
        const bool current = option.state & QStyle::State_HasFocus || (option.state & QStyle::State_Selected);
        if (current || (option.state & QStyle::State_MouseOver)) {
            QPainterPath path;
            path.addRoundedRect(row, 12, 12);
            QColor wash = m_accent;
            wash.setAlphaF(current ? 0.12 : 0.06);
            p->fillPath(path, wash);
        }
        const double avatar = 40;
        const QRectF circle(rtl ? row.right() - 8 - avatar : row.left() + 8, row.center().y() - avatar / 2, avatar, avatar);
        // 8 of margin, 40 of avatar and 12 of gap: text starts 60 in from the leading edge.
        const double textStart = 8 + avatar + 12;
        // The rectangles are mirrored here already, so the painter must not mirror them again.
        const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
        const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
        QFont nameFont = option.font;
        nameFont.setWeight(QFont::DemiBold);

        if (add) {
            QColor wash = m_accent;
            wash.setAlphaF(0.14);
            p->setPen(Qt::NoPen);
            p->setBrush(wash);
            p->drawEllipse(circle);
            paintIcon(*p, model->tab() == PickerTab::banks ? IconKind::bank : IconKind::personAdd, circle.adjusted(10, 10, -10, -10), m_accent);
            const QRectF text = rtl ? QRectF(row.left(), row.top(), row.width() - textStart, row.height())
                                    : QRectF(row.left() + textStart, row.top(), row.width() - textStart, row.height());
            p->setFont(nameFont);
            p->setPen(m_accent);
            p->drawText(text, lead, model->addText());
            // This early exit needs its own restore() to balance the save() above.
            p->restore();
            return;
        }

        // The model takes the view's row number here, with the add row counted in, so nothing is
        // subtracted.
        const PickerRow& r = model->party(index.row());
        const bool bank = r.type == PartyItemType::bank;
        // One colour per kind, used for the pale circle as well as for the letter or icon on it.
        const QColor kindColour = bank ? QColor(0xFF1565C0) : r.type == PartyItemType::supplier ? QColor(0xFFEF6C00) : QColor(0xFF2E7D32);
        QColor wash = kindColour;
        wash.setAlphaF(0.15);
        p->setPen(Qt::NoPen);
        p->setBrush(wash);
        p->drawEllipse(circle);
        const QPixmap picture = pictureOf(r);
        const QString letter = initialOf(r.initialsFrom);
        // Three steps of fallback: the cached picture, then the initial, then the icon of the kind
        // when the name yields no letter.
        if (!picture.isNull()) {
            QPainterPath clip;
            clip.addEllipse(circle);
            p->setClipPath(clip);
            p->drawPixmap(circle.toRect(), picture);
            // Clipping is lifted again, or the texts that follow would be cut to the circle.
            p->setClipping(false);
        } else if (!letter.isEmpty()) {
            QFont letterFont = option.font;
            letterFont.setBold(true);
            letterFont = scaledFont(letterFont, 1.15);
            p->setFont(letterFont);
            p->setPen(kindColour);
            p->drawText(circle, Qt::AlignCenter, letter);
        } else {
            paintIcon(*p, bank ? IconKind::bank : r.type == PartyItemType::supplier ? IconKind::warehouse : IconKind::person,
                      circle.adjusted(10, 10, -10, -10), kindColour);
        }

        // The amount takes 36% of the row, at most 150. A row 300 wide gives it 108 and leaves 132
        // for the name after the 60 of the avatar; a row 500 wide gives it 150.
        const double amountWidth = std::min(row.width() * 0.36, 150.0);
        const QRectF text = rtl ? QRectF(row.left() + amountWidth, row.top(), row.width() - amountWidth - textStart, row.height())
                                : QRectF(row.left() + textStart, row.top(), row.width() - amountWidth - textStart, row.height());
        const QRectF amount = rtl ? QRectF(row.left() + 8, row.top(), amountWidth - 8, row.height())
                                  : QRectF(row.right() - amountWidth, row.top(), amountWidth - 8, row.height());
        p->setFont(nameFont);
        p->setPen(c.bodyLarge);
        // In a row 60 high the name runs from 10 to 32 and the subtitle from 30 to 50; the amount
        // and its caption use the same two bands further down.
        const QRectF nameLine(text.left(), text.top() + 10, text.width(), text.height() / 2 - 8);
        p->drawText(nameLine, lead, QFontMetrics(nameFont).elidedText(r.name, Qt::ElideRight, int(nameLine.width())));
        QFont small = option.font;
        small = scaledFont(small, 0.85);
        p->setFont(small);
        p->setPen(c.bodyMedium);
        // Numbers read left to right inside right-to-left text too.
        const QString subtitle = QChar(0x2068) + r.subtitle + QChar(0x2069);
        const QRectF subLine(text.left(), text.center().y(), text.width(), text.height() / 2 - 10);
        p->drawText(subLine, lead, QFontMetrics(small).elidedText(subtitle, Qt::ElideRight, int(subLine.width())));

        QFont amountFont = option.font;
        amountFont.setBold(true);
        p->setFont(amountFont);
        // A colour value of 0 stands for none and falls back to the theme's ordinary text colour.
        p->setPen(r.amountColor ? QColor::fromRgba(r.amountColor) : c.bodyMedium);
        // The isolate marks force the amount to run left to right and keep it from reordering its
        // surroundings. The subtitle's opening mark differs: it takes the direction from the first
        // strong character of the text.
        const QString shown = QChar(0x2066) + r.amountText + QChar(0x2069);
        // Without a caption the amount is centred over the full height; with one it moves up
        // beside the name and the caption goes below it.
        if (r.caption.isEmpty()) {
            p->drawText(amount, trail, shown);
        } else {
            p->drawText(QRectF(amount.left(), amount.top() + 10, amount.width(), amount.height() / 2 - 8), trail, shown);
            p->setFont(small);
            p->setPen(c.bodyMedium);
            p->drawText(QRectF(amount.left(), amount.center().y(), amount.width(), amount.height() / 2 - 10), trail, translate(r.caption));
        }
        p->restore();
    }

private:
    // A picture already known to this device; rows never wait for a download.
    QPixmap pictureOf(const PickerRow& r) const
    {
        // A null pixmap tells paint() to fall back to the letter or icon.
        if (!r.photoUrl || r.photoUrl->isEmpty())
            return {};
        if (const auto it = m_pictures.constFind(*r.photoUrl); it != m_pictures.cend())
            return *it;
        QPixmap picture;
        if (const auto bytes = EntityMediaService::instance().getCachedBytes(*r.photoUrl))
            picture.loadFromData(*bytes);
        // Scaled once to cover a square of 80, twice the avatar's size, so painting does not work
        // from the full picture each time.
        if (!picture.isNull())
            picture = picture.scaled(80, 80, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Misses are stored too, as null pixmaps, so a repaint does not repeat the lookup and
        // decoding for a URL already tried.
        m_pictures.insert(*r.photoUrl, picture);
        return picture;
    }

    QColor m_accent;
    // Mutable because paint() is const yet fills it; the pictures live as long as the delegate.
    mutable QHash<QString, QPixmap> m_pictures;
};

// The numbers follow the order in which the constructor adds the tabs, so the two must change
// together. Any other index, -1 included, means customers.
PickerTab tabAt(int index)
{
    return index == 1 ? PickerTab::suppliers : index == 2 ? PickerTab::banks : PickerTab::customers;
}

// Fields stand in the form in the order of these calls, and Enter later walks them in that order.
LabeledField* addField(AppDialog* dialog, const QString& label, const QString& hint, const QString& name)
{
    auto* field = new LabeledField({.label = label, .hint = hint, .submitOnEnter = true});
    field->setObjectName(name);
    dialog->contentLayout()->addWidget(field);
    return field;
}

} // namespace

// Builds the widgets, connects them, and only then styles and fills them, because restyle() and
// refresh() touch nearly all of them.
PartySelectorSheet::PartySelectorSheet(ProviderScope& scope, QColor accentColor, QWidget* parent)
    : ModalOverlay(parent), m_scope(scope), m_accent(accentColor)
{
    setObjectName(QStringLiteral("partySelectorSheet"));
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(16, 16, 16, 8);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(translate(QStringLiteral("Select Party")));
    title->setObjectName(QStringLiteral("pickerTitle"));
    QFont titleFont = title->font();
    titleFont = scaledFont(titleFont, 1.25);
    titleFont.setBold(true);
    title->setFont(titleFont);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("pickerClose"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(translate(QStringLiteral("Close")));
    // Tab focus here, on the tabs and on the list means that a mouse click does not pull the focus
    // out of the search field, where arrows and Enter are handled.
    m_close->setFocusPolicy(Qt::TabFocus);
    header->addWidget(title, 1);
    header->addWidget(m_close);
    layout->addLayout(header);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("pickerSearch"));
    m_search->setPlaceholderText(translate(QStringLiteral("Search")));
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    // Added without a picture; restyle() sets the icon in the theme's colour.
    m_searchIcon = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
    layout->addWidget(m_search);

    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("pickerTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->setFocusPolicy(Qt::TabFocus);
    for (const char* tab : {"Customers", "Suppliers", "Banks"})
        m_tabs->addTab(translate(QString::fromLatin1(tab)));
    layout->addWidget(m_tabs);

    m_model = new PickerListModel(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("pickerList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PickerRowDelegate(m_accent, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(m_list, 1);

    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, &PartySelectorSheet::refresh);
    connect(m_tabs, &QTabBar::currentChanged, this, &PartySelectorSheet::refresh);
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { activateRow(index.row()); });
    // A change in one of these lists or in the balances rebuilds the rows. The banks' own balances
    // are missing here on purpose: refresh() connects them when their tab is first shown.
    for (Notifier* source : std::initializer_list<Notifier*>{&customersProvider(scope), &suppliersProvider(scope), &bankAccountsProvider(scope),
                                                             &partyBalancesProvider(scope)})
        connect(source, &Notifier::changed, this, &PartySelectorSheet::refresh);
    connect(&localeProvider(scope), &Notifier::changed, this, &PartySelectorSheet::restyle);
    KitTheme::follow(this, [this] { restyle(); });

    // Fresh lists once the picker shows; it never waits for them.
    QTimer::singleShot(0, this, [this] {
        // These run once control is back in the event loop, and not at all if the sheet has been
        // destroyed by then. What they load arrives through the changed signals connected above;
        // until then the rows show what the providers already hold.
        startDetached(customersProvider(m_scope).loadCustomers());
        startDetached(suppliersProvider(m_scope).loadSuppliers());
        startDetached(bankAccountsProvider(m_scope).loadBanks());
    });
    restyle();
    refresh();
    m_search->setFocus();
}

// The same width limit as in panelGeometry(), so the outline painted and the placement agree.
bool PartySelectorSheet::isSheet() const
{
    const QSize overlay = size();
    return overlay.width() < kDialogFromWidth;
}

// Wide overlays get a centred dialog, capped in size and kept off the edges by the margin;
// narrower ones get a panel of full width at the bottom with a fixed share of the height.
QRect PartySelectorSheet::panelGeometry(const QSize& overlay) const
{
    if (overlay.width() >= kDialogFromWidth) {
        const int w = std::min(kDialogMaxWidth, overlay.width() - 2 * kDialogMargin);
        const int h = std::min(kDialogMaxHeight, overlay.height() - 2 * kDialogMargin);
        return QRect((overlay.width() - w) / 2, (overlay.height() - h) / 2, w, h);
    }
    const int h = int(overlay.height() * kSheetHeightShare);
    return QRect(0, overlay.height() - h, overlay.width(), h);
}

void PartySelectorSheet::paintPanel(QPainter& p, const QRectF& box)
{
    QPainterPath shape;
    if (!isSheet()) {
        shape.addRoundedRect(box, kPickerCorner, kPickerCorner);
    } else {
        shape = BottomSheet::outlineOf(box, kPickerCorner);
    }
    p.setPen(Qt::NoPen);
    p.fillPath(shape, panelColors().surface);
}

void PartySelectorSheet::resizeEvent(QResizeEvent* event)
{
    ModalOverlay::resizeEvent(event);
    // The outline differs between sheet and dialog, so crossing the width limit needs a full
    // repaint; other resizes do not ask for one here.
    if (isSheet() != m_wasSheet) {
        m_wasSheet = isSheet();
        update();
    }
}

// Applies language direction and theme colours to the existing widgets, so it can run again on
// each theme or locale change. It leaves the rows and the search text alone.
void PartySelectorSheet::restyle()
{
    const ThemeColors& c = panelColors();
    // Child widgets inherit the direction, and the delegate receives it through option.direction.
    setLayoutDirection(localeProvider(m_scope).state().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    m_close->setIcon(makeIcon(IconKind::close, c.bodyLarge, 22));
    m_searchIcon->setIcon(makeIcon(IconKind::search, c.bodyMedium, 18));
    const QString accent = m_accent.name();
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 12px; padding: 8px 10px;"
                                           " color: %3; selection-background-color: %4; }"
                                           "QLineEdit:focus { border: 2px solid %4; }")
                                .arg(c.fieldFill.name(), c.fieldBorder.name(), c.bodyLarge.name(), accent));
    QPalette cursor = m_search->palette();
    cursor.setColor(QPalette::Text, c.bodyLarge);
    m_search->setPalette(cursor);
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { background: transparent; color: %1; padding: 10px 12px; border: none;"
                                         " border-bottom: 2px solid %2; font-weight: 600; }"
                                         "QTabBar::tab:selected { color: %3; border-bottom: 3px solid %3; }"
                                         "QTabBar:focus { outline: none; }")
                              .arg(c.bodyMedium.name(), c.fieldBorder.name(), accent));
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; outline: none; }"));
    // Finds the title by object name and uses the result unchecked, so the name given in the
    // constructor must stay the same.
    findChild<QLabel*>(QStringLiteral("pickerTitle"))->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyLarge.name()));
    // The delegate reads the theme while painting, so a repaint is enough to recolour the rows.
    m_list->viewport()->update();
    update();
}

// Rebuilds the rows from the current state of the providers. The current row is set anew each
// time, so after a change the highlight returns to the first match and does not stay where the
// arrows had left it.
void PartySelectorSheet::refresh()
{
    // The sources below hold pointers to these three lists, so they must live until rows() has
    // returned.
    const QList<CustomerModel> customers = customersProvider(m_scope).state().listOrEmpty();
    const QList<SupplierModel> suppliers = suppliersProvider(m_scope).state().listOrEmpty();
    const QList<BankAccountModel> banks = bankAccountsProvider(m_scope).state().listOrEmpty();
    PartyPickerRows::Sources sources;
    sources.customers = &customers;
    sources.suppliers = &suppliers;
    sources.banks = &banks;
    const PartyLedger* balances = partyBalancesProvider(m_scope).balances();
    // No ledger yet gives no balance at all, which is different from a balance of zero.
    sources.balanceOf = [balances](PartyItemType type, const QString& id) -> std::optional<Money> {
        if (!balances)
            return std::nullopt;
        // Everything but a supplier is looked up as a customer; banks get their balances through
        // bankBalances instead.
        return balances->balanceOf(type == PartyItemType::supplier ? PartyKind::supplier : PartyKind::customer, id);
    };
    const PickerTab tab = tabAt(m_tabs->currentIndex());
    if (tab == PickerTab::banks) {
        // The banks' balances come from the whole cash book: read only once that tab is shown.
        BankPartiesNotifier& bankParties = bankPartiesProvider(m_scope);
        // Connects once. Without the flag, each refresh on this tab would add another connection,
        // and a single change would then trigger several refreshes.
        if (!m_followsBanks) {
            m_followsBanks = true;
            connect(&bankParties, &Notifier::changed, this, &PartySelectorSheet::refresh);
        }
        for (const BankParty& b : bankParties.state())
            sources.bankBalances.insert(b.id, b.balance);
    }
    // The model is given the tab along with the rows, so the add row's icon and the form it opens
    // match what is listed.
    m_model->setRows(tab, PartyPickerRows::rows(tab, sources, m_search->text()));
    // The best match is the one Enter takes; with none, Enter opens the add form.
    m_list->setCurrentIndex(m_model->index(m_model->partyCount() > 0 ? 1 : 0));
}

// Lets the arrows and Enter work the list while the focus and the cursor stay in the search field.
bool PartySelectorSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_list->currentIndex().row();
        switch (key->key()) {
        case Qt::Key_Down:
            // Clamped at the last row: with 10 rows, Down on row 9 stays on 9. With no current row
            // (-1), Down goes to the add row.
            m_list->setCurrentIndex(m_model->index(std::min(row + 1, m_model->rowCount() - 1)));
            return true;
        case Qt::Key_Up:
            m_list->setCurrentIndex(m_model->index(std::max(row - 1, 0)));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Handled here and reported as consumed, so Enter does not travel on to the dialog's
            // own key handling.
            activateRow(row);
            return true;
        default: break;
        }
    }
    return ModalOverlay::eventFilter(watched, event);
}

// Opens the add form for row 0 and chooses the party for the others. Calls are ignored while the
// add form is open and once the sheet is hidden, so the second signal of one click finds nothing
// to do after choose() has accepted.
void PartySelectorSheet::activateRow(int row)
{
    // A click may also count as an activation: the first one wins.
    if (row < 0 || row >= m_model->rowCount() || m_addDialog || !isVisible())
        return;
    if (row == 0) {
        startDetached(openAddForm(m_model->tab()));
        return;
    }
    const PickerRow& party = m_model->party(row);
    choose(party.name, PartyPickerRows::typeText(party.type), party.id);
}

// The callback comes before accept(): pick() returns what the callback stored, and accepting is
// what lets show() and pick() resume.
void PartySelectorSheet::choose(const QString& name, const QString& type, const QString& id)
{
    if (m_onSelected)
        m_onSelected(name, type, id);
    accept();
}

// Builds a form with the fields of the given kind and waits until it closes. Saving runs in
// saveAddForm(); this coroutine only builds the form and returns the focus.
QCoro::Task<> PartySelectorSheet::openAddForm(PickerTab kind)
{
    QPointer<PartySelectorSheet> self(this);
    const QString title = kind == PickerTab::customers   ? translate(QStringLiteral("Add New Customer"))
                          : kind == PickerTab::suppliers ? translate(QStringLiteral("Add New Supplier"))
                                                         : translate(QStringLiteral("Add New Bank"));
    // Given the sheet's parent, not the sheet itself, so the form is a sibling and not part of the
    // picker's widget tree.
    QPointer<AppDialog> dialog = new AppDialog(title, parentWidget());
    dialog->setObjectName(QStringLiteral("pickerAddForm"));
    dialog->setFixedCardWidth(420);
    // From now on activateRow() ignores the rows, so a second form cannot open over this one.
    m_addDialog = dialog;
    const QString samplePhone = QStringLiteral("0300 1234567");
    // Fields the chosen kind does not have stay null: a bank has no phone, CNIC or opening
    // balance, a supplier no CNIC. The text helper below turns null into an empty string.
    LabeledField* name = nullptr;
    LabeledField* phone = nullptr;
    LabeledField* cnic = nullptr;
    LabeledField* opening = nullptr;
    LabeledField* accountTitle = nullptr;
    LabeledField* accountNumber = nullptr;
    if (kind == PickerTab::banks) {
        name = addField(dialog, translate(QStringLiteral("Bank Name *")), translate(QStringLiteral("e.g. HBL, Meezan Bank, JazzCash, Easypaisa")),
                        "addName");
        accountTitle = addField(dialog, translate(QStringLiteral("Account Title")), translate(QStringLiteral("Account holder name")), "addTitle");
        accountNumber = addField(dialog, translate(QStringLiteral("Account / Phone Number")), samplePhone + translate(QStringLiteral(" or IBAN")),
                                 "addNumber");
    } else {
        const QString label = translate(kind == PickerTab::customers ? QStringLiteral("Customer Name *") : QStringLiteral("Supplier Name *"));
        name = addField(dialog, label, translate(QStringLiteral("Enter name")), "addName");
        phone = addField(dialog, translate(QStringLiteral("Phone Number")), samplePhone, "addPhone");
        if (kind == PickerTab::customers)
            cnic = addField(dialog, translate(QStringLiteral("CNIC (Optional)")), QStringLiteral("35202-1234567-1"), "addCnic");
        opening = addField(dialog, translate(QStringLiteral("Opening Balance (Optional)")), QStringLiteral("0"), "addOpening");
    }
    KitButton* cancel = dialog->addAction(translate(QStringLiteral("CANCEL")), ButtonKind::text);
    // "&&" shows one ampersand rather than marking a shortcut letter.
    KitButton* save = dialog->addAction(translate(QStringLiteral("SAVE && SELECT")), ButtonKind::filled);
    cancel->setObjectName(QStringLiteral("addCancel"));
    save->setObjectName(QStringLiteral("addSave"));
    const auto text = [](LabeledField* f) { return f ? f->text() : QString(); };
    // Shared by the save button and by Enter on the last field. The busy test stops a second save
    // while the first is still running.
    const auto submit = [=, this] {
        if (!dialog || save->isBusy())
            return;
        QuickAddInput input{kind, text(name), text(phone), text(cnic), text(opening), text(accountTitle), text(accountNumber)};
        // A missing name is reported on the form, which stays open with what was typed.
        if (const auto missing = PartyQuickAdd::missingName(input)) {
            SnackBar::show(dialog, *missing, SnackKind::error);
            return;
        }
        startDetached(saveAddForm(dialog, input));
    };
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(save, &QPushButton::clicked, dialog, submit);
    // Enter walks the fields; on the last one it saves.
    const QList<LabeledField*> fields = dialog->findChildren<LabeledField*>();
    // For a customer the walk is name, phone, CNIC, opening balance and then save; a bank has
    // three fields. The last field has no next, which is what makes it submit.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        LabeledField* next = i + 1 < fields.size() ? fields[i + 1] : nullptr;
        connect(fields[i], &LabeledField::submitted, dialog, [next, submit] {
            if (next && next->lineEdit())
                next->lineEdit()->setFocus(Qt::TabFocusReason);
            else
                submit();
        });
    }
    // Runs from the event loop, after the form has been opened below; focus set now would come
    // before it is shown. Using the field as context drops the call if the form is gone.
    QTimer::singleShot(0, name, [name] {
        if (name->lineEdit())
            name->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
    co_await openAndAwaitAccepted(dialog);
    // Reached after a cancel as well as after a save, and the sheet itself may have been destroyed
    // in the meantime.
    if (self && self->m_search)
        self->m_search->setFocus();
}

// Saves the new party and, on success, chooses it as if its row had been clicked. The input comes
// by value, because the submit handler that built it returns while the save is still running.
QCoro::Task<> PartySelectorSheet::saveAddForm(QPointer<AppDialog> dialog, QuickAddInput input)
{
    QPointer<PartySelectorSheet> self(this);
    // Both buttons are found by the object names openAddForm() gives them and are used unchecked,
    // so the names must match.
    auto* save = dialog->findChild<KitButton*>(QStringLiteral("addSave"));
    auto* cancel = dialog->findChild<KitButton*>(QStringLiteral("addCancel"));
    // Until the save ends the form shows as busy and can be neither cancelled nor dismissed, so it
    // cannot disappear halfway through.
    save->setBusy(true);
    cancel->setEnabled(false);
    dialog->setDismissible(false);
    const QuickAddOutcome outcome = co_await PartyQuickAdd::save(AppContext::current().scope(), input);
    // If the sheet closed during the save, the outcome is dropped and the callback is not called.
    if (!self || !self->isVisible())
        co_return;
    // The form closes on failure too; the error message then appears on the picker.
    if (dialog)
        dialog->accept();
    if (outcome.added) {
        // Read before choose(), which accepts the sheet: the success message has to appear on a
        // widget that stays.
        QWidget* host = self->parentWidget();
        self->choose(outcome.name, outcome.type, outcome.id);
        SnackBar::show(host, outcome.message, SnackKind::success);
    } else {
        SnackBar::show(self, outcome.message, SnackKind::error);
    }
}

// Opens the picker over the context's window and completes when it closes, whether or not a party
// was chosen; the callback is what tells the two apart.
QCoro::Task<> PartySelectorSheet::show(QWidget* context, OnSelected onSelected, QColor accentColor)
{
    QWidget* host = context ? context->window() : nullptr;
    // The window may destroy the sheet during the wait, so the pointer is tested before the sheet
    // is deleted below.
    QPointer<PartySelectorSheet> sheet = new PartySelectorSheet(AppContext::current().scope(), accentColor, host);
    sheet->setOnSelected(std::move(onSelected));
    auto closed = qCoro(sheet.data(), &QDialog::finished);
    sheet->open();
    co_await closed;
    if (sheet)
        sheet->deleteLater();
}

// Turns the callback of show() into a return value; dismissing the picker gives an empty optional.
QCoro::Task<std::optional<LinkedPartyInfo>> PartySelectorSheet::pick(QWidget* context, QColor accentColor)
{
    // Shared between this coroutine and the callback kept by the sheet, so the result stays valid
    // whichever of the two goes first.
    auto picked = std::make_shared<std::optional<LinkedPartyInfo>>();
    // An empty id becomes no id, so callers have one case to test and not two.
    OnSelected onSelected = [picked](const QString& name, const QString& type, const QString& id) {
        *picked = LinkedPartyInfo{type, id.isEmpty() ? std::nullopt : std::optional<QString>(id), name};
    };
    co_await show(context, onSelected, accentColor);
    co_return *picked;
}

} // namespace tv

#include "moc_party_selector_sheet.cpp"
