#pragma once
#include <QtCore/QString>

namespace tv::windows_links {

// Makes Windows hand links of the "talvoro" scheme to this program, for the current user only
// (HKCU\Software\Classes\talvoro, no administrator rights needed). Written only when the entry
// names another program or none. An empty answer when done, else why not.
QString registerTalvoroSchemeForCurrentUser();

} // namespace tv::windows_links
