// The cashier editor and the PIN dialog as the owner sees them: on the counter's 1366x768 window
// and a 400-pixel phone, in English and in Urdu, nothing outside the window, cut or overlapping.
#include "ui/features/cashiers/cashier_editor_fixture.h"
#include "ui/features/chosen_language.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace tv::test {
namespace cashier_editor_screens_test {

class CashierEditorScreensTest : public CashierEditorTest {
protected:
    // The Urdu pictures have their own list because the language must be chosen before they are
    // rendered.
    static constexpr Look kUrduLooks[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};

    static QWidget* openEditorIn(QWidget& w)
    {
        // The window is the dialog's parent and deletes it. open returns at once, where exec would
        // block until an answer came.
        auto* dialog = new CashierAllocationDialog(&w);
        dialog->open();
        settle();
        return dialog;
    }
    // The roster under the form, scrolled into sight.
    static QWidget* openRosterIn(QWidget& w)
    {
        QWidget* dialog = openEditorIn(w);
        // A scroll bar has its real maximum only after the layout has run, which is why the editor
        // is settled before this loop. The second settling lets the scrolled view take its place.
        for (QScrollArea* scroll : dialog->findChildren<QScrollArea*>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle();
        return dialog;
    }
    static QWidget* openPinIn(QWidget& w, std::optional<QString> pin)
    {
        // The entry is built by hand and not put into the store, so the PIN dialog's pictures
        // don't depend on the roster.
        CashierAllocationModel e;
        e.id = QStringLiteral("0b5d3f0e-7c1a-4c55-9d0e-3a1f2b4c5d6e");
        e.cashierName = QStringLiteral("Sana Baig");
        e.slotName = QStringLiteral("Evening Shift");
        e.startTime = QStringLiteral("16:00");
        e.endTime = QStringLiteral("23:59");
        // Started detached because its task runs until the dialog is closed, and these pictures
        // need it open.
        startDetached(showCashierPinQrDialog(&w, e, std::move(pin), false));
        QDialog* d = nullptr;
        waitUntil([&] {
            d = w.findChild<QDialog*>("cashierPinQrDialog");
            return d && d->isVisible();
        });
        settle();
        return d;
    }
    void renderAll(std::span<const Look> looks)
    {
        renderLooks("cashier_editor", [] { return new QWidget; }, openEditorIn, looks);
        renderLooks("cashier_editor_roster", [] { return new QWidget; }, openRosterIn, looks);
        renderLooks("cashier_pin_dialog", [] { return new QWidget; }, [](QWidget& w) { return openPinIn(w, QStringLiteral("4821")); }, looks);
        // With no PIN the same dialog shows its other face, so it gets a picture series of its
        // own.
        renderLooks("cashier_pin_none", [] { return new QWidget; }, [](QWidget& w) { return openPinIn(w, std::nullopt); }, looks);
    }
};

TEST_F(CashierEditorScreensTest, TheEditorAndThePinDialogInEveryWindow)
{
    context().preferences().setValue("user_phone", "0300-1234567");
    // The three slots differ on purpose: a whole day, one that runs over midnight and one within
    // the day. Sara's access is then switched off, so the roster also shows a stopped cashier.
    allocate(QStringLiteral("Ali Raza"), QStringLiteral("00:00"), QStringLiteral("23:59"));
    const CashierAllocationModel sara = allocate(QStringLiteral("Sara Khan"), QStringLiteral("22:00"), QStringLiteral("06:00"));
    allocate(QStringLiteral("Bilal"), QStringLiteral("14:00"), QStringLiteral("20:00"));
    run(store().toggleCashierAccess(sara.id, false));
    renderAll(kWindowLooks);

    // Chosen after the first series, so that one is still in English; the fixture's TearDown puts
    // English back.
    chooseLanguage(QStringLiteral("ur"));
    renderAll(kUrduLooks);
}

} // namespace cashier_editor_screens_test
} // namespace tv::test
