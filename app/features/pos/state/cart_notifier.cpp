/*
 * Holds the live basket and keeps a copy of it per business in the preferences. Each operation
 * takes the current state, changes it and hands it to publish, which sets it and starts the save
 * timer; flushSaved then does the writing. restore runs the other way, loading the kept basket
 * once the active business is known. A business switch saves and empties the basket, and a
 * generation counter makes a restore begun before the switch give up. An operation must return
 * early before it takes the state, because a taken state has to be published again.
 */
#include "cart_notifier.h"

#include "features/pos/models/pos_held_bill_model.h"
#include "features/products/models/product_model.h"
#include "features/products/models/product_variation.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>

namespace tv {

namespace {

// A free coroutine that takes the pointer by value, so the copy lives in the coroutine's own
// frame. A lambda coroutine would read its capture from the lambda object, which may be gone by
// the time it resumes.
QCoro::Task<> restoreIfAlive(QPointer<CartNotifier> self)
{
    if (self)
        co_await self->restore();
}

} // namespace

CartNotifier::CartNotifier(QObject* parent) : StateNotifier({}, parent), m_preferences(AppContext::current().preferences())
{
    // A burst of scans costs one write of the kept basket (a few milliseconds), after the burst;
    // the destructor writes what is still pending.
    m_saveTimer.setSingleShot(true);
    // publish does not restart a running timer, so the write comes about 250 ms after the first
    // unsaved change and steady scanning cannot put it off.
    m_saveTimer.setInterval(kSaveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { flushSaved(); });
    // The store's callbacks may be called when the notifier is gone, so they hold a guarded
    // pointer and do nothing then.
    QPointer self(this);
    AppResetService::instance().registerStore({QStringLiteral("cart"), [self] { if (self) self->resetForBusinessSwitch(); },
                                               [self] { return restoreIfAlive(self); }},
                                              this);
    startDetached(restore());
}

CartNotifier::~CartNotifier()
{
    // An active timer means a change has not been written yet; without one the kept basket is left
    // as it is.
    if (m_saveTimer.isActive()) {
        m_saveTimer.stop();
        flushSaved();
    }
}

// Asks for the active business, then either loads its kept basket or, if the user was quicker,
// writes the current one over it. Failures are only logged, and the basket in memory stays.
QCoro::Task<> CartNotifier::restore()
{
    QPointer self(this);
    // Taken before the wait. resetForBusinessSwitch raises m_generation, so an answer that arrives
    // after a switch no longer matches and is dropped.
    const quint64 generation = m_generation;
    try {
        const QString businessId = co_await BusinessService::instance().getActiveBusinessId();
        if (!self || generation != m_generation || businessId.isEmpty())
            co_return;
        // Has to be set before flushSaved below, which writes nothing while the business is
        // unknown.
        m_businessId = businessId;
        const bool changed = m_changedBeforeRestore;
        m_restored = true;
        m_changedBeforeRestore = false;
        if (changed) {
            flushSaved();
            co_return;
        }
        const std::optional<QString> kept = m_preferences.getString(prefsKey(businessId));
        if (!kept || kept->isEmpty())
            co_return;
        const QJsonDocument doc = QJsonDocument::fromJson(kept->toUtf8());
        if (!doc.isObject()) {
            notice(QStringLiteral("Cart restore note: "), QStringLiteral("the kept basket does not read"));
            co_return;
        }
        // setState and not publish: a basket just read needs no write back and must not count as a
        // change by the user.
        setState(CartState::fromJson(doc.object()));
    } catch (...) {
        notice(QStringLiteral("Cart restore error: "), error_hooks::currentExceptionText());
    }
}

// Returns false without a write while no business is known; the basket then lives in memory only.
bool CartNotifier::flushSaved()
{
    m_saveTimer.stop();
    if (m_businessId.isEmpty())
        return false;
    const QString key = prefsKey(m_businessId);
    // A basket with no lines, customer or held bill has its entry removed, so a price tier or a
    // bill discount alone is not kept over a restart.
    const bool stored = state().lines.isEmpty() && !state().customerId && !state().heldBillId
        ? m_preferences.remove(key)
        : m_preferences.setValue(key, QString::fromUtf8(QJsonDocument(state().toJson()).toJson(QJsonDocument::Compact)));
    if (!stored)
        notice(QStringLiteral("Cart save error: "), QStringLiteral("the basket could not be kept on this device"));
    return stored;
}

// Operations take the state out and change it in place, so a change copies no line unless a
// watcher still holds the previous basket.
void CartNotifier::publish(CartState next)
{
    setState(std::move(next));
    // Tells a restore still under way that the basket on screen is newer than the kept one.
    if (!m_restored)
        m_changedBeforeRestore = true;
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

// The order matters: the old basket is written while m_businessId still names its business, and
// only then are the id and flags cleared. The flush also stops the timer, so no late write
// follows.
void CartNotifier::resetForBusinessSwitch()
{
    flushSaved();
    ++m_generation;
    m_businessId.clear();
    m_restored = false;
    m_changedBeforeRestore = false;
    // Going through publish would mark the empty basket as changed, and the next restore would
    // then write it over the new business's kept basket.
    setState({});
}

void CartNotifier::addProduct(const ProductModel& product, double quantity, const ProductVariation* variation)
{
    const QString key = CartLineItem::keyOf(product.id, variation ? std::optional(variation->id) : std::nullopt);
    CartState next = takeState();
    // A product already in the basket only gains quantity; its name, prices and discount stay as
    // they were at the first add or the last edit.
    if (const CartLineItem* held = next.lines.find(key)) {
        CartLineItem line = *held;
        line.quantity += quantity;
        next.lines.put(line);
        publish(std::move(next));
        return;
    }
    CartLineItem line;
    line.lineKey = key;
    line.productId = product.id;
    line.name = product.name;
    if (variation) {
        line.variationId = variation->id;
        line.variationName = variation->name;
        line.name = product.name + QStringLiteral(" (") + variation->name + QStringLiteral(")");
    }
    line.quantity = quantity;
    line.unitName = product.saleUnit;
    line.retailUnitPrice = variation && variation->sellingPrice.isPositive() ? variation->sellingPrice : product.sellingPrice;
    // Falls from the variation's wholesale price to the product's, then to the product's selling
    // price, taking the first of the two wholesale prices above zero.
    line.wholesaleUnitPrice = variation && variation->wholesalePrice.isPositive() ? variation->wholesalePrice
        : product.wholesalePrice.isPositive()                                     ? product.wholesalePrice
                                                                                  : product.sellingPrice;
    if (product.discountPercent > 0) {
        line.discount = product.discountPercent;
        line.isDiscountPercent = true;
    }
    line.taxRate = product.taxRate;
    line.batchNumber = product.batchNumber;
    next.lines.put(line);
    publish(std::move(next));
}

// A quantity of zero or less removes the line; a positive one replaces it, or appends it when the
// key is new.
void CartNotifier::updateLineItem(const QString& lineKey, const CartLineItem& item)
{
    if (item.quantity <= 0 && !state().lines.contains(lineKey))
        return;
    CartState next = takeState();
    if (item.quantity <= 0) {
        next.lines.remove(lineKey);
    } else {
        CartLineItem line = item;
        // The line stays under the key it was asked for, in its place.
        line.lineKey = lineKey;
        next.lines.put(line);
    }
    publish(std::move(next));
}

void CartNotifier::incrementLine(const QString& lineKey)
{
    const CartLineItem* held = state().lines.find(lineKey);
    if (!held)
        return;
    // Copied before takeState, because held points into the state that is about to be taken out.
    CartLineItem line = *held;
    line.quantity += 1;
    CartState next = takeState();
    next.lines.put(line);
    publish(std::move(next));
}

void CartNotifier::removeItem(const QString& lineKey)
{
    const CartLineItem* held = state().lines.find(lineKey);
    if (!held)
        return;
    CartLineItem line = *held;
    const double left = line.quantity - 1;
    CartState next = takeState();
    if (left > 0.001) {
        // Rounding to three decimals removes binary residue: 1.3 less 1 is 0.30000000000000004 and
        // becomes 0.3.
        line.quantity = QString::number(left, 'f', 3).toDouble();
        next.lines.put(line);
    } else {
        next.lines.remove(lineKey);
    }
    publish(std::move(next));
}

// Resets the tier, customer, adjustments and held bill along with the lines; the save that follows
// removes the kept entry.
void CartNotifier::clearCart()
{
    publish({});
}

// No line is rewritten: each carries both prices, and the tier picks between them when the line is
// priced.
void CartNotifier::setPriceTier(const QString& tier)
{
    if (tier != CartState::kRetail && tier != CartState::kWholesale)
        return;
    CartState next = takeState();
    next.priceTier = tier;
    publish(std::move(next));
}

void CartNotifier::setCustomer(const std::optional<QString>& customerId)
{
    CartState next = takeState();
    next.customerId = customerId;
    publish(std::move(next));
}

void CartNotifier::setDiscount(double value, bool isAmount)
{
    CartState next = takeState();
    next.discount = value;
    next.isDiscountAmount = isAmount;
    publish(std::move(next));
}

void CartNotifier::setTax(double value, bool isAmount)
{
    CartState next = takeState();
    next.tax = value;
    next.isTaxAmount = isAmount;
    publish(std::move(next));
}

void CartNotifier::setAdjustment(BillAdjustments::Kind kind, double value, bool isAmount)
{
    switch (kind) {
    case BillAdjustments::Kind::discount:
        setDiscount(value, isAmount);
        break;
    case BillAdjustments::Kind::tax:
        setTax(value, isAmount);
        break;
    case BillAdjustments::Kind::otherCharges:
        setOtherCharges(value, isAmount);
        break;
    }
}

void CartNotifier::setOtherCharges(double value, bool isAmount)
{
    CartState next = takeState();
    next.otherCharges = value;
    next.isOtherChargesAmount = isAmount;
    publish(std::move(next));
}

// Gives the lines only, in basket order; loadFromHold reads them back from the hold's itemsJson.
QList<QJsonObject> CartNotifier::exportLinesForHold() const
{
    QList<QJsonObject> out;
    out.reserve(state().lines.size());
    for (const CartLineItem& line : state().lines)
        out.append(line.toJson());
    return out;
}

// Replaces the whole basket. Items that do not parse as an array give no lines, but the hold's
// figures, customer and id are still taken over.
void CartNotifier::loadFromHold(const PosHeldBillModel& hold)
{
    CartState next;
    const QJsonDocument doc = QJsonDocument::fromJson(hold.itemsJson.toUtf8());
    if (doc.isArray()) {
        for (const QJsonValue& v : doc.array()) {
            if (!v.isObject())
                continue;
            const auto line = CartLineItem::fromJson(v.toObject());
            // A line that does not read ends the reading; the lines before it stay.
            if (!line)
                break;
            // CartLines finds lines by key, so a line without one is left out.
            if (!line->lineKey.isEmpty())
                next.lines.put(*line);
        }
    }
    next.priceTier = hold.priceTier == CartState::kWholesale ? CartState::kWholesale : CartState::kRetail;
    next.discount = hold.discount.toDouble();
    next.tax = hold.taxAmount.toDouble();
    next.otherCharges = hold.otherCharges.toDouble();
    // The hold's three figures are loaded as amounts, so a discount of 50 means 50.00 off and not
    // 50 percent.
    next.isDiscountAmount = next.isTaxAmount = next.isOtherChargesAmount = true;
    next.customerId = hold.customerId;
    next.heldBillNote = hold.referenceNote;
    next.heldBillId = hold.id;
    publish(std::move(next));
}

// KeepAlive::yes keeps the one basket in the scope even while nobody watches it.
CartNotifier& cartProvider(ProviderScope& scope)
{
    return scope.get<CartNotifier>([] { return new CartNotifier; }, KeepAlive::yes);
}

CartNotifier& cartProvider()
{
    return cartProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_cart_notifier.cpp"
