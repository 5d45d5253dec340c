/*
 * Wraps a column widget in stretches inside a frameless, transparent scroll area that scrolls only
 * vertically.
 */
#include "scroll_column.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QScrollArea>

namespace tv {

QScrollArea* scrollColumn(QWidget* column, const ScrollColumnParams& params)
{
    column->setMaximumWidth(params.maxWidth);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(params.margins);
    if (params.centreVertically)
        layout->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The stretch of 100 against 1 gives the column nearly all the width until it reaches its
    // maximum; the rest is then shared evenly by both sides.
    row->addWidget(column, 100);
    row->addStretch(1);
    layout->addLayout(row);
    // A little more room below than above reads as centred.
    layout->addStretch(params.centreVertically ? 2 : 1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body grow with the viewport, which gives the stretches room to share.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(body);
    return scroll;
}

} // namespace tv
