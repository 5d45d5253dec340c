#pragma once
// What the owner typed into the quick stock entry's cards, per product id, until the screen
// closes. A field nobody typed into shows the product as the store holds it now; a typed stock
// remembers the figure it was typed over, so a sale booked meanwhile is never overwritten by a
// count made before it. Pure: no widgets, no store.
#include "features/products/models/product_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <optional>

namespace tv {

enum class DraftField { cost, retail, wholesale, stock, lowAlert, rack, barcode };
inline constexpr int kDraftFields = 7;

struct QuickStockDraft {
    std::array<std::optional<QString>, kDraftFields> typed{};
    // The stock the card showed when its stock field was first typed into.
    std::optional<double> startingStock;
    bool changed = false;
    // Counts the edits, so a save knows whether the draft moved on while it ran.
    int edits = 0;
};

class QuickStockDrafts {
public:
    // The text a card starts a field with: a number without decimals when whole, else with two;
    // the low-stock alert rounded to whole; an unset rack or barcode empty.
    static QString initialText(const ProductModel& product, DraftField field);
    // The field's label in English: "Cost", "Retail", ... "Barcode".
    static QString fieldLabel(DraftField field);
    // What the field shows: the typed text, else the product's own.
    QString text(const ProductModel& product, DraftField field) const;
    void edit(const ProductModel& product, DraftField field, const QString& text);

    bool isChanged(const QString& productId) const;
    // Changed drafts, also those of products a filter hides.
    int changedCount() const;
    QStringList changedIds() const;
    const QuickStockDraft* draft(const QString& productId) const;

    // The products of the changed drafts as they are to be written, in the list's order. A
    // number that is empty keeps the product's value, and so does an empty rack or barcode.
    struct Save {
        QList<ProductModel> records;
        // The edits count of each submitted draft, by product id.
        QHash<QString, int> submitted;
        // Products whose typed stock was not written: the stock moved after it was typed.
        QStringList staleStock;
        // Typed texts that are no number; the product keeps its value there.
        struct Unreadable {
            QString product;
            DraftField field;
        };
        QList<Unreadable> unreadable;
    };
    Save collect(const QList<ProductModel>& products) const;
    // After a save that stored them: the drafts that did not move on meanwhile are done, and
    // their fields show the store's figures again.
    void saved(const QHash<QString, int>& submitted);
    // The typed stock of these products is dropped: their cards show the store's figure.
    void dropStock(const QStringList& productIds);
    // Forgets the drafts of those products whole (products no longer in the file).
    void drop(const QStringList& productIds);
    void clear() { m_drafts.clear(); }

private:
    QHash<QString, QuickStockDraft> m_drafts;
};

} // namespace tv
