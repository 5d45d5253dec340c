#pragma once
// The client of the hosted backend. Without a configured URL the application works offline.
#include "core/config/build_settings.h"

#include <QCoro/QCoroTask>

namespace tv {

class BackendClient {
public:
    static BackendClient& instance();

    // Takes the endpoint and publishable key; throws on an unusable setting.
    QCoro::Task<> initialize(BuildSettings settings);
    bool isConfigured() const { return m_settings.hasBackend(); }
    const BuildSettings& settings() const { return m_settings; }

private:
    BuildSettings m_settings;
};

} // namespace tv
