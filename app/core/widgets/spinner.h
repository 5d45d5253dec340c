#pragma once
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

class QVariantAnimation;

namespace tv {

// The small circular "working on it" indicator: an arc that turns for as long as it is visible.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int diameter = 24, QWidget* parent = nullptr);

    void setDiameter(int diameter);
    int diameter() const { return m_diameter; }
    // Unset: the theme's primary colour.
    void setColor(std::optional<QColor> color);
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter = 24;
    std::optional<QColor> m_color;
    QVariantAnimation* m_turn;
};

} // namespace tv
