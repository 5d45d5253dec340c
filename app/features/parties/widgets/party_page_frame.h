#pragma once
// Puts a customer or supplier page inside the desktop frame, highlighted under its sidebar entry;
// while the frame shows, the page's own back arrow gives way to the sidebar.
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace tv {

// backArrow: the page's own back button, hidden while framed; may be null.
QWidget* inPartyFrame(QWidget* page, const QString& route, std::optional<QString> title, QWidget* backArrow = nullptr);

} // namespace tv
