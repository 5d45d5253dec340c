#pragma once
// The strip over every page while this counter cannot reach the shop's server: the work goes on
// and is kept on this PC, but none of it reaches the other counters until the server answers, and
// the strip says how much is waiting.
#include "features/shell/widgets/alert_strip.h"

#include <chrono>

class QTimer;

namespace tv {

class OfflineBar : public AlertStrip {
    Q_OBJECT
public:
    // Offline, writes do not touch the queue (a sale stays as fast as the first), so the count is
    // read again this often while the strip shows.
    static constexpr std::chrono::milliseconds kRecount{std::chrono::seconds(3)};

    explicit OfflineBar(QWidget* parent = nullptr);

    // What the strip says for this many changes waiting.
    static QString textFor(int waiting);

private:
    void refresh();
    QTimer* m_recount;
};

} // namespace tv
