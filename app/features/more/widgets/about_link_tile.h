#pragma once
// One row of the About and Help pages' cards: an icon, a title of up to two lines, an optional
// one-line subtitle and a chevron; a click or the keys run the row's action.
#include "core/widgets/icons.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>

namespace tv {

class ElidedLabel;

class AboutLinkTile : public QAbstractButton {
    Q_OBJECT
public:
    AboutLinkTile(IconKind icon, const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    QString title() const;
    // Empty when the row has none.
    QString subtitle() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle = nullptr;
};

// The rows in a card, a thin divider between each two that are shown.
class AboutTileCard : public QFrame {
    Q_OBJECT
public:
    explicit AboutTileCard(QWidget* parent = nullptr);
    // Adds the row; a hidden row takes no place and no divider.
    void addTile(AboutLinkTile* tile, bool shown);
    // Whether any row is shown: a card of none is hidden.
    bool hasShownTiles() const;

private:
    void placeDividers();

    QList<AboutLinkTile*> m_tiles;
    QList<QWidget*> m_dividers;
};

} // namespace tv
