#pragma once
// The cash book's colours: money in green, money out red (lighter in the dark look), a zero grey.
#include <QtGui/QColor>

namespace tv {

QColor cashInColour();
QColor cashOutColour();
QColor cashZeroColour();

} // namespace tv

#include <functional>

class QObject;

namespace tv {

// Styles now and again on every switch of theme.
void cashFollowTheme(QObject* receiver, const std::function<void()>& restyle);

} // namespace tv
