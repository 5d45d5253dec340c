#pragma once
// The console's dialog that starts an ad campaign in the console's own list: a title and the
// network it runs on.
#include "console_view.h"

#include <QtWidgets/QDialog>

#include <span>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tv::admin {

struct AdNetworkChoice {
    const char* label;
    const char* value; // what the campaign row keeps
};
// The networks offered, in order; the first is preselected. Generic kinds, naming no vendor.
std::span<const AdNetworkChoice> adNetworkChoices();
// The four campaigns the console's list starts with.
QList<AdCampaign> sampleAdCampaigns();

class AdCampaignDialog : public QDialog {
    Q_OBJECT
public:
    AdCampaignDialog(const ConsolePalette& palette, QWidget* parent);

    QLineEdit* titleField() const { return m_title; }
    QComboBox* networkChoice() const { return m_network; }
    QPushButton* launchButton() const { return m_launch; }

signals:
    // The title trimmed and never empty, with the chosen network's stored value.
    void campaignConfirmed(const QString& title, const QString& network);

private:
    void confirm();

    QLineEdit* m_title;
    QComboBox* m_network;
    QPushButton* m_launch;
};

} // namespace tv::admin
