#pragma once
// The sizes a shop's figures and texts never reach: what a file from outside (a backup, an import)
// may hold before it is called wrong rather than stored.
#include <QtCore/QtGlobal>

namespace tv::shop_sizes {

// No amount, quantity or count of a shop comes near it; past it money would not even convert.
inline constexpr double kLargestNumber = 1e13;
// A name, a note or an address; far longer is a file that went wrong.
inline constexpr qsizetype kLongestText = 100000;

} // namespace tv::shop_sizes
