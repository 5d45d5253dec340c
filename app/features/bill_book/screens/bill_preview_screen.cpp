#include "bill_preview_screen.h"

#include "features/bill_book/state/bill_save_once.h"

namespace tv {

BillPreviewScreen::BillPreviewScreen(const QVariantMap& args, QWidget* parent)
    : QWidget(parent), m_input(BillPreviewInput::fromRoute(args)), m_state(BillPreviewState::opening(m_input))
{
    m_saver = new BillSaveOnce(m_input, m_state, [] { return NewSale{}; }, this);
}

BillPreviewScreen::~BillPreviewScreen() = default;

} // namespace tv
