/*
 * Tells whether the desktop has an application for a URL scheme by reading the freedesktop
 * association files itself. ofThisSession() collects folders, browser variable and program lookup
 * from the environment into a Places, and hasHandler() judges from that: sandbox first, then the
 * association files, then browser fallbacks for web links. No result is kept between calls, so a
 * newly installed application counts the next time.
 */
#include "xdg_scheme_handlers.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>

namespace tv {

namespace {

// An empty variable counts as unset, and empty parts are dropped: "/a::/b" gives /a and /b.
QStringList dirsFrom(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts);
}

// These variables name a single folder, so the value is not split at colons.
QString homeDir(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + fallbackUnderHome : value;
}

// Whether a key-file's group lists an application for the key: "key=app.desktop;…".
bool listsApplication(const QString& path, const QStringList& groups, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Cuts off both brackets: "[MIME Cache]" becomes "MIME Cache". The flag then holds
            // until the next group header.
            inGroup = groups.contains(line.mid(1, line.size() - 2));
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // A position of 0 or below means an empty key or no equals sign at all.
        if (eq <= 0 || line.left(eq).trimmed() != key)
            continue;
        const QStringList apps = line.mid(eq + 1).split(u';', Qt::SkipEmptyParts);
        // An entry such as "text/html=;" names no application, so the search goes on to later
        // lines.
        if (std::any_of(apps.begin(), apps.end(), [](const QString& a) { return !a.trimmed().isEmpty(); }))
            return true;
    }
    return false;
}

// Whether a .desktop file declares the MIME type among its "MimeType=" list.
bool declares(const QString& path, const QString& mimeType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The 9 is the length of "MimeType=". Whole list entries are compared, so a longer type
        // that merely starts the same does not match.
        if (line.startsWith(QLatin1String("MimeType=")) && line.mid(9).split(u';', Qt::SkipEmptyParts).contains(mimeType))
            return true;
    }
    return false;
}

} // namespace

XdgSchemeHandlers::Places XdgSchemeHandlers::ofThisSession()
{
    Places p;
    p.configDirs << homeDir("XDG_CONFIG_HOME", QStringLiteral("/.config")) << dirsFrom("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    const QStringList dataDirs = QStringList{homeDir("XDG_DATA_HOME", QStringLiteral("/.local/share"))}
                                 + dirsFrom("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& d : dataDirs)
        p.applicationDirs << d + QStringLiteral("/applications");
    p.browserVariable = qEnvironmentVariable("DEFAULT_BROWSER");
    if (p.browserVariable.isEmpty())
        p.browserVariable = qEnvironmentVariable("BROWSER");
    // Looks the name up in PATH. Being a member of Places, the lookup can be replaced along with
    // the folders.
    p.hasProgram = [](const QString& name) { return !QStandardPaths::findExecutable(name).isEmpty(); };
    // Flatpak puts this file at the root of its sandboxes.
    p.sandboxed = QFile::exists(QStringLiteral("/.flatpak-info"));
    return p;
}

// Stops at the first hit, trying the small mimeapps.list files before the caches and the slower
// walk through .desktop files.
bool XdgSchemeHandlers::associated(const QString& mimeType) const
{
    const QStringList listGroups{QStringLiteral("Default Applications"), QStringLiteral("Added Associations")};
    QStringList lists;
    for (const QString& d : m_places.configDirs)
        lists << d + QStringLiteral("/mimeapps.list");
    for (const QString& d : m_places.applicationDirs)
        lists << d + QStringLiteral("/mimeapps.list");
    for (const QString& list : lists)
        if (listsApplication(list, listGroups, mimeType))
            return true;
    for (const QString& d : m_places.applicationDirs) {
        if (listsApplication(d + QStringLiteral("/mimeinfo.cache"), {QStringLiteral("MIME Cache")}, mimeType))
            return true;
        // A .desktop file installed by hand is in no cache until the cache is built again.
        QDirIterator it(d, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (declares(it.next(), mimeType))
                return true;
    }
    return false;
}

bool XdgSchemeHandlers::hasHandler(const QString& scheme) const
{
    // The comparisons below are case-sensitive, so "HTTPS" has to become "https" first.
    const QString s = scheme.toLower();
    if (s.isEmpty())
        return false;
    // Inside the sandbox the host's association files are not the ones seen here, so a lookup
    // could wrongly refuse; the link is left to the opener.
    if (m_places.sandboxed)
        return true;
    // For "mailto" this looks up "x-scheme-handler/mailto".
    if (associated(QStringLiteral("x-scheme-handler/") + s))
        return true;
    // Only web links go on to the browser fallbacks; for any other scheme the association files
    // have the last word.
    if (s != QLatin1String("http") && s != QLatin1String("https"))
        return false;
    // A browser variable counts by being set; its program is not looked up. An application for
    // HTML pages is also taken as a browser.
    if (!m_places.browserVariable.isEmpty() || associated(QStringLiteral("text/html")))
        return true;
    static const char* const browsers[] = {"x-www-browser", "www-browser", "firefox", "chromium", "google-chrome", "brave-browser"};
    // Calling an empty std::function would throw, so a Places without a lookup answers false here.
    return m_places.hasProgram && std::any_of(std::begin(browsers), std::end(browsers), [this](const char* b) {
               return m_places.hasProgram(QString::fromLatin1(b));
           });
}

} // namespace tv
