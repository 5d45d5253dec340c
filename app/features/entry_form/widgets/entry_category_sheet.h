#pragma once
// The category sheet of the entry form: the fixed and the business's own categories of the form's
// direction (own ones with edit and delete). Redraws itself whenever the form's state changes; an
// added name is chosen and closes the sheet.
#include "features/entry_form/widgets/category_choice_sheet.h"

namespace tv {

class EntryFormNotifier;

class EntryCategorySheet : public CategoryChoiceSheet {
    Q_OBJECT
public:
    EntryCategorySheet(EntryFormNotifier& form, QWidget* parent = nullptr);
};

} // namespace tv
