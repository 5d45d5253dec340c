#pragma once
// The expense book's pages, by the names the route table builds them under.

namespace tv {

void registerExpensePages();

} // namespace tv
