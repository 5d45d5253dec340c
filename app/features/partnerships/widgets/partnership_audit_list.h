#pragma once
// The audit rows as a list where only the cards in sight exist.
#include "features/partnerships/models/partnership_audit_model.h"

#include "features/partnerships/widgets/partnership_record_list.h"

#include <QtCore/QList>

namespace tv {

class ElidedLabel;

// One row: a history mark, the action code as stored, its details, who did it and when.
class AuditCard : public QFrame {
    Q_OBJECT
public:
    explicit AuditCard(QWidget* parent = nullptr);
    void bind(const PartnershipAuditModel& row);

    // "Actor: Admin • 21/12/2026 09:30": who, "Admin" when the row names nobody, and when.
    static QString actorLine(const PartnershipAuditModel& row);

private:
    void restyle();

    QLabel* m_icon;
    ElidedLabel* m_action;
    ElidedLabel* m_details;
    ElidedLabel* m_actor;
};

class AuditLogList : public PartnershipRecordList<PartnershipAuditModel> {
    Q_OBJECT
public:
    explicit AuditLogList(QWidget* parent = nullptr);

    void setRows(QList<PartnershipAuditModel> rows) { setRecords(std::move(rows)); }
    int rowsShown() const { return recordCount(); }
    // The cards in sight, top first.
    QList<AuditCard*> shownCards() const { return cardsInSight<AuditCard>(); }

protected:
    QWidget* makeCard(QWidget* parent) override;
    void bindRecord(QWidget* card, const PartnershipAuditModel& row) override;
};

} // namespace tv
