#pragma once
// The round follow-us button of the More tab's foot: a three-colour gradient with a solid shadow
// and a glow below it, which sinks while pressed and runs its action on release.
#include "core/widgets/icons.h"

#include <QtGui/QColor>
#include <QtWidgets/QPushButton>

#include <array>

class QVariantAnimation;

namespace tv {

class SocialRoundButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kDiameter = 36;

    struct Colours {
        std::array<QColor, 3> gradient; // light to dark, top-left to bottom-right
        QColor shadow;
        QColor glow;
    };
    static Colours greens();
    static Colours blues();
    static Colours reds();

    SocialRoundButton(IconKind icon, Colours colours, int iconInset, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // 0 at rest, 1 fully pressed.
    double pressDepth() const { return m_depth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconKind m_icon;
    Colours m_colours;
    int m_inset;
    double m_depth = 0;
    QVariantAnimation* m_press;
};

} // namespace tv
