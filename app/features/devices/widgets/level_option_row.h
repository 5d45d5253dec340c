#pragma once
#include <QtWidgets/QAbstractButton>

namespace tv {

// One permission level to choose: a radio mark and the level's title. Clicks come only while it
// is enabled; the selected row shows a filled mark and a bolder title.
class LevelOptionRow : public QAbstractButton {
    Q_OBJECT
public:
    LevelOptionRow(int level, const QString& title, QWidget* parent = nullptr);
    int level() const { return m_level; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_level;
    bool m_selected = false;
};

} // namespace tv
