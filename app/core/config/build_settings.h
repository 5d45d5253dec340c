#pragma once
// Settings of the build: where the backend is and its publishable key. They come from the
// environment or from "settings.ini" in the data folder; none is compiled in as a secret.
#include <QtCore/QString>

namespace tv {

struct BuildSettings {
    QString backendUrl;      // empty: work offline on the local database only
    QString backendKey;      // the backend's publishable key

    bool hasBackend() const { return !backendUrl.isEmpty(); }

    // Environment first (TALVORO_BACKEND_URL, TALVORO_BACKEND_KEY), then the settings file.
    static BuildSettings load(const QString& home);
};

// The domain of the generated addresses that accounts signed up by mobile number carry; no mail
// reaches them. TALVORO_ACCOUNT_DOMAIN, else "talvoro.app".
QString serviceAccountDomain();

} // namespace tv
