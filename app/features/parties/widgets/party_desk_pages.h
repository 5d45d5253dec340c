#pragma once
// How the customer and supplier pages hand over to their desktop view on wide windows.
#include <QtCore/QString>

#include <functional>
#include <optional>

class QWidget;

namespace tv {

// The page keeps its narrow builder; from 850 px on it shows view(the id under idKey in its
// arguments) inside the desktop frame with the route and the title.
void wrapWithDeskView(const QString& page, const QString& route, const QString& title, const QString& idKey,
                      std::function<QWidget*(std::optional<QString> partyId)> view);

} // namespace tv
