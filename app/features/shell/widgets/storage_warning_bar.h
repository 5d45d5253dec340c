#pragma once
// The strip over every page while the local file is not being written: it says why, and when the
// file was found damaged it offers a fresh file (the damaged one kept beside it) or a fresh file
// with a backup restored into it.
#include "features/shell/widgets/alert_strip.h"

class QPushButton;

namespace tv {

class StorageWarningBar : public AlertStrip {
    Q_OBJECT
public:
    static inline const QString kStartedFresh = QStringLiteral("A new data file was started. The damaged one is kept as %1.");
    static inline const QString kNotStarted = QStringLiteral("A new data file could not be started; the damaged file is left as it was.");

    explicit StorageWarningBar(QWidget* parent = nullptr);

private:
    void refresh();
    // True once a new file is in use.
    bool startFresh();
    void restoreBackup();

    QPushButton* m_startFresh;
    QPushButton* m_restore;
};

} // namespace tv
