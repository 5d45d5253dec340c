#include "bill_save_once.h"

namespace tv {

BillSaveOnce::BillSaveOnce(const BillPreviewInput& input, BillPreviewState& state, SaleBuilder build, QObject* parent)
    : QObject(parent), m_input(input), m_state(state), m_build(std::move(build))
{
}

void BillSaveOnce::setStore(Store store)
{
    m_store = std::move(store);
}

QCoro::Task<bool> BillSaveOnce::saveOnce()
{
    co_return m_state.isSaved;
}

bool BillSaveOnce::isSaving() const
{
    return false;
}

QString BillSaveOnce::lastError() const
{
    return {};
}

} // namespace tv
