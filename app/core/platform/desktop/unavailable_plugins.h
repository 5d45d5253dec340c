/*
 * Gives fixed refusals for local authentication, speech and push messaging: false throughout, and
 * an empty push token. The coroutines await nothing, so the answer is ready as soon as they are
 * called.
 */
#pragma once
// Plugins that a desktop has no service for: each says so honestly.
#include "core/platform/local_auth_plugin.h"
#include "core/platform/push_messaging_plugin.h"
#include "core/platform/speech_plugin.h"

namespace tv {

class UnavailableLocalAuthPlugin : public LocalAuthPlugin {
    Q_OBJECT
public:
    using LocalAuthPlugin::LocalAuthPlugin;
    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<bool> isDeviceSupported() override { co_return false; }
    // No prompt is shown and the argument is ignored; the user simply counts as not authenticated.
    QCoro::Task<bool> authenticate(QString) override { co_return false; }
};

class UnavailableSpeechPlugin : public SpeechPlugin {
    Q_OBJECT
public:
    using SpeechPlugin::SpeechPlugin;
    QCoro::Task<bool> initialize() override { co_return false; }
    bool isAvailable() const override { return false; }
};

class UnavailablePushMessagingPlugin : public PushMessagingPlugin {
    Q_OBJECT
public:
    using PushMessagingPlugin::PushMessagingPlugin;
    bool isAvailable() const override { return false; }
    // The return type has no room for an error, so an empty string stands for having no token.
    QCoro::Task<QString> token() override { co_return QString(); }
    QCoro::Task<bool> subscribeToTopic(QString) override { co_return false; }
    QCoro::Task<bool> unsubscribeFromTopic(QString) override { co_return false; }
};

} // namespace tv
