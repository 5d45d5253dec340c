#pragma once
// The prompt backend write of a store: the change is already stored and
// queued, and its push is started at once, bounded, without the caller waiting for it.
#include "core/offline/sync_engine.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <chrono>
#include <functional>

namespace tv {

class AppContext;

// How long a background push of one change may take before it is left to the sync queue.
inline constexpr std::chrono::milliseconds kBackgroundPushLimit{8000};

// Returns at once. A failure or a time-out is logged as the label followed by " failed or timed
// out"; the change stays queued and the sync engine carries it later. `onAnswer`, when given,
// hears the backend's answer (or "unreachable") on the GUI thread, if the context still lives.
void pushInBackground(AppContext& context, QString table, QString id, QString label,
                      std::function<void(const SyncEngine::Outcome&)> onAnswer = {});

// Deletes the local row (its delete queued) and, when a backend is reachable, pushes the delete in
// the background. When the backend answers no, the delete is withdrawn (the row shows again) and
// `onRefused` is told on the GUI thread. false when the local row could not be marked.
QCoro::Task<bool> deleteRow(AppContext& context, QString table, QString id, QString label, std::function<void()> onRefused = {});
// The push of a delete already stored (in another action's transaction), as deleteRow pushes it.
void pushDeleteInBackground(AppContext& context, QString table, QString id, QString label, std::function<void()> onRefused = {});

} // namespace tv
