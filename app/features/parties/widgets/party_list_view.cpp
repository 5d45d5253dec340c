/*
 * Shows a filtered party list as painted cards and reports the route of the one chosen by click or
 * Enter. The model copies the notifier's rows and resets; that reset, a locale change or a theme
 * change runs refresh(), which picks between the list, the loading text and the empty state. The
 * delegate holds no data: for each row it fetches the item from the model and works out colours,
 * texts and geometry while painting, so a repaint is enough to show a new language or theme.
 */
#include "party_list_view.h"

#include "core/ledger/linked_party_info.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "features/parties/models/party_hub_tabs.h"
#include "features/parties/state/party_list_notifiers.h"
#include "l10n/currency_notifier.h"
#include "l10n/locale_notifier.h"
#include "l10n/translate.h"
#include "party_list_model.h"
#include "core/utils/name_initial.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tv {

namespace {

// Includes the 4 px that paint() leaves above and below each card, so a card is 60 px high and
// neighbours stand 8 px apart.
constexpr int kRowHeight = 68;
const QColor kGet(0x16, 0xA3, 0x4A);
const QColor kGive(0xDC, 0x26, 0x26);

QColor balanceColour(const UnifiedPartyItem& item)
{
    switch (party_hub::balanceMeaning(item).tone) {
    case PartyBalanceMeaning::Tone::get: return kGet;
    case PartyBalanceMeaning::Tone::give: return kGive;
    case PartyBalanceMeaning::Tone::settled: break;
    }
    // A settled balance takes its colour from the current theme, unlike the two fixed colours
    // above, so it is looked up at each call.
    return KitTheme::colors().bodyMedium;
}

quint32 kindColour(PartyItemType type)
{
    switch (type) {
    case PartyItemType::customer: return LinkedPartyInfo{LinkedPartyInfo::kCustomer}.color();
    case PartyItemType::supplier: return LinkedPartyInfo{LinkedPartyInfo::kSupplier}.color();
    case PartyItemType::bank: return LinkedPartyInfo{LinkedPartyInfo::kBank}.color();
    }
    // Reached only by a value outside the three cases. The leading FF is the alpha byte, which
    // QColor::fromRgba() in paint() reads; without it the avatar letter would be invisible.
    return 0xFF607D8B;
}

// Draws one party as a card row; mirrors itself for right-to-left languages.
class PartyRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // As wide as the view, never wider: the row follows the view's width.
        Q_UNUSED(option);
        return {1, kRowHeight};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto item = index.data(PartyListModel::ItemRole).value<UnifiedPartyItem>();
        const ThemeColors& c = KitTheme::colors();
        const bool rtl = option.direction == Qt::RightToLeft;
        // The painter is shared with the other rows, so the pen, brush, font and render hint set
        // below must be undone by the restore() at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(12, 4, -12, -4);
        QPainterPath path;
        path.addRoundedRect(card, 12, 12);
        p->fillPath(path, (option.state & QStyle::State_MouseOver) ? c.fieldFill : c.card);
        p->setPen(QPen(c.fieldBorder, 1));
        p->drawPath(path);

        const QColor kind = QColor::fromRgba(kindColour(item.type));
        const double avatar = 40;
        const QRectF circle(rtl ? card.right() - 12 - avatar : card.left() + 12, card.center().y() - avatar / 2, avatar, avatar);
        p->setPen(Qt::NoPen);
        QColor wash = kind;
        wash.setAlphaF(0.15);
        p->setBrush(wash);
        p->drawEllipse(circle);
        QFont letterFont = option.font;
        letterFont.setBold(true);
        letterFont = scaledFont(letterFont, 1.2);
        p->setFont(letterFont);
        p->setPen(kind);
        const QString initials = party_hub::avatarText(item).trimmed();
        // Only a bank with a non-empty code shows its text whole, in capitals; any other party
        // gets a single initial, or "?" when there is none.
        const bool code = item.type == PartyItemType::bank && item.bankCode && !item.bankCode->isEmpty();
        // The factor applies to the font already enlarged by 1.2, so that a code fits the 40 px
        // circle: three characters take 0.6, two take 0.8.
        if (code)
            letterFont = scaledFont(letterFont, (initials.size() > 2 ? 0.6 : 0.8));
        p->setFont(letterFont);
        const QString letter = code ? initials.toUpper() : nameInitial(initials);
        p->drawText(circle, Qt::AlignCenter, letter.isEmpty() ? QStringLiteral("?") : letter);

        // Text starts after a 12 px margin, the avatar and a 12 px gap, 64 px in all; the amount
        // takes 34% of the card. In a 360 px row the card runs from 12 to 348 (336 wide), the
        // amount column is 114.24, and the name gets 336 - 114.24 - 64 = 157.76. Right-to-left
        // swaps the sides but keeps these widths, so the two rectangles never overlap.
        const double textStart = 12 + avatar + 12;
        const double amountWidth = card.width() * 0.34;
        const QRectF text = rtl ? QRectF(card.left() + amountWidth, card.top(), card.width() - amountWidth - textStart, card.height())
                                : QRectF(card.left() + textStart, card.top(), card.width() - amountWidth - textStart, card.height());
        const QRectF amount = rtl ? QRectF(card.left() + 12, card.top(), amountWidth - 12, card.height())
                                  : QRectF(card.right() - amountWidth, card.top(), amountWidth - 12, card.height());
        const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;

        QFont nameFont = option.font;
        nameFont.setWeight(QFont::DemiBold);
        p->setFont(nameFont);
        p->setPen(c.bodyLarge);
        const QRectF nameLine(text.left(), text.top() + 10, text.width(), text.height() / 2 - 8);
        p->drawText(nameLine, lead, QFontMetrics(nameFont).elidedText(item.name, Qt::ElideRight, int(nameLine.width())));
        QFont small = option.font;
        small = scaledFont(small, 0.85);
        p->setFont(small);
        p->setPen(c.bodyMedium);
        // Numbers read left to right inside Urdu text too.
        const QString phone = QChar(0x2066) + item.phone + QChar(0x2069);
        const QString second = item.type == PartyItemType::bank ? phone : translate(item.typeText()) + QStringLiteral(" \u2022 ") + phone;
        p->drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2 - 10), lead, second);

        QFont amountFont = option.font;
        amountFont.setBold(true);
        p->setFont(amountFont);
        p->setPen(balanceColour(item));
        p->drawText(QRectF(amount.left(), amount.top() + 10, amount.width(), amount.height() / 2 - 8), trail, PartyListView::amountText(item));
        p->setFont(small);
        p->drawText(QRectF(amount.left(), amount.center().y(), amount.width(), amount.height() / 2 - 10), trail,
                    PartyListView::balanceMeaning(item));
        p->restore();
    }
};

} // namespace

QString PartyListView::balanceMeaning(const UnifiedPartyItem& item)
{
    // Empty until the balance is read, so an unread balance is not presented as settled;
    // amountText() shows the loading text meanwhile.
    return item.balanceRead ? translate(party_hub::balanceMeaning(item).label) : QString();
}

QString PartyListView::amountText(const UnifiedPartyItem& item)
{
    return item.balanceRead ? party_hub::amountText(item, currencyProvider().state().symbol()) : translate(QStringLiteral("Loading…"));
}

// Swaps the built-in label for the given widget at the same place in the layout, which also makes
// this view its parent. It uses up m_empty, so it can be called once per view. m_empty must be
// null before refresh() runs, because refresh() prefers it over m_emptyState.
void PartyListView::setEmptyState(QWidget* empty)
{
    layout()->replaceWidget(m_empty, empty);
    m_empty->deleteLater();
    m_empty = nullptr;
    m_emptyState = empty;
    refresh();
}

PartyListView::PartyListView(FilteredPartiesNotifier& parties, QWidget* parent) : QWidget(parent), m_parties(&parties)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    m_model = new PartyListModel(parties, this);
    m_list = new QListView(this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PartyRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Lets the list measure one row and reuse the result, which holds only while sizeHint() gives
    // every row the same height.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    // Nothing is highlighted, but a click or the arrow keys still move the current index, which
    // the Enter handling in eventFilter() relies on.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_empty = new QLabel(this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_loading = new QLabel(this);
    m_loading->setObjectName(QStringLiteral("partyListLoading"));
    m_loading->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_list);
    layout->addWidget(m_empty);
    layout->addWidget(m_loading);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { emit partyChosen(m_model->item(index.row()).route()); });
    m_list->installEventFilter(this);
    // Listens to the model rather than to the notifier, so that the rows are already replaced when
    // refresh() counts them.
    connect(m_model, &QAbstractItemModel::modelReset, this, &PartyListView::refresh);
    connect(&localeProvider(), &Notifier::changed, this, &PartyListView::refresh);
    KitTheme::follow(this, [this] { refresh(); });
    refresh();
}

bool PartyListView::eventFilter(QObject* watched, QEvent* event)
{
    // Enter opens the current row, as a click does.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = m_list->currentIndex();
        // Key_Enter is the keypad's key. After a model reset there is no current row, so the key
        // passes on to the list until one is chosen again.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && current.isValid()) {
            emit partyChosen(m_model->item(current.row()).route());
            // Consumes the key, so the list does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PartyListView::refresh()
{
    // The child widgets inherit this direction, and the delegate receives it as option.direction,
    // by which it mirrors the card.
    setLayoutDirection(localeProvider().state().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    const ThemeColors& c = KitTheme::colors();
    m_list->setStyleSheet(QStringLiteral("QListView { background: %1; }").arg(c.background.name()));
    const bool loading = m_parties->awaitsBalances();
    // No rows while balances are awaited does not count as empty: only the loading text shows
    // then. With rows and balances pending, the list and the loading text show together; with no
    // rows and nothing pending, only the empty state does.
    const bool empty = m_model->rowCount() == 0 && !loading;
    if (m_empty) {
        m_empty->setText(translate(QStringLiteral("No parties found")));
        m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
    }
    m_loading->setText(translate(QStringLiteral("Loading…")));
    m_loading->setStyleSheet(QStringLiteral("color: %1;").arg(c.bodyMedium.name()));
    m_loading->setVisible(loading);
    // The built-in label until setEmptyState() replaces it, then the caller's widget; the check
    // covers that widget having been destroyed elsewhere, since m_emptyState is a QPointer.
    if (QWidget* shown = m_empty ? m_empty : m_emptyState.data())
        shown->setVisible(empty);
    m_list->setVisible(m_model->rowCount() > 0);
    // Row texts are translated and coloured during painting, so after a language or theme change
    // the model has nothing to announce and the rows must be repainted from here.
    m_list->viewport()->update();
}

} // namespace tv

#include "moc_party_list_view.cpp"
