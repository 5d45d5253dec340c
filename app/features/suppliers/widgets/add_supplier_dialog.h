#pragma once
// The add form of a supplier, shared by the supplier list and the desktop supplier view: a
// centred dialog on wide windows, a bottom sheet on narrow ones, in the look of the theme. Goods of an opening
// balance the business owes were bought on credit and come into the stock; goods of one the
// supplier owes went out to them.
#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

namespace tv {

class ModalOverlay;
class PartyAddForm;
struct PartyAddFormSetup;

struct AddSupplierForm {
    static constexpr int kDialogFrom = 700;
    static constexpr int kMaxDialogWidth = 500;
    static constexpr int kClosed = 2; // the dialog's result when its close icon was pressed
    static inline const char* kMissingNameOrPhone = "Please enter Supplier Name and Phone Number";

    static PartyAddFormSetup formSetup();
    // The overlay, not yet open; its result: Accepted after a save, kClosed, or Rejected. A
    // refused or failed save keeps it open with what was typed and the store's reason.
    static ModalOverlay* build(QWidget* host);
    static PartyAddForm* formOf(ModalOverlay* overlay);
};

// true: a supplier was saved; false: closed by its close icon; none: dismissed otherwise.
QCoro::Task<std::optional<bool>> showAddSupplierDialog(QWidget* host);

} // namespace tv
