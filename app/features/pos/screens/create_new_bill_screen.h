#pragma once
// "New Sale Bill" at "/create_new_bill": a sales bill written by hand outside the counter's
// basket, with a catalogue pane (tiles, search and scans) and the bill pane, side by side on wide
// windows and as two tabs on narrow ones. The bill lives in its NewBillDraft until the bill
// preview, which saves it, is pushed with it.
#include <QtWidgets/QWidget>

namespace tv {

class NewBillDraft;
class NewBillPane;

class CreateNewBillScreen : public QWidget {
    Q_OBJECT
public:
    explicit CreateNewBillScreen(QWidget* parent = nullptr);

    NewBillDraft* draft() const { return m_draft; }
    NewBillPane* billPane() const { return m_billPane; }

private:
    NewBillDraft* m_draft;
    NewBillPane* m_billPane;
};

} // namespace tv
