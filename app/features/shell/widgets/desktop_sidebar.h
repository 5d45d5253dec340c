#pragma once
// The dark navigation column of the desktop frame: the brand, every module, the system entries,
// the active business's card and the footer.
#include "features/shell/models/sidebar_entries.h"

#include <QtWidgets/QFrame>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tv {

class EntityAvatar;

class DesktopSidebar : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;

    DesktopSidebar(QString currentRoute, QWidget* parent = nullptr);

    // The entry buttons on show, in order.
    QList<QPushButton*> entryButtons() const;
    QPushButton* entryButton(const QString& label) const;
    QWidget* businessCard() const { return m_card; }
    QLabel* businessCardSubtitle() const { return m_cardSubtitle; }

    void refresh();

signals:
    void actionRequested(tv::SidebarAction action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildEntries(bool owner);
    void navigate(const QString& route);

    QString m_currentRoute;
    QVBoxLayout* m_entries;
    QWidget* m_card;
    EntityAvatar* m_cardAvatar;
    QLabel* m_cardName;
    QLabel* m_cardSubtitle;
    bool m_owner = false;
    bool m_builtOnce = false;
    bool m_withMultiDevice = false;
};

} // namespace tv
