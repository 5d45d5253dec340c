/*
 * Picks a design's text layout by exact id; ids not named here, including unknown ones, get the
 * shared layout.
 */
#include "business_card_template.h"

namespace tv {

BusinessCardLayout BusinessCardTemplate::layout() const
{
    if (id == "cyber_gold")
        return BusinessCardLayout::centred;
    if (id == "gold_marble")
        return BusinessCardLayout::marble;
    if (id == "royal_mandala")
        return BusinessCardLayout::mandala;
    return BusinessCardLayout::shared;
}

} // namespace tv
