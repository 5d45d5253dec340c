#pragma once
// The start and end of a line in the application's reading direction, for labels whose fixed
// English texts would otherwise keep to the left in Urdu's right-to-left layout.
#include <QtCore/Qt>
#include <QtGui/QGuiApplication>

namespace tv::reading_edges {

inline Qt::Alignment leading()
{
    return Qt::AlignAbsolute | Qt::AlignVCenter | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

inline Qt::Alignment trailing()
{
    return Qt::AlignAbsolute | Qt::AlignVCenter | (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight);
}

} // namespace tv::reading_edges
