#pragma once
// The local stock figure of products. Stock travels between counters only as movements: the
// backend adds them up, and a counter's own figure is the backend's plus what this counter booked
// and has not sent yet. The figure is a cache of that sum, written here and never queued itself.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

class SqliteConnection;

namespace product_stock_rows {

// Per product of the business: the stock change of its movements not yet sent, as the backend
// will count it (an opening movement counts nothing there: the product row brings that stock).
QHash<QString, double> unsentStockChanges(SqliteConnection& c, const QString& businessId);
// Products of the business whose row holds a local change not yet sent.
QSet<QString> productsWithUnsentChanges(SqliteConnection& c, const QString& businessId);
// Sets the local figure without queuing anything; throws SqliteError.
void writeLocalStock(SqliteConnection& c, const QString& productId, double stock, const QDateTime& updatedAt);
// The figures of products moved since `since` (UTC ISO text; empty: ever) set to what their
// movements add up to, where those movements start from nothing (the product's opening movement
// is among them). Answers how many figures differed; throws SqliteError.
int settleStockToMovements(SqliteConnection& c, const QString& since, const QDateTime& now);
// The local figure of the product; none when the file holds no such product. Throws SqliteError.
std::optional<double> localStock(SqliteConnection& c, const QString& productId);
// Moves the local figure by a movement's change, in the movement's own transaction; throws.
void moveLocalStock(SqliteConnection& c, const QString& productId, double change, const QDateTime& updatedAt);
// Moves the stock of the product's variation inside its variations by the change, beside the
// figure moveLocalStock moves; a variation the product no longer has moves nothing. Throws.
void moveLocalVariationStock(SqliteConnection& c, const QString& productId, const QString& variationId, double change);
// The businesses holding any movement or product row not sent yet: only their products can need
// settling after a pull, and most pulls find none.
QSet<QString> businessesWithUnsentStock(SqliteConnection& c);
// What a pull may have to settle in a business: the unsent changes, and the products whose
// figure can differ from the backend's (an unsent change that is not 0, or an unsent row).
struct UnsentStock {
    QHash<QString, double> changes;
    // Per product, the unsent change of each of its variations.
    QHash<QString, QHash<QString, double>> variationChanges;
    QSet<QString> products;
};
UnsentStock unsentStockOf(SqliteConnection& c, const QString& businessId);
// Adds the movements of these ids (sent from here after a pull asked for the products) to each
// business's unsent stock: the backend's answer may have been made before they reached it. An
// opening movement, or one still marked unsent (counted already), adds nothing.
void addSentSinceAsked(SqliteConnection& c, const QStringList& movementIds, QHash<QString, UnsentStock>& unsent);
// The figures (stock and variations) of the products these movements moved, as the file holds them
// now, movements sent from here after a pull asked for the products: the answer may or may not
// count them, so it cannot settle those figures and the file keeps its own until the next pull.
// Answers what writes them back once the answer is stored.
std::function<void(SqliteConnection&)> holdMovedStock(SqliteConnection& c, const QStringList& movementIds);
// The same for these products.
std::function<void(SqliteConnection&)> holdStock(SqliteConnection& c, const QStringList& productIds);
// A product's stock as a backend row holds it: its own figure and its variations' text.
struct BackendStock {
    double stock = 0;
    QString variations{};
};
// After backend rows of the business were stored: each product to settle that the backend sent
// gets the backend's stock plus its unsent changes, and so does each of its variations.
void settleAfterPull(SqliteConnection& c, const QString& businessId, const UnsentStock& unsent,
                     const QHash<QString, BackendStock>& backendStock);

} // namespace product_stock_rows

} // namespace tv
