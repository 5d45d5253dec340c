#pragma once
// The command Windows runs for a link of the "talvoro" scheme. Kept apart from the registry
// writes so its quoting is checked on every build machine.
#include <optional>
#include <string>

namespace tv::windows_links {

// "<exe>" "%1": the program's own path in quotes, so a folder with blanks stays one word, and the
// link in quotes, so it arrives as one argument. A path holding a quote (no Windows file name
// can) or none at all gives no command.
inline std::optional<std::wstring> schemeOpenCommand(const std::wstring& exePath)
{
    if (exePath.empty() || exePath.find(L'"') != std::wstring::npos)
        return std::nullopt;
    return L"\"" + exePath + L"\" \"%1\"";
}

} // namespace tv::windows_links
