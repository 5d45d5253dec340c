#pragma once
// The rail of category tiles beside the counter's products: "All", the catalogue's categories and
// the counter's own bill categories in one sorted list, and the add tile. The counter's own ones
// (the "bills" list) are added, renamed and deleted here; the catalogue's are edited elsewhere.
#include <QCoro/QCoroTask>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <QtGui/QFont>

class QAbstractButton;
class QVBoxLayout;

namespace tv {

struct ItemAttributeModel;

// The union of the counter's categories and the catalogue's category names (active or not),
// exact duplicates once, in plain character order (capitals before small letters).
QStringList counterRailNames(const QStringList& counterCategories, const QList<ItemAttributeModel>& attributes);

// How a tile writes its name in a box this wide: two lines at most, each of which fits whole. A
// word wider than the box takes a smaller font (down to 70% of the tile's) before it is cut with
// an ellipsis, so no name loses its first letter to a centred overflow.
struct RailTileText {
    QFont font;
    QString text; // lines joined by "\n"
};
RailTileText railTileText(const QString& name, const QFont& tileFont, int width);

class CounterCategoryRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 84;
    static constexpr int kLongPressMs = 500;

    // Loads the counter's categories without waiting; redraws when the catalogue changes.
    explicit CounterCategoryRail(QWidget* parent = nullptr);

    const QString& selectedCategory() const { return m_selected; }
    const QStringList& counterCategories() const { return m_counterCategories; }
    // The tiles in rail order: "All", the names, then the add tile.
    QList<QAbstractButton*> tiles() const;
    void select(const QString& name);

    QCoro::Task<> loadPosCategories();
    QCoro::Task<> addPosCategory(QString name);
    QCoro::Task<> renamePosCategory(QString oldName, QString newName);
    QCoro::Task<> deletePosCategory(QString name);

    void showAddCategoryDialog();
    void showEditCategoryDialog(const QString& name);
    // The long-press actions of a counter category: edit or delete it.
    void showCategoryActions(const QString& name);

signals:
    void selectionChanged(const QString& name);

private:
    void rebuild();
    QAbstractButton* buildTile(const QString& name, bool selected, bool isCustom);
    // Asks for a name in a dialog; onName hears the trimmed, non-blank text.
    void askForName(const QString& title, const QString& initial, const QString& actionLabel, const char* objectName,
                    std::function<void(const QString&)> onName);

    QString m_selected;
    QStringList m_counterCategories;
    QVBoxLayout* m_column;
};

} // namespace tv
