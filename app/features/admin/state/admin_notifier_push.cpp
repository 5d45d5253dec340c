/*
 * Sends an operator's push message either to everyone or to a picked set of merchants, then
 * reloads the send history. A selective send turns the picked ids into user ids, phones and device
 * tokens, passes them to FcmAdminService and, on success, stores an admin_notifications row and
 * announces it over realtime. The work runs in coroutines, so the notifier may be destroyed while
 * one is suspended; a QPointer is tested before members are touched again. State is changed by
 * copying it, editing the copy and setting it back.
 */
#include "admin_notifier.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/utils/error_hooks.h"
#include "core/utils/notice_log.h"
#include "features/admin/services/fcm_admin_service.h"
#include "features/admin/services/push_targets.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>
#include <QtCore/QSet>

namespace tv {

namespace {
const QString kPushAlertsChannel = QStringLiteral("talvoro_alerts");

// Replaces the whole state with a copy that differs in one flag. The copy is taken and set back
// without a suspension in between, so it cannot overwrite a change made elsewhere.
void setSendingNotification(AdminNotifier& notifier, bool sending)
{
    AdminState next = notifier.state();
    next.isSendingNotification = sending;
    notifier.setState(std::move(next));
}

// The inbox row of a selective send: what installations without a push client learn it from.
QJsonObject selectivePushRow(const QString& title, const QString& body, const PushTargets& targets, const QString& status)
{
    // The recipient count below is the length of this combined list, not the number of devices
    // that took the message.
    const QStringList identifiers = pushTargetIdentifiers(targets.userIds, targets.phones);
    const QJsonArray all = QJsonArray::fromStringList(identifiers);
    return {
        {"title", title},
        {"body", body},
        {"target_type", "selective"},
        {"target_users", all},
        {"recipient_count", int(identifiers.size())},
        {"status", status},
        {"sent_by", "Mobile Admin"},
        {"extra_data", QJsonObject{{"sent_from", "talvoro_app"},
                                   {"target_phones", QJsonArray::fromStringList(targets.phones)},
                                   {"target_user_ids", QJsonArray::fromStringList(targets.userIds)},
                                   {"all_target_identifiers", all}}},
    };
}

// Without waiting: the running installations take the broadcast or the row insert, whichever comes
// first. A channel another part of the app holds is used as it stands.
void announceSelectivePush(BackendClient& backend, const QJsonObject& row)
{
    // Three cases follow: a joined channel sends at once and stays joined, a wanted but unjoined
    // one is left alone, and an idle one is joined for this single message and then left.
    RealtimeChannel* channel = backend.realtime().channel(kPushAlertsChannel);
    if (channel->isJoined()) {
        if (!channel->send(QStringLiteral("admin_push"), row))
            notice(QStringLiteral("Notice announcing push: "), QStringLiteral("the channel did not take the message"));
        return;
    }
    // Subscribing here would end in the unsubscribe below, on a channel somebody else still wants.
    if (channel->isWanted()) {
        notice(QStringLiteral("Notice announcing push: "), QStringLiteral("the channel is not joined; the row insert carries it"));
        return;
    }
    // The status callback can run long after this function returned. The QPointer turns null if
    // the channel is destroyed first, and the row is captured by value because the caller's object
    // is gone by then.
    QPointer<RealtimeChannel> held(channel);
    channel->subscribe([held, row](const QString& status, const QString& error) {
        if (!held)
            return;
        // CLOSED gets neither a notice nor another unsubscribe; any other status ends the
        // subscription made here.
        if (status == QLatin1String("SUBSCRIBED")) {
            if (!held->send(QStringLiteral("admin_push"), row))
                notice(QStringLiteral("Notice announcing push: "), QStringLiteral("the channel did not take the message"));
            held->unsubscribe();
        } else if (status != QLatin1String("CLOSED")) {
            notice(QStringLiteral("Notice announcing push: "), status + u' ' + error);
            held->unsubscribe();
        }
    });
}
} // namespace

// Resolves the recipients, sends, records the row and reloads the history, in that order. With
// toAllUsers set, selectedIds is ignored and no inbox row is written here. An exception inside the
// try block comes back as a result that carries just the error text.
QCoro::Task<PushSendResult> AdminNotifier::sendPushNotification(const QString& body, bool toAllUsers,
                                                                const QStringList& selectedIds, const QString& title)
{
    // The arguments are copied: the caller's values may be gone when the send resumes.
    const QString text = body;
    const QString heading = title;
    const QStringList picked = selectedIds;
    QPointer<AdminNotifier> self(this);
    BackendClient& backend = BackendClient::instance();
    // Raised before the first co_await and lowered after the try block, so success, refusal and
    // exception all release it.
    setSendingNotification(*this, true);

    PushSendResult result;
    try {
        if (toAllUsers) {
            auto send = FcmAdminService::sendToAllUsers(text, heading);
            result = co_await std::move(send);
        } else {
            PushTargets targets = PushTargets::sortSelectedIds(picked);
            // A set makes the membership test per merchant cheap, whatever the number of picked
            // ids.
            const QSet<QString> pickedSet(picked.cbegin(), picked.cend());
            // A picked merchant can add both its user id and its phone digits. The lists may hold
            // duplicates until distinct() runs after the loop.
            for (const AdminMerchant& m : state().merchants) {
                if (!pickedSet.contains(m.id))
                    continue;
                if (isPushUserId(m.id))
                    targets.userIds.append(m.id);
                const QString digits = pushPhoneDigits(m.phone);
                if (!digits.isEmpty())
                    targets.phones.append(digits);
            }
            targets = targets.distinct();

            // Others' device tokens are readable with the operator's rights only; a refusal leaves
            // the topics to carry the message.
            if (!targets.userIds.isEmpty()) {
                const BackendQuery read = backend.from(QStringLiteral("user_device_tokens"))
                                              .select(QStringLiteral("device_token"))
                                              .in(QStringLiteral("user_id"), targets.userIds)
                                              .eq(QStringLiteral("is_active"), true);
                const auto rows = co_await read.execute();
                // The notifier went away during the read: stop before anything is sent and return
                // a default result.
                if (!self)
                    co_return PushSendResult{};
                if (rows.ok() && rows.value) {
                    for (const QJsonValue& row : *rows.value) {
                        const QString token = row.toObject().value(QLatin1String("device_token")).toString();
                        // A row without a usable token yields an empty string here and is skipped.
                        if (!token.isEmpty())
                            targets.tokens.append(token);
                    }
                    // Two rows may carry the same token, so duplicates are removed again before
                    // the send.
                    targets = targets.distinct();
                } else {
                    notice(QStringLiteral("Notice reading device tokens: "), rows.errorText());
                }
            }

            auto send = FcmAdminService::sendToSelectiveUsers(text, targets.phones, targets.tokens, targets.userIds, heading);
            result = co_await std::move(send);
            // From here to the reload only locals and the backend singleton are used, so the row
            // is recorded and announced even if the notifier was destroyed during the send.
            if (result.success) {
                const QJsonObject row =
                    selectivePushRow(heading, text, targets, FcmAdminService::selectiveStatus(result.sentCount, result.failedCount));
                const BackendQuery insert = backend.from(QStringLiteral("admin_notifications")).insert(row, true);
                const auto inserted = co_await insert.execute();
                if (inserted.ok()) {
                    QJsonObject payload = row;
                    // The stored row is announced when the insert returned one, so receivers see
                    // what the backend holds; otherwise the row as built goes out.
                    if (inserted.value && !inserted.value->isEmpty() && inserted.value->first().isObject())
                        payload = inserted.value->first().toObject();
                    announceSelectivePush(backend, payload);
                } else {
                    // The message itself has already been sent, so success stays set and the
                    // recording failure travels in its own field. Nothing is announced in this
                    // case.
                    result.inboxError = inserted.errorText();
                    notice(QStringLiteral("Error recording selective push: "), result.inboxError);
                }
            }
        }
        // Runs after a failed send too. The sending flag stays up until the history has arrived.
        if (self) {
            auto reload = loadNotificationHistory();
            co_await std::move(reload);
        }
    } catch (...) {
        const QString why = error_hooks::currentExceptionText();
        result = PushSendResult{};
        result.error = why;
    }
    if (self)
        setSendingNotification(*this, false);
    co_return result;
}

QCoro::Task<> AdminNotifier::loadNotificationHistory()
{
    QPointer<AdminNotifier> self(this);
    auto read = FcmAdminService::getNotificationHistory();
    QList<NotificationRecord> history = co_await std::move(read);
    if (!self)
        co_return;
    // The state is copied after the await, not before it, so changes made while the history was
    // loading are kept.
    AdminState next = state();
    next.notificationHistory = std::move(history);
    setState(std::move(next));
}

} // namespace tv
