#pragma once
// The frame sets its look on every refresh: a style sheet set anew restyles every widget under its
// owner, so one the widget already has is not set again.
#include <QtWidgets/QWidget>

namespace tv {

inline void setStyleSheetIfNew(QWidget* widget, const QString& sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

} // namespace tv
