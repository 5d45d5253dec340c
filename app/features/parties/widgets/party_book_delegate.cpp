/*
 * Draws one party row straight from the model's row data, with no widgets per row. paint reads the
 * whole row through RowRole, splits the rectangle into avatar, text and amount areas, and mirrors
 * those areas by hand for right-to-left. faceOf turns picture bytes already in memory into a round
 * pixmap and keeps it in m_faces, so repeated paints skip the decoding. standingColour gives the
 * colour of the amount from what is owed. Nothing here starts a fetch, so a row without a cached
 * picture shows an initial instead.
 */
#include "party_book_delegate.h"
#include "l10n/translate.h"

#include "core/widgets/kit_theme.h"
#include "core/widgets/scaled_font.h"
#include "features/parties/widgets/party_book_model.h"
#include "l10n/currency_notifier.h"
#include "core/utils/name_initial.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

namespace {

// Three text lines of 20 fit with 10 to spare above and below; a taller line or a fourth one needs
// this raised.
constexpr int kBookRowHeight = 80;
// The same green and red as kTotalGet and kTotalGive on the page, so rows and totals agree; change
// them together.
const QColor kBookGet(0x16, 0xA3, 0x4A);
const QColor kBookGive(0xDC, 0x26, 0x26);

} // namespace

PartyBookDelegate::PartyBookDelegate(QString fallbackInitial, MediaKind kind, QObject* parent)
    : QStyledItemDelegate(parent), m_fallback(std::move(fallbackInitial)), m_kind(kind)
{
}

// Looks first in m_faces, then in the media cache by URL, then by the entity key of kind and id.
// The m_faces key leaves out side, so the cache holds good while callers ask for one size; paint
// passes 44.
QPixmap PartyBookDelegate::faceOf(const QString& id, const std::optional<QString>& photoUrl, int side) const
{
    const QString url = photoUrl.value_or(QString()).trimmed();
    // A blank or space-only URL counts as none, and the party's own entity key takes its place.
    const QString key = url.isEmpty() ? EntityMediaService::entityKey(m_kind, id) : url;
    if (auto it = m_faces.constFind(key); it != m_faces.cend())
        return *it;
    EntityMediaService& media = EntityMediaService::instance();
    std::optional<QByteArray> bytes = url.isEmpty() ? std::nullopt : media.getCachedBytes(url);
    if (!bytes)
        bytes = media.getCachedBytes(EntityMediaService::entityKey(m_kind, id));
    // A miss is not stored, so a later paint looks again and finds the picture once the media
    // cache has it.
    if (!bytes)
        return {};
    const QImage image = QImage::fromData(*bytes);
    if (image.isNull())
        return {};
    QPixmap face(side, side);
    // A new pixmap starts with undefined pixels; the corners outside the circle must be cleared to
    // stay see-through.
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    p.setClipPath(circle);
    p.drawImage(QRectF(0, 0, side, side), image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    p.end();
    // Bounds the memory of a long scroll: with 501 faces held, the next new one empties the hash
    // before it goes in. Dropped faces are rebuilt from their bytes when painted again.
    if (m_faces.size() > 500)
        m_faces.clear();
    m_faces.insert(key, face);
    return face;
}

QColor PartyBookDelegate::standingColour(Money owed)
{
    switch (party_book::standing(owed)) {
    case PartyStanding::willGet: return kBookGet;
    case PartyStanding::willGive: return kBookGive;
    // Settled falls through to the grey below, which also gives the function a return on all
    // paths.
    case PartyStanding::settled: break;
    }
    return QColor(0x9E, 0x9E, 0x9E);
}

QSize PartyBookDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // One height for every row, so a list of thousands lays out without measuring each.
    return {option.rect.width(), kBookRowHeight};
}

void PartyBookDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto row = index.data(PartyBookModel::RowRole).value<PartyBookRow>();
    const ThemeColors& c = KitTheme::colors();
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF box = QRectF(option.rect).adjusted(16, 0, -16, 0);
    // The view hands the same painter to row after row, so pen, brush, font and hints set here
    // must be undone by the restore at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        p->fillRect(option.rect, c.fieldFill);

    const QColor accent = c.primary;
    const double avatar = 44;
    const QRectF circle(rtl ? box.right() - avatar : box.left(), box.center().y() - avatar / 2, avatar, avatar);
    const QPixmap face = faceOf(row.id, row.photoUrl, int(avatar));
    // The pale disc goes under the picture too, so it shows through where a picture is
    // transparent.
    QColor wash = accent;
    wash.setAlphaF(0.14);
    p->setPen(Qt::NoPen);
    p->setBrush(wash);
    p->drawEllipse(circle);
    if (!face.isNull())
        p->drawPixmap(circle.topLeft(), face);
    QFont letter = option.font;
    letter.setBold(true);
    letter = scaledFont(letter, 1.2);
    p->setFont(letter);
    p->setPen(accent);
    const QString initial = nameInitial(row.name);
    // Without a usable name, the first letter of the fallback is drawn in upper case.
    if (face.isNull())
        p->drawText(circle, Qt::AlignCenter, initial.isEmpty() ? m_fallback.left(1).toUpper() : initial);

    // The amount takes 38 percent of the row up to 150: a box 360 wide gives 136.8, one 500 wide
    // gives 150. The text gets the rest after the avatar and its gap of 12, so 360 - 136.8 - 56 =
    // 167.2.
    const double amountWidth = std::min(150.0, box.width() * 0.38);
    const double textStart = avatar + 12;
    const QRectF text = rtl ? QRectF(box.left() + amountWidth, box.top(), box.width() - amountWidth - textStart, box.height())
                            : QRectF(box.left() + textStart, box.top(), box.width() - amountWidth - textStart, box.height());
    const QRectF amount = rtl ? QRectF(box.left(), box.top(), amountWidth, box.height())
                              : QRectF(box.right() - amountWidth, box.top(), amountWidth, box.height());
    // AlignAbsolute stops Qt from swapping left and right again in a right-to-left layout, which
    // would undo the choice made here.
    const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter;

    // The block is centred by its line count: in a row 80 high, two lines start at 20 and three at
    // 10. The CNIC line below tests the same field, so both tests must stay alike.
    const int lines = row.cnic.isEmpty() ? 2 : 3;
    const double lineHeight = 20;
    const double top = box.center().y() - lines * lineHeight / 2;
    QFont nameFont = option.font;
    nameFont.setWeight(QFont::DemiBold);
    p->setFont(nameFont);
    p->setPen(c.bodyLarge);
    const QRectF nameLine(text.left(), top, text.width(), lineHeight);
    p->drawText(nameLine, lead, QFontMetrics(nameFont).elidedText(row.name, Qt::ElideRight, int(nameLine.width())));
    QFont small = option.font;
    small = scaledFont(small, 0.88);
    p->setFont(small);
    p->setPen(c.bodyMedium);
    // Numbers read left to right inside Urdu text too.
    p->drawText(QRectF(text.left(), top + lineHeight, text.width(), lineHeight), lead, QChar(0x2066) + row.phone + QChar(0x2069));
    if (!row.cnic.isEmpty())
        p->drawText(QRectF(text.left(), top + 2 * lineHeight, text.width(), lineHeight), lead,
                    QChar(0x2066) + translate(QStringLiteral("CNIC: ")) + row.cnic + QChar(0x2069));

    // The owed value picks both the colour and the standing text, while the digits come from the
    // balance. Until the balance is read, the standing line is left out.
    const QColor colour = standingColour(row.owed);
    QFont amountFont = option.font;
    amountFont.setBold(true);
    p->setFont(amountFont);
    p->setPen(colour);
    const double amountTop = box.center().y() - lineHeight;
    p->drawText(QRectF(amount.left(), amountTop, amount.width(), lineHeight), trail,
                row.balanceRead ? party_book::amountText(currencyProvider().state().symbol(), row.balance) : translate(QStringLiteral("Loading…")));
    p->setFont(small);
    if (row.balanceRead)
        p->drawText(QRectF(amount.left(), amountTop + lineHeight, amount.width(), lineHeight), trail,
                    translate(party_book::standingText(party_book::standing(row.owed))));

    p->setPen(QPen(c.fieldBorder, 1));
    // QRect::bottom is the last pixel inside the rectangle, so for a row from 0 to 79 the line
    // lies at 79.5, within this row's own area.
    const double lineY = option.rect.bottom() + 0.5;
    p->drawLine(QPointF(rtl ? box.left() : text.left(), lineY), QPointF(rtl ? text.right() : box.right(), lineY));
    p->restore();
}

} // namespace tv

#include "moc_party_book_delegate.cpp"
