#pragma once
// Tells the owner whether reporting to FBR is a legal duty for the business or an option, with
// the rules behind the verdict on request; and says when bills are waiting for upload or the
// link that is switched on lacks what a submission needs.
#include "features/tax_authority/models/fbr_settings_model.h"

#include <QtCore/QStringList>
#include <QtWidgets/QFrame>

class QLabel;
class QToolButton;

namespace tv {

class FbrComplianceBanner : public QFrame {
    Q_OBJECT
public:
    explicit FbrComplianceBanner(QWidget* parent = nullptr);

    // The verdict follows the profile's tier-1 flag; the set-up line its link.
    void setProfile(const FbrSettingsModel& profile);
    bool isTier1() const { return m_tier1; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // What a switched-on link lacks for a submission, as shown (translated); empty when nothing.
    static QStringList missingForSubmission(const FbrSettingsModel& profile);

private:
    void refresh();
    void refreshWaiting();

    bool m_tier1 = false;
    bool m_expanded = false;
    QStringList m_missing;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_toggle = nullptr;
    QLabel* m_sentence = nullptr;
    QLabel* m_waiting = nullptr;
    QLabel* m_setUp = nullptr;
    QWidget* m_details = nullptr;
    QList<QLabel*> m_bullets;
};

} // namespace tv
