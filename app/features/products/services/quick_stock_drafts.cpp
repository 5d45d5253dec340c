/*
 * Keeps typed texts as drafts laid over the products, turns them into records to write and clears
 * them once written. edit() creates or updates a draft, text() shows it in place of the product's
 * own value, and collect() builds the records together with the edit count of each draft. Those
 * counts go back into saved() after the write, which removes just the drafts not edited since.
 * dropStock() and drop() take typed texts away without a save.
 */
#include "quick_stock_drafts.h"

#include "features/products/services/stock_csv_import.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// 12 gives "12" and 12.5 gives "12.50"; the 'f' format keeps large figures out of exponent form.
QString amountText(double value)
{
    return value == std::floor(value) ? QString::number(value, 'f', 0) : QString::number(value, 'f', 2);
}

} // namespace

QString QuickStockDrafts::fieldLabel(DraftField field)
{
    switch (field) {
    case DraftField::cost: return QStringLiteral("Cost");
    case DraftField::retail: return QStringLiteral("Retail");
    case DraftField::wholesale: return QStringLiteral("Wholesale");
    case DraftField::stock: return QStringLiteral("Stock");
    case DraftField::lowAlert: return QStringLiteral("Low Alert");
    case DraftField::rack: return QStringLiteral("Rack");
    case DraftField::barcode: return QStringLiteral("Barcode");
    }
    return {};
}

QString QuickStockDrafts::initialText(const ProductModel& p, DraftField field)
{
    switch (field) {
    case DraftField::cost: return amountText(p.purchasePrice.toDouble());
    case DraftField::retail: return amountText(p.sellingPrice.toDouble());
    case DraftField::wholesale: return amountText(p.wholesalePrice.toDouble());
    case DraftField::stock: return amountText(p.stockQuantity);
    // std::round takes halves away from zero.
    case DraftField::lowAlert: return QString::number(std::round(p.lowStockThreshold), 'f', 0);
    case DraftField::rack: return p.rackLocation.value_or(QString());
    case DraftField::barcode: return p.barcode.value_or(QString());
    }
    return {};
}

QString QuickStockDrafts::text(const ProductModel& product, DraftField field) const
{
    // An emptied field is still a typed one: it shows empty and does not fall back to the
    // product's value.
    if (const auto it = m_drafts.constFind(product.id); it != m_drafts.cend())
        if (const std::optional<QString>& typed = it->typed[int(field)])
            return *typed;
    return initialText(product, field);
}

void QuickStockDrafts::edit(const ProductModel& product, DraftField field, const QString& text)
{
    QuickStockDraft& d = m_drafts[product.id];
    // Set on the first stock edit and left alone by later ones, since collect() compares it with
    // the stock at save time. After dropStock() the next edit takes a new figure.
    if (field == DraftField::stock && !d.typed[int(field)])
        d.startingStock = product.stockQuantity;
    d.typed[int(field)] = text;
    // The text is not compared with the product's value, so typing the same figure again also
    // counts as a change.
    d.changed = true;
    ++d.edits;
}

bool QuickStockDrafts::isChanged(const QString& productId) const
{
    const auto it = m_drafts.constFind(productId);
    return it != m_drafts.cend() && it->changed;
}

int QuickStockDrafts::changedCount() const
{
    int n = 0;
    for (const QuickStockDraft& d : m_drafts)
        n += d.changed ? 1 : 0;
    return n;
}

QStringList QuickStockDrafts::changedIds() const
{
    QStringList ids;
    for (auto it = m_drafts.cbegin(); it != m_drafts.cend(); ++it)
        if (it->changed)
            ids << it.key();
    return ids;
}

// The pointer leads into the hash, so it must not be kept across an edit or a removal.
const QuickStockDraft* QuickStockDrafts::draft(const QString& productId) const
{
    const auto it = m_drafts.constFind(productId);
    return it == m_drafts.cend() ? nullptr : &*it;
}

// Walks the given products and not the drafts, so a changed draft whose product is not in the list
// yields no record. The drafts themselves stay as they are until saved().
QuickStockDrafts::Save QuickStockDrafts::collect(const QList<ProductModel>& products) const
{
    Save out;
    for (const ProductModel& p : products) {
        const auto it = m_drafts.constFind(p.id);
        if (it == m_drafts.cend() || !it->changed)
            continue;
        const QuickStockDraft& d = *it;
        ProductModel updated = p;
        // Gives nothing both for a field left alone or emptied and for a text that is no number;
        // only the latter is listed as unreadable.
        const auto number = [&](DraftField field) -> std::optional<double> {
            const std::optional<QString>& typed = d.typed[int(field)];
            if (!typed || typed->trimmed().isEmpty())
                return std::nullopt;
            const std::optional<double> value = stock_csv::plainNumber(*typed);
            if (!value)
                out.unreadable.append({p.name, field});
            return value;
        };
        // A price is read as the decimal typed: 99.99 stays 99.99; a number no amount can hold is unreadable.
        const auto price = [&](DraftField field) -> std::optional<Money> {
            // number() has already listed a text that is no number, so the entry added further
            // down is for numbers Money refuses, and a field is listed once.
            const std::optional<double> value = number(field);
            if (!value)
                return std::nullopt;
            const std::optional<Money> amount = Money::fromText(d.typed[int(field)]->trimmed());
            if (!amount)
                out.unreadable.append({p.name, field});
            return amount;
        };
        const auto text = [&](DraftField field) -> std::optional<QString> {
            const std::optional<QString>& typed = d.typed[int(field)];
            if (!typed || typed->trimmed().isEmpty())
                return std::nullopt;
            return typed->trimmed();
        };
        if (const auto v = price(DraftField::cost))
            updated.purchasePrice = *v;
        if (const auto v = price(DraftField::retail))
            updated.sellingPrice = *v;
        if (const auto v = price(DraftField::wholesale))
            updated.wholesalePrice = *v;
        if (const auto v = number(DraftField::lowAlert))
            updated.lowStockThreshold = *v;
        // Typed as 12 over a stock of 10, with a sale bringing the store to 9 meanwhile: 10
        // differs from 9, so the id goes to staleStock and the record keeps 9. The draft's other
        // fields are still written.
        if (const auto v = number(DraftField::stock)) {
            // A count typed over a figure that has moved since would undo the sale in between.
            if (d.startingStock && *d.startingStock != p.stockQuantity)
                out.staleStock << p.id;
            else
                updated.stockQuantity = *v;
        }
        if (const auto t = text(DraftField::rack))
            updated.rackLocation = *t;
        if (const auto t = text(DraftField::barcode))
            updated.barcode = *t;
        // Added for each changed draft met, even when none of its texts could be used; the record
        // then equals the product.
        out.records << updated;
        out.submitted.insert(p.id, d.edits);
    }
    return out;
}

// A draft collected at 3 edits and now at 4 stays whole, including the texts already written, and
// goes out again with the next save.
void QuickStockDrafts::saved(const QHash<QString, int>& submitted)
{
    for (auto it = submitted.cbegin(); it != submitted.cend(); ++it) {
        const auto d = m_drafts.constFind(it.key());
        if (d != m_drafts.cend() && d->edits == it.value())
            m_drafts.remove(it.key());
    }
}

void QuickStockDrafts::dropStock(const QStringList& productIds)
{
    for (const QString& id : productIds) {
        const auto it = m_drafts.find(id);
        if (it == m_drafts.end())
            continue;
        it->typed[int(DraftField::stock)].reset();
        it->startingStock.reset();
        // A draft with nothing typed left is removed, so it no longer counts as changed. One with
        // other fields keeps its changed flag and its edit count.
        if (std::none_of(it->typed.cbegin(), it->typed.cend(), [](const std::optional<QString>& t) { return t.has_value(); }))
            m_drafts.erase(it);
    }
}

void QuickStockDrafts::drop(const QStringList& productIds)
{
    for (const QString& id : productIds)
        m_drafts.remove(id);
}

} // namespace tv
