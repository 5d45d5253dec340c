#pragma once

namespace tv {

// The expense book's documents in the cloud mirror: its accounts and entries in full.
void registerExpenseMirrorDomains();

} // namespace tv
