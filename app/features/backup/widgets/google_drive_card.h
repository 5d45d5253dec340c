#pragma once
// The Google Drive card: the mark, the connection state, and either the connected account (with
// its refresh) and the Disconnect pill, or the prompt and button that connect one.
#include "features/backup/models/google_account.h"

#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QToolButton;

namespace tv {

class EntityAvatar;
class KitButton;

class GoogleDriveCard : public QFrame {
    Q_OBJECT
public:
    explicit GoogleDriveCard(QWidget* parent = nullptr);

    // actionsEnabled: off while another backup operation runs.
    void showAccount(const std::optional<DesktopGoogleSignInAccount>& account, bool connecting, bool actionsEnabled);

    KitButton* connectButton() const { return m_connect; }
    QToolButton* disconnectPill() const { return m_disconnect; }
    QToolButton* refreshButton() const { return m_refresh; }
    EntityAvatar* avatar() const { return m_avatar; }

signals:
    void connectRequested();
    void disconnectRequested();
    void refreshRequested();

private:
    QLabel* m_stateText = nullptr;
    QLabel* m_stateMark = nullptr;
    QToolButton* m_disconnect = nullptr;
    QWidget* m_accountRow = nullptr;
    EntityAvatar* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
    QToolButton* m_refresh = nullptr;
    QWidget* m_prompt = nullptr;
    KitButton* m_connect = nullptr;
};

} // namespace tv
