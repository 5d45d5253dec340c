#pragma once
// Where the owner sees their businesses, switches the active one, edits or deletes one and
// starts adding another. Reloads the list each time it opens.
#include "core/widgets/bottom_sheet.h"
#include "features/business/models/business.h"

#include <QCoro/QCoroTask>

class QLabel;
class QVBoxLayout;

namespace tv {

class KitButton;

class BusinessSelectionSheet : public BottomSheet {
    Q_OBJECT
public:
    explicit BusinessSelectionSheet(QWidget* parent);
    // Opens the sheet over context's window; returns at once.
    static BusinessSelectionSheet* show(QWidget* context);

    // The tile of each business on show, in the list's order.
    QList<QWidget*> tiles() const { return m_tiles; }
    QWidget* tileFor(const QString& businessId) const;

    QCoro::Task<> chooseBusiness(QString businessId);
    // The options of one business: edit, set as active, delete (only with more than one).
    void showOptions(const Business& business);
    QCoro::Task<> confirmDelete(Business business);
    QCoro::Task<> openAddBusiness();

protected:
    QRect panelGeometry(const QSize& overlay) const override;

private:
    void refresh();
    QWidget* buildTile(const Business& business, int position, bool active);

    QLabel* m_count;
    QVBoxLayout* m_list;
    KitButton* m_add;
    QList<QWidget*> m_tiles;
};

} // namespace tv
