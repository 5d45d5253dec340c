#pragma once
// Whether the desktop has an application for a link's scheme ("whatsapp", "sms", "https"), read
// from the freedesktop association files. The desktop's opener starts for any link and only then
// finds nothing to hand it to, so asking it says nothing; these files do.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace tv {

class XdgSchemeHandlers {
public:
    struct Places {
        // Folders that hold mimeapps.list: the user's configuration first, then the system's.
        QStringList configDirs{};
        // "applications" folders: their mimeapps.list, mimeinfo.cache and .desktop files.
        QStringList applicationDirs{};
        // A browser the environment names ($BROWSER, $DEFAULT_BROWSER), which takes web links.
        QString browserVariable{};
        // Whether a program of this name is on the path.
        std::function<bool(const QString&)> hasProgram{};
        // A sandboxed application cannot see the host's files; the sandbox's portal decides.
        bool sandboxed = false;
    };
    // The places of this session, after the XDG base directory rules.
    static Places ofThisSession();

    explicit XdgSchemeHandlers(Places places) : m_places(std::move(places)) {}

    // True when some application is registered for the scheme; for web links also a browser the
    // environment names or one of the usual browser programs. Sandboxed: always true.
    bool hasHandler(const QString& scheme) const;

private:
    bool associated(const QString& mimeType) const;

    Places m_places;
};

} // namespace tv
