/*
 * Shows the book reports as a grid of buttons and places them by hand, without a layout object.
 * The buttons are made once, while the list holding their taps is made anew for each new set of
 * inputs, and a button finds its tap by index. Width decides the shape: heightForWidth tells the
 * parent the height needed, and placeTiles repeats the same arithmetic for the width actually
 * given.
 */
#include "book_report_grid.h"

#include "book_report_tile.h"

#include "core/utils/async.h"

#include <QtWidgets/QStyle>

#include <cmath>

namespace tv {

BookReportGrid::BookReportGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName("bookReportGrid");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The inputs are still at their defaults here; setInputs brings the real ones before the taps
    // are of use.
    m_made = book_report::tiles(this, m_inputs.currencySymbol, m_inputs.businessName);
    for (int i = 0; i < m_made.size(); ++i) {
        const book_report::Tile& made = m_made[i];
        auto* tile = new BookReportTile(made.icon, made.accent, made.title, made.description, this);
        // The tap of the inputs current at the moment of the tap.
        connect(tile, &QAbstractButton::clicked, this, [this, i] { startDetached(m_made[i].tap()); });
        m_tiles.append(tile);
    }
    placeTiles();
}

// The buttons are kept, with the icons and texts they were made with. The new list must therefore
// have the same length and order as the first, or a click would run another tile's tap or index
// past the end.
void BookReportGrid::setInputs(const ReportHubInputs& inputs)
{
    m_inputs = inputs;
    m_made = book_report::tiles(this, m_inputs.currencySymbol, m_inputs.businessName);
}

int BookReportGrid::heightForWidth(int width) const
{
    return book_report::gridHeight(int(m_tiles.size()), width);
}

QSize BookReportGrid::sizeHint() const
{
    // A grid not yet laid out may be very narrow, so the hint assumes at least 320 pixels.
    const int width = std::max(320, this->width());
    return {width, heightForWidth(width)};
}

void BookReportGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void BookReportGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A change of direction need not change the size, so no resize event can be counted on to
    // mirror the tiles.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeTiles();
}

void BookReportGrid::placeTiles()
{
    const book_report::GridShape shape = book_report::gridShape(width());
    const qreal tileWidth = (width() - book_report::kGridSpacing * (shape.columns - 1)) / shape.columns;
    const qreal tileHeight = tileWidth / shape.ratio;
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / shape.columns;
        const int column = i % shape.columns;
        const qreal x = column * (tileWidth + book_report::kGridSpacing);
        const qreal y = row * (tileHeight + book_report::kGridSpacing);
        // Whole pixels from the running edges, so the spacing stays even and nothing overlaps.
        const int left = int(std::round(x));
        const int top = int(std::round(y));
        // Width and height are differences of rounded edges. At 900 wide a tile measures 217.5:
        // the first spans 0 to 218, the second 228 to 445, and the gap stays 10.
        const QRect box(left, top, int(std::round(x + tileWidth)) - left, int(std::round(y + tileHeight)) - top);
        // Right to left (Urdu) the first tile stands at the right.
        m_tiles[i]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), box));
    }
}

} // namespace tv

#include "moc_book_report_grid.cpp"
