#pragma once
#include "app_router.h"

namespace tv {

class ProviderScope;
struct RouteMemory;

// Owns the one router with its route table, the detail memories and the cashier confinement,
// and refreshes the router whenever the device's cashier answer changes.
class RouterHolder : public QObject {
    Q_OBJECT
public:
    explicit RouterHolder(ProviderScope& scope, QObject* parent = nullptr);
    ~RouterHolder() override;

    AppRouter& router() { return *m_router; }
    int refreshCount() const { return m_refreshCount; }

private:
    std::unique_ptr<RouteMemory> m_memory;
    AppRouter* m_router;
    int m_refreshCount = 0;
    std::optional<bool> m_lastCashier;
};

AppRouter& routerProvider(ProviderScope& scope);
AppRouter& routerProvider();

} // namespace tv
