/*
 * Holds one EntryGoods for the process, built empty on first use; set() replaces both writes
 * together.
 */
#include "entry_goods.h"

namespace tv {

namespace {

EntryGoods& stored()
{
    static EntryGoods goods;
    return goods;
}

} // namespace

void EntryGoods::set(EntryGoods goods)
{
    stored() = std::move(goods);
}

const EntryGoods& EntryGoods::current()
{
    return stored();
}

} // namespace tv
