#pragma once
// The refer-a-friend row of the More screen's link list: the code and a tap that opens the
// referral sheet.
#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

class ReferFriendRow : public QWidget {
    Q_OBJECT
public:
    explicit ReferFriendRow(QWidget* parent = nullptr);

    QLabel* subtitleLabel() const { return m_subtitle; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void restyle();
    void openSheet();

    QLabel* m_mark;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_share;
};

} // namespace tv
