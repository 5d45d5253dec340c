/*
 * Puts the store offline with one shop and a scripted PIN service before a test starts, and takes
 * the window down again after it. A test opens the editor or the PIN dialog through a detached
 * coroutine, waits until the dialog shows in the host window, and then drives it with key and
 * mouse events. The host window is the root of the widget searches made through find, so it has to
 * exist before a dialog is looked for. The PIN queue is shared between the test and the service,
 * and the roster is reached through the store itself.
 */
#pragma once
// The fixture of the cashier editor's tests: an offline owner's counter with one shop active, a
// window of the counter's size, and the editor's and the PIN dialog's parts found in it.
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "features/cashiers/widgets/cashier_allocation_dialog.h"
#include "features/cashiers/widgets/cashier_pin_qr_dialog.h"

#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/snack_bar.h"
#include "l10n/locale_notifier.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace tv::test {

// A shown text without the marks that keep its times left to right in an Urdu line.
inline QString plain(QString text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it. The text comes by value, so the
    // caller's string keeps its marks.
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// Bills that a test stores need this same business id to belong to the active shop.
inline const QString kEditorShop = QStringLiteral("c0000000-0000-4000-8000-00000000e077");

// The server's side of the roster's PINs: the next PINs it issues, in order ("" or none left: it
// issues none, as offline); withdrawing, pausing and removing always reach it.
class QueuedCashierPins : public CashierPinService {
public:
    // The list is shared, not copied, so PINs a test appends after SetUp still reach the service.
    explicit QueuedCashierPins(std::shared_ptr<QStringList> next) : m_next(std::move(next)) {}
    QCoro::Task<std::optional<QString>> issue(QString, QString, QString) override
    {
        // takeFirst needs a non-empty list, hence the check. An empty entry uses up its turn: with
        // "" and then "4821" queued, the first call issues nothing and the second issues 4821.
        const QString pin = m_next->isEmpty() ? QString() : m_next->takeFirst();
        co_return pin.isEmpty() ? std::nullopt : std::optional<QString>(pin);
    }
    QCoro::Task<bool> revoke(QString) override { co_return true; }
    QCoro::Task<bool> setAccess(bool, QString, QString, QString) override { co_return true; }
    QCoro::Task<bool> remove(QString, QString, QString) override { co_return true; }

private:
    std::shared_ptr<QStringList> m_next;
};

class CashierEditorTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The connection is cut before the shop is set and the roster loaded, so both steps
        // already run offline.
        fakeConnectivity().set(false);
        run(BusinessService::instance().setActiveBusinessId(kEditorShop));
        store().setPinService(std::make_unique<QueuedCashierPins>(nextPins));
        run(store().loadAllocations(false));
    }
    void TearDown() override
    {
        // The window goes first, and the dialogs parented to it go with it, while the store and
        // the locale are still in place. English is then restored so that a test which chose Urdu
        // doesn't hand it on to the next one.
        host.reset();
        settle();
        run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }

    static CashierAllocationNotifier& store() { return cashierAllocationProvider(); }

    QWidget& window(int width = 1366, int height = 768)
    {
        // A second call replaces the window and destroys the old one with its children, so widget
        // pointers taken from the old one must not be used afterwards.
        host = std::make_unique<QWidget>();
        host->resize(width, height);
        host->show();
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        return *host;
    }
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return host ? host->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    template <typename T = QDialog>
    T* waitForDialog(const char* name)
    {
        // On a timeout this holds whatever the last look found: null, or a dialog that exists but
        // isn't visible. A non-null result alone therefore doesn't prove that the dialog is shown.
        T* found = nullptr;
        waitUntil([&] {
            found = find<T>(name);
            return found && found->isVisible();
        });
        return found;
    }
    bool gone(const char* name)
    {
        // A dialog that is hidden but not yet deleted counts as gone too.
        return waitUntil([&] {
            auto* d = find<QDialog>(name);
            return !d || !d->isVisible();
        });
    }

    // Opens the editor in the window; closed turns true when its task completes.
    void startEditor()
    {
        if (!host)
            window();
        closed = false;
        // The fixture is passed as a parameter and not captured: a coroutine keeps its parameters
        // in its frame, while captures live in the lambda object, a temporary that ends with this
        // statement.
        startDetached([](CashierEditorTest* self) -> QCoro::Task<> {
            auto showing = showCashierAllocationDialog(self->host.get());
            co_await showing;
            self->closed = true;
        }(this));
    }
    QDialog* openEditor()
    {
        startEditor();
        editor = waitForDialog("cashierAllocationDialog");
        return editor;
    }
    void openPinDialog(CashierAllocationModel entry, std::optional<QString> pin, bool renewed = false)
    {
        if (!host)
            window();
        closed = false;
        // The entry and the PIN are taken by value, so the frame holds them for as long as the
        // dialog's task runs.
        startDetached([](CashierEditorTest* self, CashierAllocationModel e, std::optional<QString> p, bool r) -> QCoro::Task<> {
            auto showing = showCashierPinQrDialog(self->host.get(), std::move(e), std::move(p), r);
            co_await showing;
            self->closed = true;
        }(this, std::move(entry), std::move(pin), renewed));
    }

    void type(const char* field, const QString& text)
    {
        // Needs openEditor first, since that is what sets the editor pointer; startEditor alone
        // doesn't. The text goes in as key presses, so the field reacts to each character as it
        // would to a user.
        auto* f = editor->findChild<LabeledField*>(field);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(f) << field;
        f->lineEdit()->clear();
        QTest::keyClicks(f->lineEdit(), text);
    }
    QString fieldText(const char* field) const
    {
        auto* f = editor->findChild<LabeledField*>(field);
        // The odd text makes a missing field fail the caller's comparison instead of crashing it.
        return f ? f->text() : QStringLiteral("<no field>");
    }
    void click(QWidget* root, const char* name)
    {
        // A null root is reported as a failed assertion, so the result of a search or a wait can
        // be passed straight in.
        auto* b = root ? root->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
        ASSERT_TRUE(b && b->isVisible()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The editor's roster rows in their order.
    QList<QWidget*> rows() const
    {
        QList<QWidget*> shown;
        for (QWidget* w : editor->findChildren<QWidget*>("cashierRosterRow"))
            if (w->isVisibleTo(editor))
                shown.append(w);
        // findChildren gives the order of the object tree, which needn't be the order on screen.
        // The y of a widget is relative to its parent, so the sort relies on the rows sharing one.
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return shown;
    }
    QWidget* rowOf(const QString& name) const
    {
        for (QWidget* r : rows())
            if (labelText(r, "cashierRowName") == name)
                return r;
        return nullptr;
    }
    static std::optional<CashierAllocationModel> entryNamed(const QString& name)
    {
        // The comparison is exact, so names that differ in case are different entries; the first
        // match wins.
        for (const CashierAllocationModel& e : store().state().allocations)
            if (e.cashierName == name)
                return e;
        return std::nullopt;
    }
    // A cashier put on the roster by the store itself, as another screen would.
    static CashierAllocationModel allocate(const QString& name, const QString& start = QStringLiteral("08:00"),
                                           const QString& end = QStringLiteral("16:00"))
    {
        // The end time is the third argument and the start time the last; both are strings, so
        // swapping them would still compile.
        const std::optional<IssuedCashierPin> added =
            run(store().addAllocation(name, QStringLiteral("Main Counter"), end, std::nullopt, QStringLiteral("Morning Shift"), start));
        EXPECT_TRUE(added) << name.toStdString() << ": " << store().lastError().toStdString();
        // A refused cashier is recorded as a failure and gives an empty entry, and the test goes
        // on.
        return added ? added->entry : CashierAllocationModel{};
    }
    static void becomeCashierDevice()
    {
        DeviceSessionService::instance().setSession(
            {{"role", "cashier"}, {"permission_level", 5}, {"device_name", "Counter 2"}, {"is_active", true}});
        ASSERT_TRUE(DeviceSessionService::instance().isCashier());
    }

    std::unique_ptr<QWidget> host;
    std::shared_ptr<QStringList> nextPins = std::make_shared<QStringList>();
    // Not owned here: the editor lives in the host window and goes with it.
    QDialog* editor = nullptr;
    bool closed = false;
};

} // namespace tv::test
