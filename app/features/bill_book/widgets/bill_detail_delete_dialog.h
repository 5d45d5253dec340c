#pragma once
// The question before a stored bill goes to the recycle bin: Cancel or Delete. Enter presses the
// button that has the keys, else Delete; Escape and a click beside it answer no.
#include "core/widgets/app_dialog.h"

namespace tv {

class BillDeleteDialog : public AppDialog {
    Q_OBJECT
public:
    BillDeleteDialog(const QString& billNumber, QWidget* parent);

    KitButton* deleteButton() const { return m_delete; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    KitButton* m_delete = nullptr;
};

} // namespace tv
