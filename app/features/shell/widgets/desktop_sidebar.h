#pragma once
// The dark navigation column of the desktop frame: the brand, every module, the system entries,
// the active business's card and the footer.
#include "features/shell/models/sidebar_entries.h"

#include <QtWidgets/QFrame>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tv {

class EntityAvatar;
class SidebarEntryButton;

class DesktopSidebar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;

    // A sidebar built right after another one showed a different page starts from that page's
    // highlight and fades to its own, so a move between pages reads as the highlight moving.
    DesktopSidebar(QString currentRoute, QWidget* parent = nullptr);

    // The entry buttons on show, in order.
    QList<QPushButton*> entryButtons() const;
    QPushButton* entryButton(const QString& label) const;
    // The page on show changed under the same frame (a tab of one page): the highlight fades over.
    void setCurrentRoute(const QString& route);
    const QString& currentRoute() const { return m_currentRoute; }
    // Whether a highlight is still fading.
    bool isAnimating() const;
    QWidget* businessCard() const { return m_card; }
    QLabel* businessCardSubtitle() const { return m_cardSubtitle; }

    void refresh();

signals:
    void actionRequested(tv::SidebarAction action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildEntries(bool owner);
    void light(const QString& route, bool animate);
    QList<SidebarEntryButton*> routeButtons() const;
    void navigate(const QString& route);

    QString m_currentRoute;
    QString m_litRoute; // the route the entries are lit for, or fading to
    QVBoxLayout* m_entries;
    QScrollArea* m_scroll;
    QWidget* m_card;
    EntityAvatar* m_cardAvatar;
    QLabel* m_cardName;
    QLabel* m_cardSubtitle;
    bool m_owner = false;
    bool m_builtOnce = false;
    bool m_withMultiDevice = false;
};

} // namespace tv
