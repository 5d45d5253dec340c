#pragma once
// The category sheet of the cash entry page: the fixed categories of the entry's direction, the
// business's own (with rename and delete) and those entries already carry. Redraws whenever the
// page changes; stays open while names are added, renamed or deleted.
#include "features/entry_form/widgets/category_choice_sheet.h"

namespace tv {

class CashEntryPage;

class CashCategorySheet : public CategoryChoiceSheet {
    Q_OBJECT
public:
    CashCategorySheet(CashEntryPage& page, QWidget* parent = nullptr);
};

} // namespace tv
