#pragma once
// The rows of the checkout's line list: the live basket's rows with the checkout's own texts, the
// unit price over its unit with the line's total, the line discount and serial, and the quantity
// of the stepper. Like the basket pane it repaints only the rows a change touched.
#include "features/pos/widgets/live_cart_lines_model.h"

namespace tv {

class CheckoutLinesModel : public LiveCartLinesModel {
    Q_OBJECT
public:
    enum CheckoutRole {
        // The first letter of the name in capitals, "P" for a line without a name.
        AvatarRole = Qt::UserRole + 20,
        // "Rs150 / Pcs  •  Sub: Rs300".
        UnitPriceLineRole,
        // "Disc: 5.0% • SN: A3", empty when the line has neither.
        DetailLineRole,
        // "2 Pcs".
        QuantityRole,
    };

    using LiveCartLinesModel::LiveCartLinesModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace tv
