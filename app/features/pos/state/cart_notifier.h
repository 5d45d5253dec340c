#pragma once
// The counter's live basket, shared by the counter, the checkout review, the payment step and the
// bill preview for the whole run. Every operation publishes a new state; none fails. The basket
// of each business is kept on this device, so it is still there after a restart.
#include "cart_state.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QTimer>

#include <chrono>
#include <optional>

namespace tv {

class Preferences;
class ProviderScope;
struct PosHeldBillModel;
struct ProductModel;
struct ProductVariation;

class CartNotifier : public StateNotifier<CartState> {
    Q_OBJECT
public:
    static inline const QString kPrefsKeyPrefix = QStringLiteral("tv_pos_cart_");
    static constexpr std::chrono::milliseconds kSaveDelay{250};

    // Starts with the empty basket and brings back the active business's kept basket.
    explicit CartNotifier(QObject* parent = nullptr);
    ~CartNotifier() override;

    static QString prefsKey(const QString& businessId) { return kPrefsKeyPrefix + businessId; }

    // The active business's kept basket becomes the state, unless the basket was changed before
    // it could be read; that basket is then kept in its place.
    QCoro::Task<> restore();

    void addProduct(const ProductModel& product, double quantity = 1, const ProductVariation* variation = nullptr);
    void updateLineItem(const QString& lineKey, const CartLineItem& item);
    void incrementLine(const QString& lineKey);
    void removeItem(const QString& lineKey);
    void clearCart();
    void setPriceTier(const QString& tier);
    void setCustomer(const std::optional<QString>& customerId);
    void setDiscount(double value, bool isAmount);
    void setTax(double value, bool isAmount);
    void setOtherCharges(double value, bool isAmount);
    void setAdjustment(BillAdjustments::Kind kind, double value, bool isAmount);
    QList<QJsonObject> exportLinesForHold() const;
    void loadFromHold(const PosHeldBillModel& hold);

    // Writes the basket to the device now rather than after the current event; false when the
    // preferences could not store it (or no business is known yet).
    bool flushSaved();

private:
    void publish(CartState next);
    void resetForBusinessSwitch();

    // This device's preferences, also when another context is current at a later write.
    Preferences& m_preferences;
    QTimer m_saveTimer;
    QString m_businessId;
    bool m_restored = false;
    bool m_changedBeforeRestore = false;
    quint64 m_generation = 0;
};

CartNotifier& cartProvider(ProviderScope& scope);
CartNotifier& cartProvider();

} // namespace tv
