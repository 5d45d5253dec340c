#pragma once
// The bill side of the new-bill screen: the bill number, date and customer, the lines with their
// steppers and editor, the discount, tax and other-charges pills with their dialogs, the payment
// method, the amount received, the note, the totals and "SAVE & PREVIEW BILL", which hands the
// bill to the bill preview. It reads and writes the screen's NewBillDraft.
#include <QtWidgets/QWidget>

namespace tv {

class NewBillDraft;

class NewBillPane : public QWidget {
    Q_OBJECT
public:
    NewBillPane(NewBillDraft* draft, QWidget* parent = nullptr);

    // Once, after the screen's first frame: proposes the bill number (unless one is typed) and
    // takes the POS settings' default tax rate.
    void fillStartValues();

private:
    NewBillDraft* m_draft;
};

} // namespace tv
