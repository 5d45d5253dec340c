#pragma once
// Who puts a deleted record back: each feature registers, for the kinds of record it owns, the
// step that re-creates one from its bin item through the feature's own add path (its right, its
// local row and queue, its side effects). The bin knows no feature; the features know the bin.
#include "features/recycle_bin/models/recycle_bin_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace tv {

class AppContext;
struct RecycleBinRestore;

using RecycleBinRestorer = std::function<QCoro::Task<RecycleBinRestore>(AppContext& context, RecycleBinItem item)>;

class RecycleBinRestorers {
public:
    // A second registration of a kind replaces the first.
    static void add(const QString& entityType, RecycleBinRestorer restorer);
    static std::optional<RecycleBinRestorer> find(const QString& entityType);
};

// What leaves with an item that leaves the bin for good (its 30 days over), beside the item
// itself: each feature registers, for its kinds, the step that removes what only the deleted
// record still used (its stored bill file). Never for an item whose record was put back.
using RecycleBinPurger = std::function<QCoro::Task<>(AppContext& context, RecycleBinItem item)>;

class RecycleBinPurgers {
public:
    // A second registration of a kind replaces the first.
    static void add(const QString& entityType, RecycleBinPurger purger);
    static std::optional<RecycleBinPurger> find(const QString& entityType);
};

} // namespace tv
