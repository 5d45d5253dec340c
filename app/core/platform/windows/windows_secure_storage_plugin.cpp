/*
 * Encrypts and decrypts stored bytes with the Windows data protection API. Both directions share
 * one helper that wraps the input, runs the given call, copies the output and releases the buffer
 * Windows allocated; a refused call gives nullopt, which callers can tell from empty bytes.
 */
#include "windows_secure_storage_plugin.h"

#include <windows.h>
#include <dpapi.h>

namespace tv {

namespace {

// One DPAPI call over a byte array; nothing when Windows refuses.
template <typename Call>
std::optional<QByteArray> windowsSecretsThroughDpapi(const QByteArray& input, Call call)
{
    DATA_BLOB in{DWORD(input.size()), reinterpret_cast<BYTE*>(const_cast<char*>(input.constData()))};
    DATA_BLOB out{0, nullptr};
    if (!call(&in, &out))
        return std::nullopt;
    QByteArray result(reinterpret_cast<const char*>(out.pbData), qsizetype(out.cbData));
    // The output may be the plain secret, so it is wiped before its memory goes back through
    // LocalFree.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return result;
}

} // namespace

std::optional<QByteArray> WindowsSecureStoragePlugin::sealed(const QByteArray& plain) const
{
    return windowsSecretsThroughDpapi(plain, [](DATA_BLOB* in, DATA_BLOB* out) {
        return CryptProtectData(in, L"Talvoro", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, out) != FALSE;
    });
}

std::optional<QByteArray> WindowsSecureStoragePlugin::unsealed(const QByteArray& stored) const
{
    // Empty input holds no sealed blob to open, so it is answered as an empty success instead of a
    // refusal.
    if (stored.isEmpty())
        return QByteArray();
    return windowsSecretsThroughDpapi(stored, [](DATA_BLOB* in, DATA_BLOB* out) {
        return CryptUnprotectData(in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, out) != FALSE;
    });
}

} // namespace tv

#include "moc_windows_secure_storage_plugin.cpp"
