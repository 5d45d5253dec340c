#pragma once
// The partnership book's document in the cloud mirror, described from its own folder.
namespace tv {

// "partnership_full": a map of the eight tables' row lists, each merged row by row when two
// counters saved the book apart.
void registerPartnershipMirrorDomains();

} // namespace tv
