/*
 * Derives a changed copy of the business state and picks the active business from it; neither
 * method alters the state it is called on.
 */
#include "business_state.h"

namespace tv {

BusinessState BusinessState::copyWith(const Changes& c) const
{
    BusinessState next = *this;
    if (c.businesses)
        next.businesses = *c.businesses;
    // An unset id means keep, so a copy cannot set the active id back to none.
    if (c.activeBusinessId)
        next.activeBusinessId = c.activeBusinessId;
    if (c.isLoading)
        next.isLoading = *c.isLoading;
    next.errorMessage = c.errorMessage;
    return next;
}

std::optional<Business> BusinessState::activeBusiness() const
{
    if (activeBusinessId) {
        for (const Business& b : businesses)
            if (b.id == *activeBusinessId)
                return b;
    }
    if (businesses.isEmpty())
        return std::nullopt;
    return businesses.first();
}

} // namespace tv
