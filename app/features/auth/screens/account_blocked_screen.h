#pragma once
#include "features/auth/models/account_block_check.h"

#include <QCoro/QCoroTask>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tv {

class KitButton;

// What a blocked owner sees: why the account is blocked, the support helpline by call and
// WhatsApp, and a check whether the support desk has lifted the block. It cannot be left by a
// back step; only "Return to Login Screen" or a lifted block leave it, both to the login. An
// address the server does not confirm is never taken for a lifted block: the page stays.
class AccountBlockedScreen : public QWidget {
    Q_OBJECT
public:
    // The sign-in store's answer: free again, still blocked, or an address it does not confirm.
    using StatusCheck = std::function<QCoro::Task<AccountBlockCheck>(std::optional<QString> email)>;

    explicit AccountBlockedScreen(std::optional<QString> email = std::nullopt, std::optional<QString> mobile = std::nullopt,
                                  QWidget* parent = nullptr);

    const std::optional<QString>& email() const { return m_email; }
    const std::optional<QString>& mobile() const { return m_mobile; }
    bool isChecking() const { return m_checking; }
    // The sign-in store's check unless replaced.
    void setStatusCheck(StatusCheck check) { m_statusCheck = std::move(check); }

    QString dialLink() const;
    QString whatsAppLink() const;

    QCoro::Task<> checkStatus();
    // Opens the link in the system's handler; says so when none takes it.
    QCoro::Task<> launch(QString link);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setChecking(bool checking);
    void restyle();

    const std::optional<QString> m_email;
    const std::optional<QString> m_mobile;
    StatusCheck m_statusCheck;
    bool m_checking = false;

    KitButton* m_check;
};

} // namespace tv
