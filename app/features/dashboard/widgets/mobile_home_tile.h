#pragma once
// One tile of the phone home's grids: a card with a round badge holding the module's icon and the
// module's name under it; a module that comes in a later version carries a small "Soon" mark.
#include "core/widgets/icons.h"

#include <QtWidgets/QAbstractButton>

class QLabel;

namespace tv {

class MobileHomeTile : public QAbstractButton {
    Q_OBJECT
public:
    // label is the English name; it is shown translated.
    MobileHomeTile(const QString& label, IconKind icon, QColor accent, bool small, bool soon, QWidget* parent = nullptr);

    const QString& englishLabel() const { return m_english; }
    QLabel* label() const { return m_label; }
    // The "Soon" mark, or null for a module that is built.
    QLabel* soonMark() const { return m_soon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Below this a caption takes two lines rather than shrink further.
    static constexpr int kLeastCaptionPixels = 10;

    QRectF badgeBox() const;

    QString m_english;
    IconKind m_icon;
    QColor m_accent;
    bool m_small;
    QLabel* m_label;
    int m_labelHeight = 0;
    QLabel* m_soon = nullptr;
};

} // namespace tv
