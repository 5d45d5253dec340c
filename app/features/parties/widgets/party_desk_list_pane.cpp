/*
 * Builds the list pane, paints its party rows, and swaps its body between loading, error, empty
 * and list pages. Data comes in through setTotals, setParties and setFilter; what the user does
 * goes out as signals, and the handlers here do not filter or select by themselves. Rows go into
 * the model, and the delegate paints them from its roles. The delegate also reads the pane's
 * currency symbol through a pointer, so the symbol has to be set before a repaint. Colours are
 * taken from the theme again whenever it changes.
 */
#include "party_desk_list_pane.h"
#include "l10n/translate.h"
#include "core/widgets/scaled_font.h"
#include "features/shell/widgets/device_right_gate.h"

#include "core/widgets/buttons.h"
#include "core/widgets/desk_row_painting.h"
#include "core/widgets/fitted_text.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/spinner.h"
#include "party_desk_kit.h"
#include "party_desk_list_model.h"
#include "core/utils/name_initial.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// The paint code splits this height into two text lines: with 64, the upper one spans 10 to 34
// from the row's top and the lower one 34 to 54.
constexpr int kDeskRowHeight = 64;

// One party: initial in a circle, name over phone, balance over its meaning; the selected row
// tinted with an accent bar on its leading edge.
class PartyBookRowDelegate : public QStyledItemDelegate {
public:
    // The symbol comes as a pointer to the pane's own member and is read at each paint, so a
    // changed currency needs only a repaint. The pointed-to string must stay alive as long as rows
    // can be painted.
    PartyBookRowDelegate(PartyKind kind, QString* symbol, const QString& initial, QObject* parent)
        : QStyledItemDelegate(parent), m_kind(kind), m_symbol(symbol), m_initial(initial)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override { return {option.rect.width(), kDeskRowHeight}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The role hands over the whole party by value, so nothing painted below depends on the
        // model's storage.
        const auto party = index.data(PartyDeskListModel::PartyRole).value<PartyBookRow>();
        const bool selected = index.data(PartyDeskListModel::SelectedRole).toBool();
        const ThemeColors& c = KitTheme::colors();
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRectF r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        desk_row::paintGround(*p, option, selected);

        const double d = 40;
        QFont letter = option.font;
        letter.setBold(true);
        letter = scaledFont(letter, 1.15);
        const QString initial = nameInitial(party.name);
        // A name that yields no initial, such as an empty one, falls back to the letter given for
        // this kind of party.
        desk_row::paintInitial(*p, option, 16, d, letter, initial.isEmpty() ? m_initial : initial);

        const double amountWidth = 110;
        const double start = 16 + d + 12;
        // The text takes what the circle and the amount leave. In a row 342 wide, start is 68 and
        // the text is 342 - 68 - 110 - 12 = 152 wide: left to right it covers 68 to 220 and the
        // amount 220 to 330. Right to left the amount covers 12 to 122 and the text 122 to 274, so
        // the two never overlap. A change to one width or gap must be made in both directions.
        const QRectF text = rtl ? QRectF(r.left() + amountWidth + 12, r.top(), r.width() - start - amountWidth - 12, r.height())
                                : QRectF(r.left() + start, r.top(), r.width() - start - amountWidth - 12, r.height());
        const QRectF amount = rtl ? QRectF(r.left() + 12, r.top(), amountWidth, r.height())
                                  : QRectF(r.right() - 12 - amountWidth, r.top(), amountWidth, r.height());
        // Placed by hand for both directions, so the painter must not mirror them again.
        const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
        const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
        // These two carry only the vertical place and height of the lines; the horizontal part
        // comes from text or amount when drawing, hence the zero widths.
        const QRectF top(0, r.top() + 10, 0, r.height() / 2 - 8);
        const QRectF bottom(0, r.center().y() + 2, 0, r.height() / 2 - 12);

        QFont nameFont = option.font;
        nameFont.setWeight(selected ? QFont::Bold : QFont::DemiBold);
        p->setFont(nameFont);
        p->setPen(c.bodyLarge);
        const QRectF nameLine(text.left(), top.top(), text.width(), top.height());
        // The name is measured in the font it is drawn with, bold when selected, so the same name
        // may be cut shorter in the selected row.
        p->drawText(nameLine, lead, QFontMetrics(nameFont).elidedText(party.name, Qt::ElideRight, int(nameLine.width())));
        QFont small = option.font;
        small = scaledFont(small, 0.85);
        p->setFont(small);
        p->setPen(c.bodyMedium);
        // The phone is wrapped in the Unicode left-to-right isolate (U+2066) and its closing mark
        // (U+2069), so a plus sign or spaces between digit groups keep their order inside
        // right-to-left text.
        const QString phone = party.phone.isEmpty() ? translate(QStringLiteral("No phone")) : QChar(0x2066) + party.phone + QChar(0x2069);
        p->drawText(QRectF(text.left(), bottom.top(), text.width(), bottom.height()), lead, phone);

        const DeskTone tone = party_desk::tone(m_kind, party.balance);
        const QColor colour = desk_kit::toneColour(tone);
        QFont amountFont = option.font;
        amountFont.setBold(true);
        p->setFont(amountFont);
        p->setPen(colour);
        p->drawText(QRectF(amount.left(), top.top(), amount.width(), top.height()), trail,
                    party.balanceRead ? party_book::amountText(*m_symbol, party.balance) : translate(QStringLiteral("Loading…")));
        p->setFont(small);
        // Until the balance has been read, the upper line says it is loading and the lower one
        // stays blank, since a label would give a meaning to a figure not yet known.
        if (party.balanceRead)
            p->drawText(QRectF(amount.left(), bottom.top(), amount.width(), bottom.height()), trail, translate(party_desk::rowLabel(tone)));
        p->restore();
    }

private:
    PartyKind m_kind;
    QString* m_symbol;
    QString m_initial;
};

// The range for the digits of the totals: they start at 17 pixels and are not asked to go below
// 11.
constexpr int kTotalPixels = 17;
constexpr int kLeastTotalPixels = 11;

// Returns the box and hands its amount label back through the reference, so the caller can fill
// and fit it later. The colour is also kept as a property on the box, because restyle has to mix
// the background and border from it again for each theme.
QWidget* totalBox(const QString& label, const QColor& colour, QLabel*& amount, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("deskTotalBox"));
    box->setProperty("tvDeskTone", colour);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    auto* title = new QLabel(label, box);
    title->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: 12px; background: transparent;").arg(colour.name()));
    amount = new QLabel(box);
    // The sheet sets no font size here on purpose of the fitting: a size in a style sheet would
    // win over setFont, and fitTotals could then no longer shrink the digits.
    amount->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    QFont digits = amount->font();
    digits.setPixelSize(kTotalPixels);
    digits.setWeight(QFont::ExtraBold);
    amount->setFont(digits);
    // Its width is the box's to give; the digits shrink to fit it.
    amount->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(title);
    column->addWidget(amount);
    return box;
}

} // namespace

// Builds the pane from top to bottom, then applies the look and marks the first chip. The look
// touches the list, the clear button and the add button, so it can run only after those exist.
PartyDeskListPane::PartyDeskListPane(PartyKind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    const PartyDeskTexts texts = PartyDeskTexts::of(kind);
    setObjectName(QStringLiteral("deskListPane"));
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set; without it the card colour and the border would be missing.
    setAttribute(Qt::WA_StyledBackground);
    // kWidth where the window has room; narrower beside an open ledger in the smallest frame.
    setMaximumWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* totals = new QHBoxLayout;
    totals->setSpacing(10);
    m_totalBoxes << totalBox(translate(QStringLiteral("You Will Give")), desk_kit::kGive, m_giveAmount, this)
                 << totalBox(translate(QStringLiteral("You Will Get")), desk_kit::kGet, m_getAmount, this);
    m_giveAmount->setObjectName(QStringLiteral("deskGiveTotal"));
    m_getAmount->setObjectName(QStringLiteral("deskGetTotal"));
    for (QWidget* box : m_totalBoxes)
        totals->addWidget(box, 1);
    column->addLayout(totals);

    auto* searchRow = new QFrame(this);
    searchRow->setObjectName(QStringLiteral("deskSearchBox"));
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(10, 2, 4, 2);
    auto* lens = new QLabel(searchRow);
    lens->setFixedSize(18, 18);
    lens->setObjectName(QStringLiteral("deskSearchIcon"));
    m_search = new QLineEdit(searchRow);
    m_search->setObjectName(QStringLiteral("deskPartySearch"));
    m_search->setPlaceholderText(translate(texts.listSearchHint));
    m_search->setFrame(false);
    m_clear = new QToolButton(searchRow);
    m_clear->setObjectName(QStringLiteral("deskPartySearchClear"));
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(translate(QStringLiteral("Clear")));
    m_clear->setVisible(false);
    searchLayout->addWidget(lens);
    searchLayout->addWidget(m_search, 1);
    searchLayout->addWidget(m_clear);
    column->addWidget(searchRow);
    // Listeners get the trimmed text, so "  ali " arrives as "ali", and typing only spaces counts
    // as no search and keeps the clear button hidden. Adding a trailing space emits the same text
    // again.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.trimmed().isEmpty());
        emit searchChanged(text.trimmed());
    });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        // Clearing the field fires textChanged, which hides the button and emits the empty search,
        // so neither is repeated here.
        m_search->clear();
        m_search->setFocus();
    });

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    // Customers list what they owe first, suppliers what the shop owes them.
    const QList<QPair<QString, PartyBookFilter>> order = kind == PartyKind::customer
        ? QList<QPair<QString, PartyBookFilter>>{{translate(QStringLiteral("All")), PartyBookFilter::all},
                                            {translate(QStringLiteral("Receivable")), PartyBookFilter::receivable},
                                            {translate(QStringLiteral("Payable")), PartyBookFilter::payable}}
        : QList<QPair<QString, PartyBookFilter>>{{translate(QStringLiteral("All")), PartyBookFilter::all},
                                            {translate(QStringLiteral("Payable")), PartyBookFilter::payable},
                                            {translate(QStringLiteral("Receivable")), PartyBookFilter::receivable}};
    for (const auto& [label, filter] : order) {
        KitButton* chip = chipButton(label, this);
        chip->setObjectName(QStringLiteral("deskChip_") + label.toLower());
        // The order of the chips differs between customers and suppliers, so each chip carries its
        // filter, and setFilter finds it by that value instead of by position.
        chip->setProperty("tvPartyBookFilter", int(filter));
        const PartyBookFilter f = filter;
        // A click only reports the wish. The handler leaves the marking to setFilter, which the
        // owner calls with the filter it has settled on.
        connect(chip, &QPushButton::clicked, this, [this, f] { emit filterChosen(f); });
        chips->addWidget(chip, 1);
        m_chips << chip;
    }
    column->addLayout(chips);

    m_body = new QStackedWidget(this);
    m_loading = new QWidget(m_body);
    auto* loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addStretch();
    loadingLayout->addWidget(new Spinner(28, m_loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch();
    m_error = new QLabel(m_body);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setObjectName(QStringLiteral("deskListError"));
    m_empty = new QWidget(m_body);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch();
    auto* emptyIcon = new QLabel(m_empty);
    emptyIcon->setObjectName(QStringLiteral("deskEmptyIcon"));
    emptyIcon->setAlignment(Qt::AlignCenter);
    auto* emptyText = new QLabel(translate(texts.noParties), m_empty);
    emptyText->setObjectName(QStringLiteral("deskNoParties"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyIcon);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch();
    m_list = new QListView(m_body);
    m_list->setObjectName(QStringLiteral("deskPartyList"));
    m_model = new PartyDeskListModel(this);
    m_list->setModel(m_model);
    // The delegate gets the address of m_symbol, not its text, so setParties can change the
    // currency without making a new delegate.
    m_list->setItemDelegate(new PartyBookRowDelegate(kind, &m_symbol, texts.initial, m_list));
    // Holds because the delegate gives every row the same height; rows of varying height would
    // need this turned off.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view's own selection is off because the highlight comes from SelectedRole, that is, from
    // the id passed to setParties. A click therefore shows no highlight until the owner hands the
    // new id back.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_body->addWidget(m_loading);
    m_body->addWidget(m_error);
    m_body->addWidget(m_empty);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);
    const auto choose = [this](const QModelIndex& index) {
        if (index.isValid())
            emit partyChosen(m_model->party(index.row()).id);
    };
    connect(m_list, &QListView::clicked, this, choose);
    // Clicks cover the mouse, while activated brings in the Enter key on the current row; both end
    // in the same signal carrying the party's id.
    connect(m_list, &QListView::activated, this, choose);

    m_add = desk_kit::mainButton(translate(texts.addParty), KitTheme::colors().primary, desk_kit::Mark::arrowUp, this);
    m_add->setObjectName(QStringLiteral("deskAddParty"));
    m_add->setIcon(makeIcon(kind == PartyKind::customer ? IconKind::personAdd : IconKind::store, Qt::white, 18));
    connect(m_add, &QPushButton::clicked, this, &PartyDeskListPane::addRequested);
    gateOnDeviceRight(m_add, DeviceRight::add);
    column->addWidget(m_add);

    // The first look is the whole look: the icons are drawn now, not only once the theme changes.
    const auto applyLook = [this, emptyIcon, lens] {
        restyle();
        const ThemeColors& c = KitTheme::colors();
        emptyIcon->setPixmap(makeIcon(m_kind == PartyKind::customer ? IconKind::people : IconKind::store, c.bodyMedium, 48).pixmap(48, 48));
        lens->setPixmap(makeIcon(IconKind::search, c.bodyMedium, 18).pixmap(18, 18));
        m_clear->setIcon(makeIcon(IconKind::close, c.bodyMedium, 16));
        m_add->setProperty("tvDeskColour", c.primary);
        desk_kit::restyle(m_add);
    };
    applyLook();
    KitTheme::follow(this, applyLook);
    // Marks the chip for the unfiltered list without emitting filterChosen, so the owner is not
    // told of a choice the user did not make.
    setFilter(PartyBookFilter::all);
}

void PartyDeskListPane::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#deskListPane { background: %1; border-right: 1px solid %2; }"
                                 "#deskSearchBox { background: %3; border: 1px solid %2; border-radius: 10px; }"
                                 "#deskSearchBox QLineEdit { background: transparent; border: none; color: %4; font-size: 14px; padding: 6px 0; }"
                                 "#deskListError, #deskNoParties { color: %5; }"
                                 "QListView#deskPartyList { background: %1; border: none; }")
                      .arg(c.card.name(), c.fieldBorder.name(), c.fieldFill.name(), c.bodyLarge.name(), c.bodyMedium.name()));
    // The tint is the box's own tone at low opacity, 0.18 on a dark theme and 0.08 on a light one,
    // with the border at 0.30 on both.
    for (QWidget* box : m_totalBoxes) {
        const QColor tone = box->property("tvDeskTone").value<QColor>();
        box->setStyleSheet(QStringLiteral("#deskTotalBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(KitTheme::rgba(tone, c.dark ? 0.18 : 0.08), KitTheme::rgba(tone, 0.30)));
    }
    // The rows take their colours from the theme while painting, not from the sheet above, so they
    // need a repaint of their own.
    m_list->viewport()->update();
}

// Without totals both labels say they are loading. The full text is also kept in the tooltip and a
// property, and the fitting comes last because it measures the new text.
void PartyDeskListPane::setTotals(const std::optional<NetLedgerBalance>& totals, const QString& symbol)
{
    const auto put = [](QLabel* label, const QString& text) {
        label->setToolTip(text);
        label->setText(text);
        label->setProperty("tvFullText", text);
    };
    put(m_giveAmount, totals ? party_book::amountText(symbol, totals->toGive) : translate(QStringLiteral("Loading…")));
    put(m_getAmount, totals ? party_book::amountText(symbol, totals->toGet) : translate(QStringLiteral("Loading…")));
    fitTotals();
}

void PartyDeskListPane::fitTotals()
{
    for (QLabel* label : {m_giveAmount, m_getAmount}) {
        // The fit starts from the largest size each time, not from the present one, so digits that
        // shrank for a long amount or a narrow pane can grow back.
        const int pixels = fittingPixelSize(label->font(), label->text(), label->contentsRect().width(), kTotalPixels, kLeastTotalPixels);
        // Setting a font makes Qt lay the label out again, so an unchanged size is left alone;
        // this also runs on every resize.
        if (label->font().pixelSize() != pixels) {
            QFont f = label->font();
            f.setPixelSize(pixels);
            label->setFont(f);
        }
    }
}

void PartyDeskListPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTotals();
}

// Asks for the full 370 pixels, which is the maximum width as well, so a layout may make the pane
// narrower but not wider.
QSize PartyDeskListPane::sizeHint() const
{
    return {kWidth, QWidget::sizeHint().height()};
}

// Whether a list is held decides before the status does: an error or a reload that still has a
// list keeps showing the parties. With no list, the error page or the spinner shows and the model
// keeps its former rows behind it.
void PartyDeskListPane::setParties(const ListState<PartyBookRow>& state, QList<PartyBookRow> shown, const QString& selectedId,
                                   const QString& symbol)
{
    m_symbol = symbol;
    if (!state.list) {
        if (state.status == ListState<PartyBookRow>::Status::error) {
            m_error->setText(translate(QStringLiteral("Error: ")) + state.error.value_or(QString()));
            m_body->setCurrentWidget(m_error);
        } else {
            m_body->setCurrentWidget(m_loading);
        }
        return;
    }
    // Read before the move below, after which the contents of shown can no longer be relied on.
    const bool empty = shown.isEmpty();
    m_model->setParties(std::move(shown), selectedId);
    m_body->setCurrentWidget(empty ? m_empty : static_cast<QWidget*>(m_list));
    // The model emits nothing when the rows and the selection are unchanged, so a new currency
    // symbol alone would not show without this repaint.
    m_list->viewport()->update();
}

// Only marks the chip that carries this filter; it emits nothing, so the owner can call it in
// answer to filterChosen without a loop.
void PartyDeskListPane::setFilter(PartyBookFilter filter)
{
    for (int i = 0; i < m_chips.size(); ++i)
        if (m_chips[i]->property("tvPartyBookFilter").toInt() == int(filter))
            markChosenChip(m_chips, i);
}

QWidget* PartyDeskListPane::shownBody() const
{
    return m_body->currentWidget();
}

} // namespace tv

#include "moc_party_desk_list_pane.cpp"
