#pragma once
// Everything one running application owns: its data folder, preferences, secure store, provider
// scope and single services. instance() of a service answers the current context's object, so
// two contexts in one process (two devices in a test) never share state.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tv {

class Preferences;
class ProviderScope;
class SecureStore;

class AppContext : public QObject {
    Q_OBJECT
public:
    // home empty: the TALVORO_HOME folder or the user's data folder. The newest living context
    // becomes the current one.
    explicit AppContext(const QString& home = {}, QObject* parent = nullptr);
    ~AppContext() override;

    static AppContext& current();
    static bool hasCurrent();
    // Makes this context the one that instance() and the providers answer from.
    void makeCurrent();

    // Expires when the context goes: asynchronous work that resumes later checks it before it
    // reaches for the context's services.
    std::weak_ptr<const void> aliveToken() const { return m_alive; }

    const QString& home() const { return m_home; }
    Preferences& preferences() { return *m_preferences; }
    ProviderScope& scope() { return *m_scope; }
    const SecureStore& secureStore() const { return *m_secureStore; }

    // The context's single object of type S, created on first use. A service that takes the
    // context in its constructor keeps it and reaches its siblings through it, so work that
    // resumes after another context became current still talks to its own device.
    template <typename S>
    S& service()
    {
        const std::type_index key(typeid(S));
        if (const auto it = m_services.find(key); it != m_services.end())
            return *static_cast<S*>(it->second);
        S* created = nullptr;
        if constexpr (std::is_constructible_v<S, AppContext&>)
            created = new S(*this);
        else
            created = new S();
        m_services.emplace(key, created);
        m_created.push_back(std::shared_ptr<void>(created, [](void* p) { delete static_cast<S*>(p); }));
        return *created;
    }

private:
    std::shared_ptr<const void> m_alive = std::make_shared<int>(0);
    QString m_home;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<SecureStore> m_secureStore;
    ProviderScope* m_scope;
    std::unordered_map<std::type_index, void*> m_services;
    // Owners in order of creation: destroyed in reverse, so a service goes before those it was
    // built on.
    std::vector<std::shared_ptr<void>> m_created;
    AppContext* m_previous = nullptr;
};

} // namespace tv
