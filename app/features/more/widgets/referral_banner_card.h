#pragma once
// The More screen's "Refer a Friend" banner: the user's code and a tap that opens the referral
// sheet; its first showing starts the first load of the referral figures.
#include <QtWidgets/QWidget>

class QLabel;

namespace tv {

class ReferralBannerCard : public QWidget {
    Q_OBJECT
public:
    explicit ReferralBannerCard(QWidget* parent = nullptr);

    QLabel* codeLabel() const { return m_code; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void openSheet();
    void enter();

    QLabel* m_mark;
    QLabel* m_title;
    QLabel* m_line;
    QLabel* m_code;
    QLabel* m_copyMark;
    QLabel* m_shareMark;
    bool m_entered = false;
};

} // namespace tv
