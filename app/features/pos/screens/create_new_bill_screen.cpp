#include "create_new_bill_screen.h"

#include "features/pos/widgets/new_bill_draft.h"
#include "features/pos/widgets/new_bill_pane.h"

namespace tv {

CreateNewBillScreen::CreateNewBillScreen(QWidget* parent)
    : QWidget(parent)
    , m_draft(new NewBillDraft(this))
    , m_billPane(new NewBillPane(m_draft, this))
{
}

} // namespace tv
