#pragma once
// The one container of the application's notifiers. A provider is a typed accessor that creates
// its notifier on first use; a family keys it by an argument. resetAll() disposes every notifier
// not kept alive so the next read starts fresh; AppResetService calls it on a business switch
// and a sign-out, beside the reset hooks of the kept stores.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <map>
#include <typeindex>

namespace tv {

class AppContext;

enum class KeepAlive { no, yes };

class ProviderScope : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ProviderScope() override;

    // The application context whose scope this is; its stores are made for that context.
    AppContext& context() const;

    template <typename N>
    N& get(std::function<N*()> create, KeepAlive keep = KeepAlive::no, const QString& familyKey = {})
    {
        const Key key{std::type_index(typeid(N)), familyKey};
        if (auto it = m_entries.find(key); it != m_entries.end())
            return *static_cast<N*>(it->second.object);
        N* created = create();
        created->setParent(this);
        m_entries.emplace(key, Entry{created, keep == KeepAlive::yes});
        return *created;
    }

    template <typename N>
    bool contains(const QString& familyKey = {}) const
    {
        return m_entries.count(Key{std::type_index(typeid(N)), familyKey}) > 0;
    }

    // Disposes every notifier that is not kept alive; announces aboutToReset() first. Only the
    // reset service calls it, so a switch or sign-out resets everything in one pass.
    void resetAll();
    int size() const { return int(m_entries.size()); }

signals:
    void aboutToReset();
    void wasReset();

private:
    struct Key {
        std::type_index type;
        QString family;
        bool operator<(const Key& o) const { return type != o.type ? type < o.type : family < o.family; }
    };
    struct Entry {
        QObject* object;
        bool keepAlive;
    };
    std::map<Key, Entry> m_entries;
};

} // namespace tv
