#pragma once
// The More tab at "/more": the active business's card with its editor, the shortcuts to the
// recycle bin, the devices and the backup, the referral banner, the links to the modules and
// the account's pages, sign-out, the follow-us buttons and the version. It stores nothing: it
// shows the business state and hands every tap to a sheet, a dialog or the router.
#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace tv {

class EntityAvatar;
class MobileTabBar;

class MoreScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kVersion = QStringLiteral("9.5.0");
    static constexpr int kMaxContentWidth = 960;

    explicit MoreScreen(QWidget* parent = nullptr);

    // The controls by their English label: the action cards, the link rows and the follow-us
    // buttons; nullptr when there is none (a follow-us button whose address is not set).
    QPushButton* control(const QString& label) const;
    QToolButton* barItem(int index) const;
    QPushButton* businessCard() const { return m_card; }
    EntityAvatar* businessLogo() const { return m_logo; }

    // Asks, syncs what is waiting and goes to "/login" only after a completed sign-out.
    QCoro::Task<> logout();

private:
    void refresh();
    QWidget* buildHeader();
    QWidget* buildBusinessCard();
    QWidget* buildActionCards();
    QWidget* buildLinks();
    QWidget* buildFoot();
    QWidget* buildBottomBar();
    void launchSocialUrl(const QString& address);

    QPushButton* m_card = nullptr;
    EntityAvatar* m_logo = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_since = nullptr;
    QHash<QString, QPushButton*> m_controls;
    MobileTabBar* m_bar = nullptr;
    bool m_signingOut = false;
};

void registerMoreScreenPage();

} // namespace tv
