#include "fbr_settings_notifier.h"

namespace tv {

FbrSettingsNotifier::FbrSettingsNotifier(QObject* parent) : Notifier(parent) {}

QCoro::Task<> FbrSettingsNotifier::loadSettings() { co_return; }
QCoro::Task<bool> FbrSettingsNotifier::saveSettings(FbrSettingsModel) { co_return false; }
QCoro::Task<bool> FbrSettingsNotifier::toggleFbrModule(bool) { co_return false; }
QCoro::Task<bool> FbrSettingsNotifier::setDefaultInvoiceMode(QString) { co_return false; }
QCoro::Task<bool> FbrSettingsNotifier::setEnvironment(QString) { co_return false; }
QCoro::Task<bool> FbrSettingsNotifier::updateEligibility(FbrEligibilityChange) { co_return false; }
QCoro::Task<FbrTestResult> FbrSettingsNotifier::testSandbox() { co_return FbrTestResult{false, QStringLiteral("No settings loaded")}; }
QCoro::Task<bool> FbrSettingsNotifier::activateProduction(QString, QString) { co_return false; }

FbrSettingsNotifier& fbrSettingsProvider()
{
    static auto* notifier = new FbrSettingsNotifier;
    return *notifier;
}

} // namespace tv
