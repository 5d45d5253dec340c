/*
 * Lists a stock page's products as desktop rows and paints them. The model copies no product for
 * its rows: it keeps a bare pointer to the page, the row count last announced, the currency symbol
 * and the selected id, and reads the product from the page on each data call. The delegate never
 * touches the page; it takes texts and flags through the model's roles and places them by hand for
 * either reading direction. Selection is matched by product id, so it follows the product when
 * rows shift.
 */
#include "stock_desk_list_model.h"

#include "core/utils/name_initial.h"
#include "core/widgets/desk_row_painting.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/row_text_painter.h"
#include "core/widgets/scaled_font.h"
#include "features/products/services/stock_desk_lines.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "l10n/translate.h"

#include <QtGui/QPainter>

namespace tv {

namespace {
const QColor kHealthy(0x16, 0xA3, 0x4A);
const QColor kLow(0xDC, 0x26, 0x26);
} // namespace

void StockDeskListModel::setPage(const StockBookPageNotifier* page, QString currencySymbol, QString selectedId)
{
    const int count = page ? page->total() : 0;
    m_symbol = std::move(currencySymbol);
    // Any change of row count takes the reset below; only the same page with the same count is
    // repainted in place.
    if (page == m_page && count == m_count) {
        m_selected = std::move(selectedId);
        // No roles are named, so the signal covers them all: prices, stock and selection may each
        // have changed.
        if (count > 0)
            emit dataChanged(index(0), index(count - 1));
        return;
    }
    beginResetModel();
    m_page = page;
    m_count = count;
    m_selected = std::move(selectedId);
    endResetModel();
}

void StockDeskListModel::setSelectedId(const QString& id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    // The model keeps no row number for the old or the new id, so every row is named. Limiting the
    // signal to SelectedRole says that the texts are unchanged.
    if (m_count > 0)
        emit dataChanged(index(0), index(m_count - 1), {SelectedRole});
}

const ProductModel* StockDeskListModel::productAt(int row) const
{
    return m_page ? m_page->at(row) : nullptr;
}

QList<ProductModel> StockDeskListModel::products() const
{
    return m_page ? m_page->held() : QList<ProductModel>{};
}

int StockDeskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant StockDeskListModel::data(const QModelIndex& index, int role) const
{
    // A row not read yet answers every role with an empty variant, which the delegate turns into
    // empty texts and false flags.
    const ProductModel* listed = index.isValid() ? productAt(index.row()) : nullptr;
    if (!listed)
        return {};
    const ProductModel& p = *listed;
    const bool low = stock_desk::isLow(p);
    switch (role) {
    case NameRole:
    case Qt::AccessibleTextRole:
        return p.name;
    case PriceRole:
        return translate(QStringLiteral("Sell:")) + u' ' + stock_desk::amount(m_symbol, p.sellingPrice);
    case StockRole:
        return stock_desk::itemsText(p.stockOnHand());
    case StateRole:
        return translate(low ? QStringLiteral("Low Stock") : QStringLiteral("In Stock"));
    // Built from the other roles, so this text cannot drift from what is painted. None of those
    // roles asks for the display text, so the calls end there.
    case Qt::DisplayRole:
        return data(index, NameRole).toString() + u'\n' + data(index, PriceRole).toString() + u'\n' + data(index, StockRole).toString()
               + u'\n' + data(index, StateRole).toString();
    case LowRole:
        return low;
    case SelectedRole:
        return p.id == m_selected;
    case IdRole:
    case Qt::UserRole:
        return p.id;
    default:
        return {};
    }
}

// The height needs nothing from the product, so a row keeps its size when its stretch is read and
// the scroll position holds.
QSize StockDeskRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), kRowHeight};
}

void StockDeskRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeColors& c = KitTheme::colors();
    const bool selected = index.data(StockDeskListModel::SelectedRole).toBool();
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF r = option.rect;
    // The view hands the same painter to row after row; the restore at the end keeps this row's
    // fonts, pens and hints out of the next.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    desk_row::paintGround(*p, option, selected);

    const QString name = index.data(StockDeskListModel::NameRole).toString();
    const double d = 40;
    const QString initial = nameInitial(name);
    // A name that yields no initial gets a "P" in the circle.
    desk_row::paintInitial(*p, option, 14, d, scaledFont(option.font, 1.1), initial.isEmpty() ? QStringLiteral("P") : initial);

    const double stockWidth = 96;
    const double start = 14 + d + 10;
    // In a row 400 wide the text starts at 64 and is 220 wide, ending at 284, and the stock box
    // runs from 292 to 388, a gap of 8. From right to left the same boxes are mirrored: stock from
    // 12 to 108, text from 116 to 336.
    const double textWidth = r.width() - start - stockWidth - 20;
    const QRectF text = rtl ? QRectF(r.left() + stockWidth + 20, r.top(), textWidth, r.height())
                            : QRectF(r.left() + start, r.top(), textWidth, r.height());
    const QRectF stock = rtl ? QRectF(r.left() + 12, r.top(), stockWidth, r.height())
                             : QRectF(r.right() - 12 - stockWidth, r.top(), stockWidth, r.height());
    // Placed by hand for both directions, so the painter must not mirror them again.
    const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
    const double upperTop = r.top() + 10;
    // At the fixed height of 64 each line is 22 high: the upper one runs from 10 to 32 below the
    // row's top, the lower one from 34 to 56.
    const double lineHeight = r.height() / 2 - 10;
    const double lowerTop = r.center().y() + 2;

    QFont nameFont = option.font;
    nameFont.setWeight(selected ? QFont::Bold : QFont::Medium);
    p->setFont(nameFont);
    p->setPen(c.bodyLarge);
    row_text::paintWords(*p, QRectF(text.left(), upperTop, text.width(), lineHeight), lead, name, option.direction);
    const QFont small = scaledFont(option.font, 0.85);
    p->setFont(small);
    p->setPen(c.bodyMedium);
    row_text::paintWords(*p, QRectF(text.left(), lowerTop, text.width(), lineHeight), lead,
                         index.data(StockDeskListModel::PriceRole).toString(), option.direction);

    const QColor tone = index.data(StockDeskListModel::LowRole).toBool() ? kLow : kHealthy;
    QFont stockFont = option.font;
    stockFont.setBold(true);
    p->setFont(stockFont);
    p->setPen(tone);
    row_text::paintWords(*p, QRectF(stock.left(), upperTop, stock.width(), lineHeight), trail,
                         index.data(StockDeskListModel::StockRole).toString(), option.direction);
    // Only the font changes: the pen keeps the tone, so the state has the colour of the figure
    // above it.
    p->setFont(small);
    row_text::paintWords(*p, QRectF(stock.left(), lowerTop, stock.width(), lineHeight), trail,
                         index.data(StockDeskListModel::StateRole).toString(), option.direction);
    p->restore();
}

} // namespace tv

#include "moc_stock_desk_list_model.cpp"
