#pragma once
// The unread count on a bell button: a small red pill at the bell's upper end corner that follows
// the inbox and hides while nothing is unread.
#include <QtWidgets/QLabel>

class QToolButton;

namespace tv {

class UnreadBellBadge : public QLabel {
    Q_OBJECT
public:
    // Lives on the bell, as its child.
    explicit UnreadBellBadge(QToolButton* bell);

    // The count as the inbox holds it now.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QToolButton* m_bell;
};

} // namespace tv
