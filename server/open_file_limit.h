#pragma once

namespace tvb {

// Raises this process's open-file limit to the most the system allows it and answers the limit
// now in force (every connection, database link and stored file being read takes one).
long raiseOpenFileLimit();

} // namespace tvb
