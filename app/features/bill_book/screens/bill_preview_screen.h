#pragma once
// The bill as its receipt, on a strip of paper shaped by the shop's printer profile, with the
// printer summary, the chosen printer and the actions below it. A new bill is stored by the
// first print, download, WhatsApp share, DONE or New bill, and only then; leaving stores nothing.
#include "features/bill_book/services/bill_preview_input.h"

#include <QtWidgets/QWidget>

namespace tv {

class BillSaveOnce;

class BillPreviewScreen : public QWidget {
    Q_OBJECT
public:
    // args: the route's page arguments for "/bill_preview".
    explicit BillPreviewScreen(const QVariantMap& args, QWidget* parent = nullptr);
    ~BillPreviewScreen() override;

    const BillPreviewInput& input() const { return m_input; }
    const BillPreviewState& previewState() const { return m_state; }
    BillSaveOnce& saver() const { return *m_saver; }

private:
    BillPreviewInput m_input;
    BillPreviewState m_state;
    BillSaveOnce* m_saver = nullptr;
};

} // namespace tv
