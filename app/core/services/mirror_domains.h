#pragma once
// The documents the cloud mirror keeps, each named by the feature (or core service) whose records
// it holds, from that feature's own folder: the mirror itself knows no feature's records.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

struct MirrorDomain {
    QString name;
    // Pulled by a business's full refresh, in the order the refreshed domains were registered.
    bool refreshed = false;
    // Announced only: its records have a table of their own, so a notice carries no document
    // to fetch.
    bool announcedOnly = false;
    // A book kept as one map of record lists: these keys each hold a list merged record by
    // record when two devices saved it apart.
    QStringList recordLists{};
};

// The domains registered in this process. They describe documents, not a device's data, so one
// registry serves every application context. The core's own domains (the pictures' addresses,
// the cashier roster, the device PINs) are there from the start.
class MirrorDomains {
public:
    // A second registration of a name replaces the first in its place.
    static void add(MirrorDomain domain);
    // Every registered name, in registration order.
    static QStringList names();
    static bool has(const QString& name);
    // The names of a full refresh, in their order.
    static QStringList refreshed();
    static bool isAnnouncedOnly(const QString& name);
    static QStringList recordLists(const QString& name);
};

} // namespace tv
