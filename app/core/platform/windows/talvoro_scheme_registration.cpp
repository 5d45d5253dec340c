/*
 * Registers the running program as the current user's handler for its link scheme. The
 * executable's path is read from Windows, turned into a quoted command and compared with the
 * command already in the registry; only when they differ are three values written. Failures come
 * back as text, success as an empty string.
 */
#include "talvoro_scheme_registration.h"

#include "talvoro_scheme_command.h"

#include <windows.h>

#include <string>
#include <vector>

namespace tv::windows_links {

namespace {

constexpr wchar_t kSchemeKey[] = L"Software\\Classes\\talvoro";
constexpr wchar_t kCommandKey[] = L"Software\\Classes\\talvoro\\shell\\open\\command";

// The running program's own path; never a path from the command line or the environment.
std::wstring schemeRegistrationExePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the path was cut off, so the buffer doubles:
        // 260, 520 and on to 33280, where a path that is still cut off gives an empty string.
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring schemeRegistrationValue(const wchar_t* key, const wchar_t* name)
{
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS
        || bytes < sizeof(wchar_t))
        return {};
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) != ERROR_SUCCESS)
        return {};
    // The byte count includes the terminating null, so "ab" fills three characters; cutting at the
    // first null makes the value comparable with a plain wstring.
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
}

LSTATUS schemeRegistrationWrite(const wchar_t* key, const wchar_t* name, const std::wstring& value)
{
    HKEY handle = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                     nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    // The size must count the terminating null as well, so an empty value is written as 2 bytes.
    const DWORD bytes = DWORD((value.size() + 1) * sizeof(wchar_t));
    status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    RegCloseKey(handle);
    return status;
}

} // namespace

QString registerTalvoroSchemeForCurrentUser()
{
    const std::wstring exe = schemeRegistrationExePath();
    const std::optional<std::wstring> command = schemeOpenCommand(exe);
    if (!command)
        return QStringLiteral("the program's own path could not be read");
    if (schemeRegistrationValue(kCommandKey, nullptr) == *command)
        return {};
    // "URL Protocol" (empty) marks the key as a link scheme rather than a file type.
    const struct {
        const wchar_t* key;
        const wchar_t* name;
        std::wstring value;
    } values[] = {
        {kSchemeKey, nullptr, L"URL:Talvoro"},
        {kSchemeKey, L"URL Protocol", L""},
        {kCommandKey, nullptr, *command},
    };
    // The command goes in last, so a write that fails part way leaves the comparison above unequal
    // and the next call writes all three again.
    for (const auto& v : values) {
        const LSTATUS status = schemeRegistrationWrite(v.key, v.name, v.value);
        if (status != ERROR_SUCCESS)
            return QStringLiteral("the registry refused the link entry (error %1)").arg(long(status));
    }
    return {};
}

} // namespace tv::windows_links
