#pragma once
// The phone's five tabs under a tab page (home, reports, counter, wallet, More): the page's own tab
// marked, each other one leading to its page.
#include <QtCore/QList>
#include <QtWidgets/QFrame>

class QToolButton;

namespace tv {

class MobileTabBar : public QFrame {
    Q_OBJECT
public:
    enum Tab { home, reports, pos, wallet, more };

    // name is the bar's object name; each item is named itemPrefix followed by its English caption.
    MobileTabBar(Tab selected, const QString& name, const QString& itemPrefix, QWidget* parent);

    QToolButton* item(int index) const;

private:
    void open(int index);

    Tab m_selected;
    QList<QToolButton*> m_items;
};

} // namespace tv
