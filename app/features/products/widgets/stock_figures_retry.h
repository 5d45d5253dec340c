#pragma once
// The stock figures' "Retry": shown only while their last read of the file failed, it reads them
// again. Beside it the figures say they were not read instead of waiting for ever.
#include "core/widgets/buttons.h"

namespace tv {

class StockFiguresRetry : public KitButton {
    Q_OBJECT
public:
    explicit StockFiguresRetry(QWidget* parent = nullptr);

    // What a figure not read shows: "Loading…" while it is read, "Not read" after a failed read.
    static QString unreadText();
    static bool failed();

private:
    void follow();
};

} // namespace tv
