#pragma once
// The bar across the top of the desktop frame: greeting or title, today's date, the theme and
// notification buttons and the account menu.
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QMenu;
class QToolButton;

namespace tv {

class EntityAvatar;
class UnreadBellBadge;

class DesktopHeader : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit DesktopHeader(std::optional<QString> title, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QToolButton* themeButton() const { return m_theme; }
    QToolButton* accountButton() const { return m_account; }
    // Rebuilt at each refresh; its actions carry the entry's value as data ("edit_profile", ...).
    QMenu* accountMenu() const { return m_menu; }

    void refresh();
    // A page whose tabs stand for different entries changes its title with the tab.
    void setFixedTitle(std::optional<QString> title);
    void openAccountMenu();

private:
    void buildMenu(const QString& displayName, const QString& businessName);
    void addLanguageMenu();
    void runMenuEntry(const QString& value);

    std::optional<QString> m_fixedTitle;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_date;
    QToolButton* m_theme;
    QToolButton* m_bell;
    UnreadBellBadge* m_bellBadge;
    QToolButton* m_account;
    EntityAvatar* m_avatar;
    QMenu* m_menu;
};

} // namespace tv
