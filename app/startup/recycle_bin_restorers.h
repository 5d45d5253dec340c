#pragma once

namespace tv {

// Registers, once per process, how each kind of deleted record is put back from the recycle bin:
// by the feature that owns it.
void registerRecycleBinRestorers();

} // namespace tv
