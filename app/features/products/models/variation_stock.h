#pragma once
// The stock of one variation inside a product's `variations_json` text, moved and settled where
// the text is kept. Every other key of the text stays as it was.
#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

namespace tv::variation_stock {

// The text with the variation's stock moved by `change`; none when the text is no list or holds
// no variation of that id (a removed variation: the product's own figure still moves).
std::optional<QString> moved(const QString& variationsJson, const QString& variationId, double change);

// The local text with each variation the backend's text also holds at the backend's stock plus
// this counter's unsent change of it; a variation only this counter knows keeps its own figure.
// The local text as it was when either is no list.
QString settled(const QString& localJson, const QString& backendJson, const QHash<QString, double>& unsent);

} // namespace tv::variation_stock
