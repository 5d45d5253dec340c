#pragma once
#include "icons.h"

#include <QtWidgets/QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace tv {

class ElidedLabel;
// The bar at the top of a full page: back arrow, centred title, room for actions.
class AppBar : public QWidget {
    Q_OBJECT
public:
    explicit AppBar(const QString& title, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    // Pages that must not be left by a back step hide the arrow; the title stays centred.
    void setBackVisible(bool visible);
    QLabel* titleLabel() const;

protected:
    void changeEvent(QEvent* event) override;

signals:
    void backRequested();

private:
    void fitTitleLines();

    ElidedLabel* m_title;
    QToolButton* m_back;
};

// An action of a coloured bar: the icon in white, its tip also its accessible name.
QToolButton* appBarTool(IconKind icon, const QString& tip, const char* objectName, QWidget* parent);

// An action of a coloured bar that names itself beside its icon (white, bold); greyed when off.
QToolButton* appBarTextAction(IconKind icon, const QString& text, const char* objectName, QWidget* parent);

// A page's own bar in the app bar's look, 56 px high, for pages that lay out their tools
// themselves; *row takes them, left to right.
QWidget* toolAppBar(const char* objectName, QWidget* parent, QHBoxLayout** row);

// Back arrow of a full page: pop the router's page if it can, else go to "/dashboard".
void goBackOrDashboard();

} // namespace tv
