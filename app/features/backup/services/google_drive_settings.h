#pragma once
// Where Google's sign-in and Drive services are, and the desktop OAuth client that signs in to
// them. Settings of the build: the environment first, then "settings.ini" in the data folder, then
// Google's own addresses. The client has no built-in value: without one, sign-in says so.
#include <QtCore/QString>

namespace tv {

struct GoogleDriveSettings {
    QString clientId;
    QString clientSecret;
    QString authBase = QStringLiteral("https://accounts.google.com");  // the consent page
    QString tokenBase = QStringLiteral("https://oauth2.googleapis.com"); // code and refresh exchanges
    QString apiBase = QStringLiteral("https://www.googleapis.com");      // the profile and Drive

    // TALVORO_GOOGLE_CLIENT_ID, TALVORO_GOOGLE_CLIENT_SECRET, TALVORO_GOOGLE_AUTH_BASE,
    // TALVORO_GOOGLE_TOKEN_BASE, TALVORO_GOOGLE_API_BASE; in the file the [google] group.
    static GoogleDriveSettings load(const QString& home);
};

} // namespace tv
