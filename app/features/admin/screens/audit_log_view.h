#pragma once
// The console's audit log: a fixed set of sample events, searched by text and filtered by module.
#include "core/widgets/icons.h"

#include <QtCore/QList>
#include <QtGui/QColor>

namespace tv::admin {

struct AuditLogEntry {
    QString user;
    QString action;
    QString time; // relative, as shown
    QString module;
    IconKind icon;
    QColor color;
};

// The eight sample events, in the order shown.
QList<AuditLogEntry> auditLogSamples();
// The modules the filter offers, "All" first.
QStringList auditLogModules();
// Whether the entry shows under the query (in its user or action, any letter case) and the module
// ("All" or exactly the entry's).
bool auditLogPasses(const AuditLogEntry& entry, const QString& query, const QString& module);

} // namespace tv::admin
