#pragma once
// A form scrolls under the pointer, so the mouse wheel changes only the combo box or spin box the
// user chose: one without focus lets the wheel go on to the page, and the wheel never gives it focus.
class QWidget;

namespace tv {

class FieldWheelGuard {
public:
    // Once per application; every combo box and spin box from then on, and every one already made, follows it.
    static void install();
    // The rule for one field: a field that takes focus from the wheel takes it from a click or Tab only.
    static void apply(QWidget& field);
};

} // namespace tv
