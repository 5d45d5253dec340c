#pragma once
#include <QtCore/QString>

namespace tv {

// "1 change", "3 changes": how the frame counts changes not yet on the server.
QString changeCountText(int count);

} // namespace tv
