#pragma once

namespace tv {

// The books a backup carries that live outside the local tables: the salary slips.
void registerBackupBooks();

} // namespace tv
