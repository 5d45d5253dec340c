#pragma once
// One row of the bank lists: the bank's badge in its brand colour (or an icon), its title and a
// chevron, the whole row one button.
#include <QtWidgets/QAbstractButton>

#include <optional>

#include "core/widgets/icons.h"

namespace tv {

class BankTile : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString title;
        QString badge;
        QColor brand;
        std::optional<IconKind> icon{};
        // Code of more than three characters: the badge's text is drawn smaller.
        bool longCode = false;
    };
    BankTile(Look look, QWidget* parent);
    const Look& look() const { return m_look; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

} // namespace tv
