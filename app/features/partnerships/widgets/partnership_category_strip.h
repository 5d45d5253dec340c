#pragma once
// The workspace's strip of tab chips between two arrows. The arrows only slide the row (a fixed
// step, within its ends); a chip asks for its tab. The selected chip is the tab on screen.
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QPropertyAnimation;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QToolButton;

namespace tv {

class PartnershipCategoryStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideStep = 260;
    static constexpr int kSlideMs = 250;

    // titles in English, shown translated.
    explicit PartnershipCategoryStrip(QStringList titles, QWidget* parent = nullptr);

    void setCurrent(int index);
    int current() const { return m_current; }
    // What the arrows do: slides the row one step back or forward, stopping at its ends.
    void slide(bool forward);

    QPushButton* chip(int index) const { return m_chips.value(index); }
    QToolButton* previousArrow() const { return m_previous; }
    QToolButton* nextArrow() const { return m_next; }
    QScrollBar* rowScrollBar() const;
    // Where a slide is heading (the position itself once it ended).
    int slideTarget() const;

signals:
    // A chip was pressed, the selected one too.
    void chipPressed(int index);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retext();
    void restyle();

    QStringList m_titles;
    int m_current = 0;
    QScrollArea* m_scroll = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QList<QPushButton*> m_chips;
    QPropertyAnimation* m_slide = nullptr;
};

} // namespace tv
