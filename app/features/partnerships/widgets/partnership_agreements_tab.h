/*
 * The two overrides tell the tab that its partnership or its visibility changed. The first showing
 * starts the following of the list; later changes redraw the cards through refresh.
 */
#pragma once
// The "Agreements" tab: the partnership's agreement deeds, newest first, and the button that adds
// one.
#include "features/partnerships/widgets/partnership_tab.h"

#include <QtCore/QMetaObject>

class QVBoxLayout;

namespace tv {

class PartnershipTabStates;
class KitButton;
struct AgreementDocumentModel;

class AgreementsTab : public PartnershipTab {
    Q_OBJECT
public:
    explicit AgreementsTab(PartnershipWorkspace& workspace, QWidget* parent = nullptr);

    PartnershipTabStates* states() const { return m_states; }
    KitButton* addButton() const { return m_add; }

protected:
    void partnershipChanged() override;
    void onScreenChanged() override;

private:
    void follow();
    void refresh();
    QWidget* card(const AgreementDocumentModel& agreement);

    PartnershipTabStates* m_states = nullptr;
    // Parent of the cards, which m_cards lays out.
    QWidget* m_column = nullptr;
    QVBoxLayout* m_cards = nullptr;
    KitButton* m_add = nullptr;
    // Unset until the tab was first shown; tested as a flag.
    QMetaObject::Connection m_following;
};

} // namespace tv
