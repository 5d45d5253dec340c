#pragma once
// One merchant's row in the console: the initial in a circle, the name with the business type
// and phone, the status badge, and the block and delete controls. The same row serves the
// merchants list (where pooled rows are bound to whichever merchant scrolls into sight) and the
// dashboard's recent merchants.
#include "features/admin/models/admin_merchant.h"

#include <QtWidgets/QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace tv::admin {

class ConsoleFrame;
struct ConsolePalette;

class MerchantTile : public QFrame {
    Q_OBJECT
public:
    static constexpr int kHeight = 84;

    MerchantTile(ConsoleFrame& frame, QWidget* parent = nullptr);

    // Shows the merchant; saving: its block or unblock waits for the backend.
    void bind(const AdminMerchant& merchant, bool saving);
    const AdminMerchant& merchant() const { return m_merchant; }
    // The list spaces its rows by this height.
    QSize sizeHint() const override { return QSize(QFrame::sizeHint().width(), kHeight); }

private:
    void restyle(const ConsolePalette& palette);

    ConsoleFrame& m_frame;
    AdminMerchant m_merchant;
    QLabel* m_avatar;
    QLabel* m_name;
    QLabel* m_detail;
    QLabel* m_status;
    QPushButton* m_block;
    QToolButton* m_delete;
    // The palette the row was last dressed in, so a rebind restyles only when it changed.
    int m_styledFor = -1;
};

} // namespace tv::admin
