#include "studio_sample_list.h"

#include "core/widgets/kit_theme.h"
#include "features/printer/services/universal_receipt_renderer.h"
#include "l10n/currency_notifier.h"
#include "l10n/translate.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolTip>

#include <algorithm>

namespace tv {

namespace {

constexpr int kPadding = 10;
constexpr int kCircle = 28;
constexpr int kEditSize = 32;

// A pencil, for the edit button: the body at 45 degrees and its tip.
void paintPencil(QPainter& p, const QRectF& box, const QColor& colour)
{
    p.save();
    p.translate(box.center());
    p.rotate(-45);
    const double len = box.width() * 0.62;
    const double thick = box.width() * 0.2;
    QPainterPath body;
    body.addRect(QRectF(-len / 2 + thick * 0.7, -thick / 2, len - thick * 0.7, thick));
    QPainterPath tip;
    tip.moveTo(-len / 2, 0);
    tip.lineTo(-len / 2 + thick * 0.7, -thick / 2);
    tip.lineTo(-len / 2 + thick * 0.7, thick / 2);
    tip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(body);
    p.drawPath(tip);
    p.restore();
}

} // namespace

StudioSampleList::StudioSampleList(QWidget* parent) : QWidget(parent)
{
    setObjectName("studioCatalogList");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(translate(QStringLiteral("Stored sample items")));
}

void StudioSampleList::setRows(QList<PrinterSampleProduct> rows, const QString& currencySymbol)
{
    const bool resized = rows.size() != m_rows.size();
    m_rows = std::move(rows);
    m_symbol = currencySymbol;
    if (m_current >= m_rows.size())
        m_current = m_rows.isEmpty() ? -1 : int(m_rows.size()) - 1;
    m_hoveredEdit = -1;
    m_pressedEdit = -1;
    if (resized) {
        setFixedHeight(totalHeight());
        updateGeometry();
    }
    update();
}

int StudioSampleList::totalHeight() const
{
    return m_rows.isEmpty() ? 0 : int(m_rows.size()) * (kRowHeight + kRowGap) - kRowGap;
}

QSize StudioSampleList::sizeHint() const
{
    return {320, totalHeight()};
}

QSize StudioSampleList::minimumSizeHint() const
{
    return {200, totalHeight()};
}

QRect StudioSampleList::rowRect(int row) const
{
    return QRect(0, row * (kRowHeight + kRowGap), width(), kRowHeight);
}

QRect StudioSampleList::editButtonRect(int row) const
{
    const QRect r = rowRect(row);
    const int x = isRightToLeft() ? r.left() + 8 : r.right() - 8 - kEditSize + 1;
    return QRect(x, r.top() + (kRowHeight - kEditSize) / 2, kEditSize, kEditSize);
}

QStringList StudioSampleList::rowTexts(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const PrinterSampleProduct& product = m_rows[row];
    using R = UniversalReceiptRenderer;
    const QString details = product.brand + QStringLiteral(" • ") + product.category + QStringLiteral(" • ") + product.rack
                            + QStringLiteral(" • Qty ") + R::shortNumber(product.qty) + QStringLiteral(" × ") + m_symbol + u' '
                            + CurrencyNotifier::amountText(product.rate);
    return {QString::number(row + 1), product.name, details, m_symbol + u' ' + CurrencyNotifier::amountText(product.amount())};
}

int StudioSampleList::rowAt(const QPoint& point) const
{
    if (point.y() < 0)
        return -1;
    const int row = point.y() / (kRowHeight + kRowGap);
    if (row >= m_rows.size() || point.y() - row * (kRowHeight + kRowGap) >= kRowHeight)
        return -1;
    return row;
}

bool StudioSampleList::onEditButton(const QPoint& point, int row) const
{
    return row >= 0 && editButtonRect(row).contains(point);
}

void StudioSampleList::setCurrent(int row)
{
    if (m_rows.isEmpty())
        return;
    m_current = std::clamp(row, 0, int(m_rows.size()) - 1);
    update();
    // Keyboard moves keep the current row in sight of the tab's scrolling area.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
            const QPoint at = mapTo(area->widget(), rowRect(m_current).center());
            area->ensureVisible(at.x(), at.y(), 0, kRowHeight / 2 + kRowGap);
            break;
        }
}

bool StudioSampleList::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        if (onEditButton(help->pos(), row))
            QToolTip::showText(help->globalPos(), translate(QStringLiteral("Edit Test Item")), this, editButtonRect(row));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void StudioSampleList::mouseMoveEvent(QMouseEvent* event)
{
    const int row = rowAt(event->position().toPoint());
    const int hovered = onEditButton(event->position().toPoint(), row) ? row : -1;
    if (hovered != m_hoveredEdit) {
        m_hoveredEdit = hovered;
        setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void StudioSampleList::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hoveredEdit = -1;
    update();
}

void StudioSampleList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at);
    m_keyboardFocus = false;
    if (row >= 0)
        m_current = row;
    m_pressedEdit = onEditButton(at, row) ? row : -1;
    update();
}

void StudioSampleList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int row = rowAt(at);
    const bool clicked = event->button() == Qt::LeftButton && m_pressedEdit >= 0 && m_pressedEdit == row && onEditButton(at, row);
    m_pressedEdit = -1;
    update();
    if (clicked)
        emit editRequested(m_rows[row]);
}

void StudioSampleList::keyPressEvent(QKeyEvent* event)
{
    if (m_rows.isEmpty())
        return QWidget::keyPressEvent(event);
    m_keyboardFocus = true;
    switch (event->key()) {
    case Qt::Key_Down:
        setCurrent(m_current + 1);
        return;
    case Qt::Key_Up:
        setCurrent(m_current - 1);
        return;
    case Qt::Key_Home:
        setCurrent(0);
        return;
    case Qt::Key_End:
        setCurrent(int(m_rows.size()) - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current >= 0)
            emit editRequested(m_rows[m_current]);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void StudioSampleList::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (m_current < 0 && !m_rows.isEmpty())
        m_current = 0;
    update();
}

void StudioSampleList::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void StudioSampleList::paintEvent(QPaintEvent* event)
{
    if (m_rows.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = KitTheme::colors();
    const bool rtl = isRightToLeft();
    const int first = std::max(0, event->rect().top() / (kRowHeight + kRowGap));
    const int last = std::min(int(m_rows.size()) - 1, event->rect().bottom() / (kRowHeight + kRowGap));

    QFont nameFont = font();
    nameFont.setPixelSize(13);
    nameFont.setBold(true);
    QFont detailFont = font();
    detailFont.setPixelSize(11);
    QFont numberFont = font();
    numberFont.setPixelSize(11);
    numberFont.setBold(true);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics detailMetrics(detailFont);
    // Mirrors a box laid out left to right when the list reads right to left.
    const auto side = [&](const QRect& box) { return rtl ? QRect(width() - box.right() - 1, box.top(), box.width(), box.height()) : box; };

    for (int row = first; row <= last; ++row) {
        const QRect r = rowRect(row);
        const bool current = row == m_current && hasFocus() && m_keyboardFocus;
        p.setPen(QPen(current ? c.primary : c.fieldBorder, current ? 2 : 1));
        p.setBrush(c.card);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

        const QStringList texts = rowTexts(row);
        const QRect circle = side(QRect(kPadding, r.top() + (kRowHeight - kCircle) / 2, kCircle, kCircle));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(c.primary.red(), c.primary.green(), c.primary.blue(), 36));
        p.drawEllipse(circle);
        p.setFont(numberFont);
        p.setPen(c.primary);
        p.drawText(circle, Qt::AlignCenter, texts[0]);

        const QRect edit = editButtonRect(row);
        if (row == m_hoveredEdit || row == m_pressedEdit) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(c.primary.red(), c.primary.green(), c.primary.blue(), row == m_pressedEdit ? 60 : 30));
            p.drawEllipse(edit);
        }
        paintPencil(p, QRectF(edit).adjusted(7, 7, -7, -7), c.primary);

        // The amount takes what it needs, up to a third of the row; the name and details the rest.
        const int textLeft = kPadding + kCircle + 10;
        const int amountRight = width() - 8 - kEditSize - 8;
        const int amountWidth = std::min(nameMetrics.horizontalAdvance(texts[3]) + 2, std::max(0, (width() - textLeft) / 3));
        const QRect amount = side(QRect(amountRight - amountWidth, r.top(), amountWidth, kRowHeight));
        p.setFont(nameFont);
        p.setPen(c.bodyLarge);
        p.drawText(amount, Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight),
                   nameMetrics.elidedText(texts[3], Qt::ElideRight, amount.width()));

        const int textWidth = std::max(0, amountRight - amountWidth - 10 - textLeft);
        const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const QRect name = side(QRect(textLeft, r.top() + 9, textWidth, nameMetrics.height()));
        p.drawText(name, lead, nameMetrics.elidedText(texts[1], Qt::ElideRight, name.width()));
        const QRect details = side(QRect(textLeft, name.bottom() + 4, textWidth, detailMetrics.height()));
        p.setFont(detailFont);
        p.setPen(c.bodyMedium);
        p.drawText(details, lead, detailMetrics.elidedText(texts[2], Qt::ElideRight, details.width()));
    }
}

} // namespace tv

#include "moc_studio_sample_list.cpp"
