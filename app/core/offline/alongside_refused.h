#pragma once
// Thrown while an action's writes alongside its record are built, when a part of them cannot be
// written (the goods of a product no longer held): the action stores nothing, and its text is the
// reason the user reads.
#include <QtCore/QString>

#include <stdexcept>

namespace tv {

struct AlongsideRefused : std::runtime_error {
    explicit AlongsideRefused(const QString& reason) : std::runtime_error(reason.toStdString()), reason(reason) {}
    QString reason;
};

} // namespace tv
