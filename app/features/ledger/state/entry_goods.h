#pragma once
// The goods of a ledger entry's item lines as its delete and its restore move them. The stock is
// kept by another feature, which gives the ledger these writes once for the process; without
// them an entry's delete and restore move no stock.
#include "core/offline/local_unit_of_work.h"

#include <QtCore/QJsonArray>
#include <QtCore/QString>

#include <functional>

namespace tv {

class AppContext;

struct EntryGoods {
    // The key of the entry's recycle-bin copy under which the goods its delete gave back are kept.
    static inline const QString kGivenBack = QStringLiteral("goods_given_back");

    // The writes that give back what the entry's own movements moved, for the delete's
    // transaction; *given gets what they move, kept in the entry's recycle-bin copy.
    std::function<LocalUnitOfWork(AppContext& context, const QString& entryId, const QString& business, QJsonArray& given)> giveBack;
    // The writes that move once more, for the entry restored under restoredId, what its delete
    // gave back, for the restore's transaction.
    std::function<LocalUnitOfWork(AppContext& context, const QString& restoredId, const QJsonArray& given, const QString& business)> takeAgain;

    static void set(EntryGoods goods);
    static const EntryGoods& current();
};

} // namespace tv
