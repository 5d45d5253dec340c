#include "new_bill_pane.h"

#include "new_bill_draft.h"

namespace tv {

NewBillPane::NewBillPane(NewBillDraft* draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
{
}

void NewBillPane::fillStartValues()
{
}

} // namespace tv
