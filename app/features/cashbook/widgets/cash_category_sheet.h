#pragma once
// The category sheet of the cash entry page: "Choose One Category" over the fixed categories of
// the entry's direction, the business's own (with rename and delete) and those entries already
// carry, then "ADD NEW CATEGORY". Redraws whenever the page changes; stays open while names are
// added, renamed or deleted.
#include "core/widgets/bottom_sheet.h"

#include <QCoro/QCoroTask>

class QVBoxLayout;

namespace tv {

class CashEntryPage;

class CashCategorySheet : public BottomSheet {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Choose One Category");
    static inline const QString kAdd = QStringLiteral("ADD NEW CATEGORY");

    CashCategorySheet(CashEntryPage& page, QWidget* parent = nullptr);

private:
    void rebuild();
    QCoro::Task<> addNew();
    QCoro::Task<> edit(QString name);

    CashEntryPage& m_page;
    QVBoxLayout* m_rows;
};

} // namespace tv
