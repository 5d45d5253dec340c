// The hub's actions on a real roster and real bills of an offline owner's counter: the removal
// questions act only on the red button's answer, a historical name leaves the cards but not the
// store's figures, the owner's counter cannot be removed, and a new PIN is shown once.
#include "core/offline/offline_repository.h"
#include "core/widgets/buttons.h"
#include "features/cashiers/screens/cashier_dashboard_screen.h"
#include "features/cashiers/state/cashier_sales_figures.h"
#include "features/cashiers/widgets/cashier_hub_card.h"
#include "features/cashiers/widgets/cashier_hub_card_list.h"
#include "features/cashiers/widgets/cashier_hub_detail_list.h"
#include "features/cashiers/widgets/cashier_hub_detail_panel.h"
#include "features/cashiers/widgets/cashier_hub_figure_chip.h"
#include "features/cashiers/widgets/cashier_hub_header.h"
#include "ui/features/cashiers/cashier_editor_fixture.h"

#include <QtGui/QTextDocument>

namespace tv {
namespace {

// The server side of the PINs: what the roster asked of it, and the PIN it hands out next.
struct HubPinDesk {
    QStringList calls;
    std::optional<QString> nextPin = QStringLiteral("4821");
};

class HubPins final : public CashierPinService {
public:
    explicit HubPins(HubPinDesk& desk) : m_desk(desk) {}
    QCoro::Task<std::optional<QString>> issue(QString cashierId, QString, QString) override
    {
        m_desk.calls << "issue|" + cashierId;
        co_return std::optional<QString>(m_desk.nextPin);
    }
    QCoro::Task<bool> revoke(QString cashierId) override
    {
        m_desk.calls << "revoke|" + cashierId;
        co_return true;
    }
    QCoro::Task<bool> setAccess(bool enabled, QString cashierId, QString, QString) override
    {
        m_desk.calls << QStringLiteral("%1|%2").arg(enabled ? "on" : "off", cashierId);
        co_return true;
    }
    QCoro::Task<bool> remove(QString cashierId, QString, QString) override
    {
        m_desk.calls << "remove|" + cashierId;
        co_return true;
    }

private:
    HubPinDesk& m_desk;
};

class CashierHubActionsTest : public test::CashierEditorTest {
protected:
    void SetUp() override
    {
        CashierEditorTest::SetUp();
        store().setPinService(std::make_unique<HubPins>(desk));
        const std::optional<IssuedCashierPin> sara = test::run(store().addAllocation(
            QStringLiteral("Sara"), QStringLiteral("Counter 1"), QStringLiteral("16:00"), std::nullopt, QStringLiteral("Morning Shift"),
            QStringLiteral("08:00")));
        ASSERT_TRUE(sara.has_value());
        saraId = sara->entry.id;
        // Khalid and the owner's counter billed today without being on the roster.
        const QString today = QDateTime::currentDateTime().addSecs(-60).toString(Qt::ISODateWithMs);
        bill("H-1", today, "Khalid", 700.0);
        bill("H-2", today, "Owner / Main Counter", 300.0);
        desk.calls.clear();
    }
    static void bill(const QString& number, const QString& at, const QString& cashier, double total)
    {
        QVariantMap row{{"business_id", test::kEditorShop}, {"invoice_number", number}, {"total_amount", total}, {"status", "paid"},
                        {"payment_method", "cash"}, {"created_at", at}, {"cashier_name", cashier}};
        ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("invoices", number, row)));
    }
    CashierDashboardScreen* openHub()
    {
        QWidget& w = window();
        hub = new CashierDashboardScreen(&w);
        hub->resize(w.size());
        hub->show();
        EXPECT_TRUE(test::waitUntil([this] { return !hub->figures()->state().loading && hub->cards().size() == 3; }));
        return hub;
    }
    KitButton* removeButtonOf(const QString& name)
    {
        CashierHubCard* card = hub->cardList()->cardOf(name);
        return card ? card->removeButton() : nullptr;
    }
    bool listed(const QString& name) const { return hub->cashierNames().contains(name); }

    HubPinDesk desk;
    QString saraId;
    CashierDashboardScreen* hub = nullptr;
};

TEST_F(CashierHubActionsTest, RemovalActsOnlyOnTheRedButton)
{
    openHub();
    ASSERT_EQ(hub->cashierNames(), (QStringList{"Sara", "Khalid", "Owner / Main Counter"}));
    // The owner's counter stands for the owner: nothing to remove.
    EXPECT_FALSE(removeButtonOf("Owner / Main Counter")->isVisibleTo(hub));
    EXPECT_EQ(removeButtonOf("Khalid")->text(), "Remove Cashier");

    enum class Way { escape, cancel, confirm };
    const struct {
        const char* cashier;
        Way way;
        const char* question;
        bool removed;
    } cases[] = {
        {"Sara", Way::escape, "Remove Cashier \"Sara\"?", false},
        {"Sara", Way::cancel, "Remove Cashier \"Sara\"?", false},
        {"Khalid", Way::escape, "Remove Cashier \"Khalid\"?", false},
        {"Khalid", Way::cancel, "Remove Cashier \"Khalid\"?", false},
        {"Sara", Way::confirm, "Remove Cashier \"Sara\"?", true},
        {"Khalid", Way::confirm, "Remove Cashier \"Khalid\"?", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cashier << " " << int(c.way));
        KitButton* remove = removeButtonOf(c.cashier);
        ASSERT_NE(remove, nullptr);
        QTest::mouseClick(remove, Qt::LeftButton);
        auto* dialog = waitForDialog<AppDialog>("cashierHubRemoveDialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->titleLabel()->text(), c.question);
        switch (c.way) {
        case Way::escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Way::cancel:
            click(dialog, "cashierHubRemoveCancel");
            break;
        case Way::confirm:
            click(dialog, "cashierHubRemoveConfirm");
            break;
        }
        ASSERT_TRUE(gone("cashierHubRemoveDialog"));
        if (c.removed)
            EXPECT_TRUE(test::waitUntil([&] { return !listed(c.cashier); }));
        else
            test::settle();
        EXPECT_EQ(listed(c.cashier), !c.removed);
    }
    // Only the confirmed removal of the roster cashier reached the PINs.
    EXPECT_FALSE(desk.calls.isEmpty());
    for (const QString& call : desk.calls)
        EXPECT_TRUE(call.endsWith(saraId)) << call.toStdString();
    EXPECT_TRUE(store().state().deletedCashierNames.contains("khalid"));
    // Khalid's bills still count in the store's figures.
    ASSERT_TRUE(test::waitUntil([this] { return !hub->figures()->state().loading && hub->cashierNames() == QStringList{"Owner / Main Counter"}; }));
    QTextDocument net;
    net.setHtml(hub->header()->storeNetChip()->text());
    EXPECT_EQ(net.toPlainText(), "Store Net (Today): Rs. 1000.00");
}

TEST_F(CashierHubActionsTest, AReturnReadsOneMinusInTheDetailPanel)
{
    // Khalid took 500 back on his own bill; Sara returned nothing.
    QVariantMap back{{"business_id", test::kEditorShop}, {"invoice_number", "H-3"}, {"total_amount", -500.0}, {"status", "returned"},
                     {"payment_method", "cash"}, {"created_at", QDateTime::currentDateTime().addSecs(-30).toString(Qt::ISODateWithMs)},
                     {"cashier_name", "Khalid"}, {"returned_from_invoice_id", "H-1"}};
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("invoices", "H-3", back)));
    openHub();
    ASSERT_TRUE(test::waitUntil([this] { return hub->cardList()->cardOf("Khalid") != nullptr; }));
    QTest::mouseClick(hub->cardList()->cardOf("Khalid"), Qt::LeftButton, {}, QPoint(200, 20));
    CashierHubDetailPanel* panel = hub->detailPanel();
    ASSERT_EQ(panel->cashierName(), "Khalid");
    EXPECT_EQ(panel->figure("Returns"), "-Rs. 500.00");
    const QStringList rows = panel->list()->rowTexts();
    const auto returned = std::find_if(rows.begin(), rows.end(), [](const QString& r) { return r.startsWith("H-3 "); });
    ASSERT_NE(returned, rows.end()) << rows.join('\n').toStdString();
    EXPECT_EQ(returned->section(" | ", -1), "-Rs. 500.00") << returned->toStdString();
    QTest::mouseClick(hub->cardList()->cardOf("Sara"), Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_EQ(panel->figure("Returns"), "Rs. 0.00");
}

TEST_F(CashierHubActionsTest, ANewPinIsShownOnceAndTheCardKeepsOnlyItsDate)
{
    openHub();
    desk.nextPin = QStringLiteral("5930");
    QTest::mouseClick(hub->cardList()->cardOf("Sara")->newPinButton(), Qt::LeftButton);
    auto* dialog = waitForDialog<AppDialog>("cashierPinQrDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(test::labelText(dialog, "cashierPinDigits"), "5930");
    dialog->reject();
    ASSERT_TRUE(gone("cashierPinQrDialog"));
    EXPECT_TRUE(desk.calls.contains("issue|" + saraId));
    EXPECT_TRUE(hub->cardList()->cardOf("Sara")->pinChip()->text().startsWith("PIN set "));
    for (QLabel* label : hub->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains("5930")) << label->objectName().toStdString();
}

} // namespace
} // namespace tv
