#pragma once
// The operator device's history of sent pushes: newest first, at most 50, in the preferences.
#include "features/admin/models/notification_record.h"

#include <QtCore/QList>

namespace tv {

class Preferences;

class PushHistoryStore {
public:
    static constexpr int kLimit = 50;
    static const QString& key();

    // Empty when nothing is stored or the stored text does not read; never throws.
    static QList<NotificationRecord> read(const Preferences& prefs);
    // Puts the record first and keeps the newest kLimit; false when the preferences refused.
    static bool record(Preferences& prefs, const NotificationRecord& record);
};

} // namespace tv
