#pragma once
// The operator console's tests: a signed-in operator, the console at a window size, merchants
// put straight into the store, and the snack bar's last words.
#include "core/widgets/snack_bar.h"
#include "features/admin/screens/admin_dashboard_screen.h"
#include "features/admin/services/operator_session.h"
#include "features/admin/state/admin_notifier.h"
#include "support/render_png.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

#include <memory>

namespace tv::test {

class ConsoleTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        operator_session::begin();
    }
    void TearDown() override
    {
        m_console.reset();
        operator_session::end();
        ScreenTest::TearDown();
    }

    AdminDashboardScreen& openConsole(int width = 1366, int height = 768)
    {
        m_console.reset();
        m_console = std::make_unique<AdminDashboardScreen>();
        m_console->resize(width, height);
        m_console->show();
        settle();
        return *m_console;
    }

    static AdminMerchant merchant(const QString& id, const QString& name, const QString& phone, bool blocked = false,
                                  qint64 volumeRupees = 0)
    {
        return AdminMerchant{.id = id,
                             .name = name,
                             .phone = phone,
                             .businessType = QStringLiteral("General"),
                             .status = blocked ? QStringLiteral("Blocked") : QStringLiteral("Active"),
                             .createdAt = QDateTime(QDate(2025, 1, 10), QTime(9, 0)),
                             .totalVolume = Money::fromRupees(volumeRupees)};
    }
    // Five shops of which Bilal's is blocked, with 12,500 of ledger volume between them.
    static QList<AdminMerchant> fiveMerchants()
    {
        return {merchant("m1", "Ali Traders", "03001234567", false, 5000), merchant("m2", "Bilal Store", "03111234567", true, 2500),
                merchant("m3", "Chai Corner", "03211234567", false, 2000), merchant("m4", "Dua Pharmacy", "03331234567", false, 1500),
                merchant("m5", "Ehsan Kiryana", "03451234567", false, 1500)};
    }
    static void showMerchants(const QList<AdminMerchant>& merchants)
    {
        AdminState s = adminProvider().state();
        s.merchants = merchants;
        adminProvider().setState(s);
    }

    // The visible dialog of that name over the console, or null.
    template <typename T = QDialog>
    T* shownDialog(const char* name) const
    {
        for (auto* d : m_console->window()->findChildren<T*>(QLatin1String(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // A button of the console (or of a dialog over it) by name.
    QPushButton* button(const char* name) const { return m_console->window()->findChild<QPushButton*>(QLatin1String(name)); }
    QPushButton* buttonIn(QWidget* root, const char* name) const { return root->findChild<QPushButton*>(QLatin1String(name)); }

    std::unique_ptr<AdminDashboardScreen> m_console;
};

} // namespace tv::test
