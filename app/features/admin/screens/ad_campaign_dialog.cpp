/*
 * Supplies the ad network choices and sample campaigns, and builds the dialog that asks for a new
 * campaign. The dialog changes no list itself: on a valid title it emits campaignConfirmed and
 * closes, and the receiver adds the campaign. The combo box shows a choice's label but carries its
 * value, which is what the signal hands on.
 */
#include "ad_campaign_dialog.h"

#include "console_list_widgets.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <array>

namespace tv::admin {

namespace {

// The array has static storage, so the span that adNetworkChoices returns stays valid for the
// whole run.
constexpr std::array<AdNetworkChoice, 4> kAdNetworkChoices{{
    {"Mobile Ad Network", "Ad network"},
    {"Social Media Ad Network", "Social ad network"},
    {"Video Ad Network", "Video ad network"},
    {"Direct Merchant Sponsorship", "Direct sponsorship"},
}};

} // namespace

std::span<const AdNetworkChoice> adNetworkChoices()
{
    return kAdNetworkChoices;
}

QList<AdCampaign> sampleAdCampaigns()
{
    // The network texts here are the stored values of the choices above, not their labels, so
    // samples and newly added campaigns read alike in the list.
    return {
        {.name = QStringLiteral("Banner Ad - Dashboard"), .network = QStringLiteral("Ad network"), .status = QStringLiteral("Running"), .impressions = 12500},
        {.name = QStringLiteral("Interstitial - Bill Save"), .network = QStringLiteral("Ad network"), .status = QStringLiteral("Running"), .impressions = 8200},
        {.name = QStringLiteral("Native Ad - Party Screen"), .network = QStringLiteral("Social ad network"), .status = QStringLiteral("Paused"), .impressions = 3100},
        {.name = QStringLiteral("Rewarded Ad - Report Unlock"), .network = QStringLiteral("Ad network"), .status = QStringLiteral("Draft"), .impressions = 0},
    };
}

AdCampaignDialog::AdCampaignDialog(const ConsolePalette& palette, QWidget* parent) : QDialog(parent)
{
    setObjectName("adCampaignDialog");
    setWindowTitle(QStringLiteral("New Ad Campaign"));
    // The palette is used once, here; a dialog that is already open keeps its colours when the
    // console switches mode.
    setStyleSheet(consoleListStyleSheet(palette));
    setMinimumWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("New Ad Campaign"), this);
    title->setObjectName("adCampaignDialogTitle");
    title->setProperty("consoleRole", QStringLiteral("heading"));
    column->addWidget(title);
    column->addSpacing(8);
    auto* titleCaption = new QLabel(QStringLiteral("Campaign Title"), this);
    titleCaption->setProperty("consoleRole", QStringLiteral("muted"));
    column->addWidget(titleCaption);
    m_title = new QLineEdit(this);
    m_title->setObjectName("adCampaignTitleField");
    m_title->setPlaceholderText(QStringLiteral("Campaign Title"));
    m_title->setAccessibleName(QStringLiteral("Campaign Title"));
    column->addWidget(m_title);
    auto* networkCaption = new QLabel(QStringLiteral("Ad Network"), this);
    networkCaption->setProperty("consoleRole", QStringLiteral("muted"));
    column->addWidget(networkCaption);
    m_network = new QComboBox(this);
    m_network->setObjectName("adCampaignNetworkChoice");
    m_network->setAccessibleName(QStringLiteral("Ad Network"));
    for (const AdNetworkChoice& choice : kAdNetworkChoices)
        m_network->addItem(QLatin1String(choice.label), QLatin1String(choice.value));
    column->addWidget(m_network);
    column->addSpacing(12);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName("adCampaignDialogCancel");
    cancel->setProperty("consoleRole", QStringLiteral("plain"));
    m_launch = consolePrimaryButton(QStringLiteral("Launch Campaign"), std::nullopt, this);
    m_launch->setObjectName("adCampaignDialogLaunch");
    // As the default button, it lets Enter in the title field launch the campaign.
    m_launch->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(m_launch);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The click goes to confirm and not straight to accept, so that a blank title can keep the
    // dialog open.
    connect(m_launch, &QPushButton::clicked, this, [this] { confirm(); });
}

void AdCampaignDialog::confirm()
{
    const QString title = m_title->text().trimmed();
    // A title of spaces alone is empty after trimming; the dialog then stays open and nothing is
    // emitted.
    if (title.isEmpty())
        return;
    // The signal goes out before accept, so a directly connected receiver has added the campaign
    // by the time the dialog closes.
    emit campaignConfirmed(title, m_network->currentData().toString());
    accept();
}

} // namespace tv::admin
