#pragma once
// What the ledger and the cash book publish: their entries, newest first, or that the first list
// is still loading.
#include <QtCore/QList>

namespace tv {

template <typename Entry>
struct EntryListState {
    QList<Entry> entries{};
    bool isLoading = true;

    static EntryListState data(QList<Entry> list) { return {std::move(list), false}; }
    // The entries so far of a first load still reading: shown, yet not loaded.
    static EntryListState partial(QList<Entry> list) { return {std::move(list), true}; }
    QList<Entry> listOrEmpty() const { return entries; }
    bool loaded() const { return !isLoading; }
};

} // namespace tv
