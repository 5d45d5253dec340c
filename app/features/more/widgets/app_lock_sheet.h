#pragma once
// The settings' app-lock choices, and the question for the current PIN a change of lock asks.
#include "core/widgets/bottom_sheet.h"
#include "features/more/state/app_lock_settings.h"

#include <QtCore/QHash>

class QAbstractButton;
class QLabel;

namespace tv {

class AppLockSheet : public BottomSheet {
    Q_OBJECT
public:
    AppLockSheet(AppLockKind current, QWidget* parent = nullptr);

    QAbstractButton* option(AppLockKind kind) const { return m_options.value(kind); }
    // The line under an option that cannot be chosen here ("Not available on this device").
    QLabel* unavailableLine(AppLockKind kind) const { return m_unavailable.value(kind); }
    // Whether the fingerprint check has answered (until then the option waits).
    bool knowsFingerprint() const { return m_fingerprintKnown; }

signals:
    void lockChosen(AppLockKind kind);

private:
    QCoro::Task<> checkFingerprint();

    QHash<AppLockKind, QAbstractButton*> m_options;
    QHash<AppLockKind, QLabel*> m_unavailable;
    bool m_fingerprintKnown = false;
};

// Asks for the current 4-digit PIN over host's window; none when turned down.
QCoro::Task<std::optional<QString>> askCurrentAppPin(QWidget* host);

} // namespace tv
