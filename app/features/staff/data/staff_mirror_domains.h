#pragma once

namespace tv {

// The staff feature's documents in the cloud mirror: accounts, attendance and payments, each
// pulled by a business's full refresh.
void registerStaffMirrorDomains();

} // namespace tv
