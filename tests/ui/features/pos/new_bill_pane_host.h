#pragma once
// The new bill's pane on the draft it writes, in a window of its own.
#include "features/pos/services/new_bill_draft.h"
#include "features/pos/widgets/new_bill_pane.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QWidget>

namespace tv::test {

class NewBillPaneHost : public QWidget {
public:
    NewBillPaneHost()
        : draft(new NewBillDraft(this))
        , pane(new NewBillPane(draft, this))
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(pane);
    }
    NewBillDraft* draft;
    NewBillPane* pane;
};

} // namespace tv::test
