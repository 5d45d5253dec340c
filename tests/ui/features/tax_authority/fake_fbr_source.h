/*
 * Feeds the tax-authority screens from plain fields that a test sets, and keeps the calls they
 * make for the test to check. The fixture installs the source before a test and takes it out
 * afterwards; in between, a test sets the fields, shows a widget and clicks through it by object
 * name. Accepted profile changes go through publish(), which stores the new profile and then
 * signals the screens to read it again. The tasks never wait on anything, so their effects are in
 * place as soon as the call returns.
 */
#pragma once
// The tax-authority screens' tests: a profile store, audit list, upload queue and bill stamping of
// the tests' own, installed for the screens, recording every call; and a window to show them in.
#include "features/tax_authority/widgets/fbr_screen_source.h"

#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace tv::test {

class FakeFbrSource : public FbrScreenSource {
public:
    // Must be set before a screen switches the module, changes the mode, environment or
    // eligibility, or activates production: those calls copy it without checking. Assigning it
    // directly sends no signal; publish() does.
    std::optional<FbrSettingsModel> stored;
    bool loading = false;
    QString error;
    // Decides the outcome of saveSettings, toggleFbrModule and activateProduction. The mode,
    // environment and eligibility changes succeed whatever it says.
    bool saveAnswers = true;
    QList<FbrSettingsModel> saves;
    QList<bool> toggles;
    QStringList environments, modes;
    QList<FbrEligibilityChange> eligibility;
    QList<std::pair<QString, QString>> activations; // token, POS id
    FbrTestResult testAnswer{true, QStringLiteral("Sandbox handshake OK")};
    int tests = 0;
    QList<FbrAuditLogModel> rows;
    QString rowsError;
    bool rowsLoading = false;
    int reloads = 0;
    int waiting = 0;
    FbrPaymentStamp stampAnswer;
    QList<QVariantMap> stamped;

    // A switched-on sandbox profile of a shop with its tax identity.
    static FbrSettingsModel enabledProfile()
    {
        FbrSettingsModel p = FbrSettingsModel::defaultForBusiness(QStringLiteral("c0000000-0000-4000-8000-00000000c0a1"));
        p.isEnabled = true;
        p.ntn = QStringLiteral("7249182-4");
        p.strn = QStringLiteral("12-34-5678-901-23");
        p.posId = QStringLiteral("100482");
        return p;
    }

    void publish(FbrSettingsModel p)
    {
        // Stored before the signal, so a screen that calls profile() from its handler gets the new
        // values.
        stored = std::move(p);
        emit profileChanged();
    }
    void setWaiting(int count)
    {
        waiting = count;
        emit waitingChanged();
    }

    bool isLoading() const override { return loading; }
    QString loadError() const override { return error; }
    std::optional<FbrSettingsModel> profile() const override { return stored; }

    QCoro::Task<bool> saveSettings(FbrSettingsModel profile) override
    {
        // Recorded before the outcome is decided, so a refused save is listed here too, while the
        // stored profile stays as it was and no signal is sent.
        saves.append(profile);
        if (saveAnswers)
            publish(profile);
        co_return saveAnswers;
    }
    QCoro::Task<bool> toggleFbrModule(bool enabled) override
    {
        toggles.append(enabled);
        // Unlike a refused save, a refused toggle does signal, which gives a switch that has
        // already moved the chance to return to the stored value.
        if (!saveAnswers) {
            // The store shows its profile as it was.
            publish(*stored);
            co_return false;
        }
        FbrSettingsModel p = *stored;
        p.isEnabled = enabled;
        publish(p);
        co_return true;
    }
    QCoro::Task<bool> setDefaultInvoiceMode(QString mode) override
    {
        modes.append(mode);
        FbrSettingsModel p = *stored;
        p.defaultInvoiceMode = mode;
        publish(p);
        co_return true;
    }
    QCoro::Task<bool> setEnvironment(QString environment) override
    {
        environments.append(environment);
        FbrSettingsModel p = *stored;
        p.environment = environment;
        publish(p);
        co_return true;
    }
    QCoro::Task<bool> updateEligibility(FbrEligibilityChange change) override
    {
        eligibility.append(change);
        FbrSettingsModel p = *stored;
        // A part missing from the change keeps its present value, so a screen can send just the
        // answer that was altered.
        p.mallLocation = change.mall.value_or(p.mallLocation);
        p.retailArea1000SqFt = change.area.value_or(p.retailArea1000SqFt);
        p.chainStore = change.chain.value_or(p.chainStore);
        p.cardTerminalAvailable = change.card.value_or(p.cardTerminalAvailable);
        p.electricityBillExceeded = change.electricity.value_or(p.electricityBillExceeded);
        // Worked out afresh from all five answers: if the mall was the only yes, changing it to no
        // clears the tier again.
        p.isTier1Retailer = p.mallLocation || p.retailArea1000SqFt || p.chainStore || p.cardTerminalAvailable || p.electricityBillExceeded;
        publish(p);
        co_return true;
    }
    QCoro::Task<FbrTestResult> testSandbox() override
    {
        ++tests;
        co_return testAnswer;
    }
    QCoro::Task<bool> activateProduction(QString authToken, QString posId) override
    {
        // The arguments are recorded as given but stored trimmed: " 100482 " stays so in the list
        // and becomes "100482" in the profile.
        activations.append({authToken, posId});
        FbrSettingsModel p = *stored;
        p.authToken = authToken.trimmed();
        p.posId = posId.trimmed();
        p.environment = QStringLiteral("production");
        p.isProductionAuthorized = true;
        p.isEnabled = true;
        if (saveAnswers)
            publish(p);
        co_return saveAnswers;
    }

    bool logsLoading() const override { return rowsLoading; }
    QString logsError() const override { return rowsError; }
    QList<FbrAuditLogModel> logs() const override { return rows; }
    QCoro::Task<> reloadLogs() override
    {
        // The rows are not touched, so a test that wants new ones after a reload puts them in rows
        // beforehand.
        ++reloads;
        emit logsChanged();
        co_return;
    }

    int waitingBills() const override { return waiting; }

    QCoro::Task<FbrPaymentStamp> stamp(QVariantMap bill, FbrSettingsModel) override
    {
        stamped.append(bill);
        co_return stampAnswer;
    }
};

class FbrScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        FbrScreenSource::install(&source);
    }
    void TearDown() override
    {
        // The widgets go first, while the source they may still use is installed, and settle()
        // lets their pending events run. Only then is the source taken out.
        host.reset();
        settle();
        FbrScreenSource::install(nullptr);
        ScreenTest::TearDown();
    }

    // A window of the given size holding the widget across its whole area.
    template <typename W>
    W& show(W* widget, int width = 1366, int height = 768)
    {
        // A second call destroys the earlier window with its widget, so references from the first
        // are no longer valid. The layout gives the new widget to the host, which deletes it.
        host = std::make_unique<QWidget>();
        host->resize(width, height);
        auto* column = new QVBoxLayout(host.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(widget);
        host->show();
        host->activateWindow();
        // EXPECT is needed because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        settleLayout();
        return *widget;
    }
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return host ? host->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QString text(const char* name) const
    {
        auto* label = find<QLabel>(name);
        // A missing label gives a text such as "<no title>", so a failed comparison names the
        // label and nothing null is followed.
        return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    void click(const char* name)
    {
        auto* button = find<QAbstractButton>(name);
        // Leaves only click() when the button is missing; the calling test goes on, with the
        // failure recorded.
        ASSERT_NE(button, nullptr) << name;
        button->click();
        settle();
    }

    FakeFbrSource source;
    // Declared after source, so it is destroyed before it.
    std::unique_ptr<QWidget> host;
};

} // namespace tv::test
