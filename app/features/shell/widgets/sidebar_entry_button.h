#pragma once
// One entry of the desktop sidebar. Lit, it has a filled background, white semi-bold text and a
// small white dot at its end; going from one look to the other fades over 180 ms.
#include "core/widgets/icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QPushButton>

class QVariantAnimation;

namespace tv {

class SidebarEntryButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kHighlightMs = 180;

    SidebarEntryButton(IconKind icon, const QString& label, QColor ink, QWidget* parent = nullptr);

    // Lights or darkens the entry, fading from the look on show unless told not to.
    void setHighlighted(bool lit, bool animate = true);
    bool isHighlighted() const { return m_lit; }
    // How far the look is from plain (0) to lit (1).
    qreal highlight() const { return m_highlight; }
    bool isAnimating() const;
    QVariantAnimation* highlightAnimation() const { return m_animation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconKind m_icon;
    QString m_label;
    QColor m_ink;
    QVariantAnimation* m_animation;
    qreal m_highlight = 0;
    bool m_lit = false;
};

} // namespace tv
