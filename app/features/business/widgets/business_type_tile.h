#pragma once
#include "core/widgets/icons.h"

#include <QtWidgets/QPushButton>

namespace tv {

// One choice of the business-type grid: its icon above a label of at most two lines. The
// button's text is the label, which is what the business stores.
class BusinessTypeTile : public QPushButton {
    Q_OBJECT
public:
    BusinessTypeTile(const QString& label, IconKind icon, QWidget* parent = nullptr);

    IconKind iconKind() const { return m_icon; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const IconKind m_icon;
};

} // namespace tv
