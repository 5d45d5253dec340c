#include "cashier_hub_figure_chip.h"

#include "core/widgets/kit_theme.h"
#include "features/cashiers/widgets/cashier_hub_amounts.h"

#include <QtGui/QTextDocument>

#include <cmath>

namespace tv {

CashierHubFigureChip::CashierHubFigureChip(const QString& name, const QColor& colour, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; padding: 4px 10px; }")
                      .arg(colour.name(), KitTheme::rgba(colour, 0.08), KitTheme::rgba(colour, 0.35)));
}

void CashierHubFigureChip::setFigure(const QString& caption, const QString& value)
{
    m_value = value;
    // In an Urdu line a bare "-Rs. 500" would carry its minus to the far end of the amount.
    setText(caption.toHtmlEscaped() + QStringLiteral(": <b>") + cashierHubIsolated(value).toHtmlEscaped() + QStringLiteral("</b>"));
    updateGeometry();
}

QSize CashierHubFigureChip::sizeHint() const
{
    // One line where the room allows: a wrapping label would otherwise ask for a narrow box.
    QTextDocument doc;
    doc.setDefaultFont(font());
    doc.setDocumentMargin(0);
    doc.setHtml(text());
    const QMargins m = contentsMargins();
    const int width = int(std::ceil(doc.idealWidth())) + m.left() + m.right() + 2 * (10 + 1) + 2;
    return QSize(width, heightForWidth(width));
}

} // namespace tv

#include "moc_cashier_hub_figure_chip.cpp"
