#pragma once
// The realtime channels the application uses, by name, and who may join each. Any other name is
// refused, so a socket cannot open rooms of its own choosing.
#include <QtCore/QString>

#include <optional>

namespace tvb {

struct ChannelRule {
    enum class Scope {
        Business, // "<name>_<business id>": sessions with access to that business
        Account,  // "<name>_<account id>": that account's own sessions
        Shared,   // one name for every account: a broadcast reaches the sender's own account only
    };
    Scope scope = Scope::Shared;
    QString key; // the business or account id the name carries
    // A shared channel of the operator's console (pushes, settings changes): an operator's own
    // session's broadcast on it reaches every subscriber, anyone else's still only its own account.
    bool operatorsReachAll = false;
};

// The rule for a channel name (the topic without "realtime:"), or nothing for a name that is not
// one of ours.
std::optional<ChannelRule> channelRule(const QString& channel);

} // namespace tvb
