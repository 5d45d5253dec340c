#pragma once
// What the basket's line rows share, at the counter and at checkout: a "-" and a "+" button of
// their own on each row and the rest of the card that opens the line, and the look of the two
// buttons.
#include <QtWidgets/QStyledItemDelegate>

namespace tv {

struct ThemeColors;

class CartLineStepDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The round or rounded-square step button with its minus or plus.
    enum class StepShape { circle, roundedSquare };
    static void paintStepButton(QPainter& p, const QRect& box, bool plus, const ThemeColors& c, StepShape shape);
    // The line's card: rounded, its border stronger when chosen, in the accent with the keys.
    static void paintLineCard(QPainter& p, const QRect& card, QStyle::State state, const ThemeColors& c);
    static QFont sizedFont(QFont f, int pixels, QFont::Weight weight = QFont::Normal);
    // The face of a line's name, and how much taller than its Latin 20 px its line stands in the
    // tallest script (an Urdu name): the row grows by that rather than cut the name at its foot.
    static QFont nameFont(const QFont& base);
    static int nameLineExtra();

signals:
    void minusClicked(const QString& lineKey);
    void plusClicked(const QString& lineKey);
    void lineClicked(const QString& lineKey);

protected:
    struct StepHits {
        QRect card, minus, plus;
    };
    virtual StepHits hitsOf(const QRect& row, Qt::LayoutDirection direction) const = 0;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
};

} // namespace tv
