#pragma once
// "Set Partnership Status": the three statuses, the current one marked. Pressing a row (the
// current one too) stores that status; the dialog stays open, saying why, when the store fails,
// and closes once it is stored.
#include "core/widgets/icons.h"
#include "features/partnerships/widgets/partnership_dialog.h"

#include <QtGui/QColor>

#include <functional>

namespace tv {

class PartnershipSettingsRow;

// How a status is shown: its mark and colour, its title and subtitle (English, translated where
// shown). A value outside the three is shown as stored, with the red lock.
struct PartnershipStatusLook {
    IconKind icon;
    QColor colour;
    QString title;
    QString subtitle;
};
PartnershipStatusLook partnershipStatusLook(const QString& status);
// "active", "inactive", "closed": the dialog's order.
const QStringList& partnershipStatuses();

class PartnershipStatusDialog : public PartnershipDialog {
    Q_OBJECT
public:
    // store: the status pressed → "" when stored, else the reason.
    using Store = std::function<QCoro::Task<QString>(QString status)>;
    PartnershipStatusDialog(const QString& current, Store store, QWidget* parent);

    // The status last pressed (the one stored when the dialog was accepted).
    const QString& chosen() const { return m_chosen; }
    PartnershipSettingsRow* row(const QString& status) const;

private:
    void choose(const QString& status);

    Store m_store;
    QString m_chosen;
    QList<PartnershipSettingsRow*> m_rows;
};

} // namespace tv
