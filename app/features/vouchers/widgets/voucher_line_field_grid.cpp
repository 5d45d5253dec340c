#include "voucher_line_field_grid.h"

#include <QtCore/QEvent>
#include <QtWidgets/QGridLayout>

#include <algorithm>

namespace tv {

namespace {
constexpr int kSpacing = 10;
} // namespace

VoucherLineFieldGrid::VoucherLineFieldGrid(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kSpacing);
    m_grid->setVerticalSpacing(8);
    // The grid sets its own minimum (minimumSizeHint); the layout's one-line minimum must not.
    m_grid->setSizeConstraint(QLayout::SetNoConstraint);
}

void VoucherLineFieldGrid::addField(QWidget* field, int stretch, Qt::Alignment alignment)
{
    field->setParent(this);
    m_fields.append({field, stretch, alignment});
    place(true);
}

void VoucherLineFieldGrid::setLeadingIndent(int indent)
{
    m_grid->setContentsMargins(indent, 0, 0, 0);
    place(true);
}

QList<VoucherLineFieldGrid::Field> VoucherLineFieldGrid::shown() const
{
    QList<Field> fields;
    // Hidden on purpose only: a field not yet shown with its row still counts.
    for (const Field& f : m_fields)
        if (!(f.widget->isHidden() && f.widget->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            fields.append(f);
    return fields;
}

int VoucherLineFieldGrid::widthFor(int columns) const
{
    const QList<Field> fields = shown();
    int needed = 0;
    if (columns >= fields.size()) {
        // One line: the fields share it by their stretch, so it fits when each gets its minimum.
        int stretch = 0;
        double perStretch = 0;
        for (const Field& f : fields) {
            stretch += std::max(1, f.stretch);
            perStretch = std::max(perStretch, double(f.widget->minimumSizeHint().width()) / std::max(1, f.stretch));
        }
        needed = int(perStretch * stretch) + int(fields.size() - 1) * kSpacing;
    } else {
        // Several lines: the columns share the width evenly.
        int widest = 0;
        for (const Field& f : fields)
            widest = std::max(widest, f.widget->minimumSizeHint().width());
        needed = columns * widest + (columns - 1) * kSpacing;
    }
    const QMargins m = m_grid->contentsMargins();
    return needed + m.left() + m.right();
}

QSize VoucherLineFieldGrid::minimumSizeHint() const
{
    return {widthFor(1), m_grid->minimumSize().height()};
}

void VoucherLineFieldGrid::place(bool force)
{
    const QList<Field> fields = shown();
    const int all = std::max<int>(1, int(fields.size()));
    int columns = 1;
    if (width() >= widthFor(all))
        columns = all;
    else if (all > 2 && width() >= widthFor(2))
        columns = 2;
    if (!force && columns == m_columns && fields.size() == m_lastShown)
        return;
    m_columns = columns;
    m_lastShown = int(fields.size());
    for (const Field& f : m_fields)
        m_grid->removeWidget(f.widget);
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    // A line of two shares the width evenly; one line of all keeps the fields' own shares.
    for (int i = 0; i < fields.size(); ++i) {
        m_grid->addWidget(fields[i].widget, i / columns, i % columns, fields[i].alignment);
        if (columns == all)
            m_grid->setColumnStretch(i, fields[i].stretch);
    }
    if (columns != all)
        for (int c = 0; c < columns; ++c)
            m_grid->setColumnStretch(c, 1);
    // The lines are taller or shorter now: the parent's layout learns it.
    updateGeometry();
}

void VoucherLineFieldGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool VoucherLineFieldGrid::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A field shown or hidden (the discount against the adjustment's kind) asks again.
    if (event->type() == QEvent::LayoutRequest)
        place();
    return handled;
}

} // namespace tv

#include "moc_voucher_line_field_grid.cpp"
