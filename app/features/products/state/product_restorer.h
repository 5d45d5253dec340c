#pragma once

namespace tv {

// Deleted products come back from the recycle bin through the catalogue's add.
void registerProductRestorer();

} // namespace tv
