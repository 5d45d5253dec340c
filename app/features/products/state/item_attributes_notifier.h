#pragma once
// The catalogue attributes of the active business (units, categories, sub-categories, brands,
// racks, tax profiles) as one list ordered by name: loaded from the local table, the cloud mirror
// and the backend, seeded with a starter set while the business has no unit, and changed one
// attribute at a time.
#include "features/products/models/item_attribute_model.h"

#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QMetaObject>

#include <chrono>
#include <optional>

namespace tv {

class ProviderScope;

class ItemAttributesNotifier : public StateNotifier<QList<ItemAttributeModel>> {
    Q_OBJECT
public:
    static inline const QString kTable = QStringLiteral("item_attributes");
    static inline const QString kDomain = QStringLiteral("item_attributes");
    static constexpr std::chrono::seconds kBackendReadLimit{4};

    // Starts a load with a cloud pull, and reloads without one whenever the mirror announces the
    // domain (or everything) as changed.
    explicit ItemAttributesNotifier(QObject* parent = nullptr);
    ~ItemAttributesNotifier() override;

    // Later sources win for the same id: local rows, then the mirror, then (online, with a cloud
    // pull) the backend. A failing source is skipped.
    QCoro::Task<> loadAttributes(bool pullCloud = true);

    // Each answers false when refused by the device's permission or not stored, and then leaves
    // the list as it was.
    QCoro::Task<bool> addAttribute(AttributeType type, QString name, std::optional<QString> parentName,
                                   std::optional<QString> shortName = std::nullopt, double conversionRatio = 1.0);
    QCoro::Task<bool> updateAttribute(ItemAttributeModel attribute);
    QCoro::Task<bool> deleteAttribute(QString id);

    QList<ItemAttributeModel> ofType(AttributeType type) const;

    void dispose();

private:
    // Empty on a business switch: the next load brings the new business's list.
    void resetForBusinessSwitch();
    static QList<ItemAttributeModel> sortedByName(QList<ItemAttributeModel> list);

    QMetaObject::Connection m_mirrorChanges;
    quint64 m_generation = 0;
};

ItemAttributesNotifier& itemAttributesProvider(ProviderScope& scope);
ItemAttributesNotifier& itemAttributesProvider();

} // namespace tv
