/*
 * Stacks the legend, an empty notice and the sideways scrolling month grid in one column. The
 * constructor builds all three, and showGrid() then picks the notice or the grid, hands the view
 * on and fits the scroll area to the grid's new height. The legend takes its mark colours from the
 * same StaffStatusMeta lookup as the grid's cells, so the two match.
 */
#include "staff_book_grid_tab.h"

#include "core/widgets/flow_layout.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/text_label.h"
#include "features/staff/widgets/staff_status_meta.h"
#include "l10n/translate.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// One legend entry: a small dot and its text, both in the entry's colour.
QWidget* gridLegendDot(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* entry = new QWidget(parent);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* dot = new QLabel(entry);
    dot->setFixedSize(10, 10);
    // A radius of 5 is half the 10 px side, which makes the square label a circle.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(colour.name()));
    row->addWidget(dot);
    QLabel* label = textLabel(text, "bodyMedium", entry);
    label->setWordWrap(false);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colour.name()));
    row->addWidget(label);
    return entry;
}

} // namespace

StaffBookGridTab::StaffBookGridTab(QWidget* parent) : QWidget(parent)
{
    setObjectName("staffBookGridTab");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* legend = new QFrame(this);
    legend->setObjectName("staffBookLegend");
    legend->setAttribute(Qt::WA_StyledBackground);
    auto* flow = new FlowLayout(legend, 14, 6);
    flow->setContentsMargins(12, 8, 12, 8);
    // The theme's colours and the translated texts are read once, during construction; showGrid()
    // does not refresh them.
    const bool dark = KitTheme::colors().dark;
    const struct {
        const char* status;
        const char* text;
    } entries[] = {{"present", "P = Present"}, {"half", "H = Half Day"}, {"leave", "L = Leave"}, {"absent", "A = Absent"},
                   {nullptr, "- = Unmarked / Blank (Default)"}};
    for (const auto& e : entries) {
        // The entry without a status stands for unmarked days and takes bodyMedium, the colour the
        // grid uses for their letter.
        const QColor colour = e.status ? StaffStatusMeta::fromStatus(QString::fromLatin1(e.status), dark).color : KitTheme::colors().bodyMedium;
        flow->addWidget(gridLegendDot(translate(QString::fromUtf8(e.text)), colour, legend));
    }
    // The object name in the selector keeps the border and background off the labels inside the
    // legend.
    legend->setStyleSheet(QStringLiteral("#staffBookLegend { background: %1; border: 1px solid %2; border-radius: 10px; }")
                              .arg(KitTheme::colors().card.name(), KitTheme::colors().fieldBorder.name()));
    column->addWidget(legend);

    m_empty = textLabel(translate(QStringLiteral("No staff members yet.")), "bodyMedium", this, Qt::AlignCenter);
    m_empty->setObjectName("staffBookGridEmpty");
    column->addWidget(m_empty);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("staffBookGridScroll");
    m_scroll->setFrameShape(QFrame::StyledPanel);
    // The bar is always shown, so showGrid() can add its height without asking whether the grid
    // overflows.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid keeps the fixed size it computes itself instead of being stretched to the viewport.
    m_scroll->setWidgetResizable(false);
    m_grid = new StaffBookGrid;
    // The scroll area takes ownership here, which is why the grid is created without a parent.
    m_scroll->setWidget(m_grid);
    column->addWidget(m_scroll);
    column->addStretch(1);
}

void StaffBookGridTab::showGrid(StaffBookGridView view)
{
    // Must be read before the view is moved away below.
    const bool empty = view.rows.isEmpty();
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
    // The grid has to take the view first, since the height below comes from its new size. With 10
    // rows it is 41 + 440 = 481; a 14 px bar and a 1 px frame would make the area 481 + 14 + 2 =
    // 497.
    m_grid->showGrid(std::move(view));
    // The area is as tall as the grid and its sideways bar: the page scrolls, not the grid.
    m_scroll->setFixedHeight(m_grid->height() + m_scroll->horizontalScrollBar()->sizeHint().height() + 2 * m_scroll->frameWidth());
}

} // namespace tv

#include "moc_staff_book_grid_tab.cpp"
