#pragma once
#include "core/platform/desktop/desktop_secure_storage_plugin.h"

namespace tv {

// Secrets in the Windows Credential Manager. File modes do not keep other accounts out on
// Windows, so the fallback file is sealed to this user's Windows account (DPAPI) instead.
class WindowsSecureStoragePlugin : public DesktopSecureStoragePlugin {
    Q_OBJECT
public:
    using DesktopSecureStoragePlugin::DesktopSecureStoragePlugin;

protected:
    std::optional<QByteArray> sealed(const QByteArray& plain) const override;
    std::optional<QByteArray> unsealed(const QByteArray& stored) const override;
};

} // namespace tv
