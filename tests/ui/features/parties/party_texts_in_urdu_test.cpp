// With Urdu chosen, the party sheets, dialogs, forms and ledgers say everything in Urdu: each one
// shows its own texts' Urdu forms and no English word is left but the names written the same in
// both (PDF, WhatsApp, CNIC …) and what the user typed.
#include "core/utils/async.h"
#include "core/widgets/buttons.h"
#include "core/widgets/elided_label.h"
#include "features/customers/screens/add_customer_screen.h"
#include "features/customers/screens/customer_detail_screen.h"
#include "features/customers/screens/customer_list_screen.h"
#include "features/customers/state/customer_notifier.h"
#include "features/customers/widgets/customer_edit_sheet.h"
#include "features/customers/widgets/desktop_customer_master_detail_view.h"
#include "features/parties/services/ledger_report_request.h"
#include "features/parties/services/party_desk.h"
#include "features/parties/services/unified_party_list.h"
#include "features/parties/widgets/ledger_filter_sheet.h"
#include "features/parties/widgets/party_desk_ledger_pane.h"
#include "features/parties/widgets/party_filter_sheet.h"
#include "features/parties/widgets/party_ledger_row_delegate.h"
#include "features/parties/widgets/party_pdf_settings_sheet.h"
#include "features/parties/widgets/party_selection_sheet.h"
#include "features/parties/widgets/party_selector_sheet.h"
#include "features/parties/widgets/reminder_fallback_dialog.h"
#include "features/suppliers/screens/supplier_detail_screen.h"
#include "features/suppliers/screens/supplier_list_screen.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/suppliers/widgets/add_supplier_dialog.h"
#include "l10n/locale_notifier.h"
#include "ui/features/screen_test.h"
#include "support/party_balances_wait.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabBar>

namespace tv {
namespace {

// Written the same in Urdu, or typed by the user in these tests.
const QStringList kSameInBoth = {"PDF", "WhatsApp", "SMS", "CNIC", "IBAN", "Rs", "HBL", "JazzCash", "Easypaisa", "Ctrl", "Talvoro",
                                 "A-Z", "Z-A", "Ali Raza", "Madina Traders", "wa.me", "https"};

// A paint device that keeps the texts drawn on it: what a painted list row says.
class TextRecorder : public QPaintDevice {
public:
    // Texts come back in drawing order and pile up over the device's whole life, as nothing
    // empties the list, so paintedRow makes a fresh recorder for each row.
    QStringList texts() const { return m_engine.texts; }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    // QPainter and the font code ask the device for its size and resolution through here. The
    // width of 900 matches the row rectangle in paintedRow, and 96 dpi on both axes gives text a
    // plain screen size.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 900;
        case PdmHeight: return 200;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this value by the same scale to get the fractional pixel ratio, so returning
        // the scale itself means a ratio of 1.0. Falling through to 0 would give a ratio of 0.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        // Claiming every feature leaves QPainter no cause to emulate one by drawing something else
        // in its place, so text reaches drawTextItem as text.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        // A false here would leave the painter inactive, and the delegate's drawing would be
        // dropped before any text was recorded.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        // Pictures, paths and polygons are swallowed, since the words are all that is kept. The
        // overrides are still needed: drawPixmap is pure virtual, and Qt's own drawPath and
        // drawPolygon expect an engine with these features to supply them.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        // One drawn string can arrive as several items, one for each font face it needs, so a
        // reader must be ready to join neighbouring entries.
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
    };
    // Mutable because paintEngine() is const in Qt's interface yet must hand out an engine that
    // the painter can change.
    mutable Engine m_engine;
};

// The texts the list's delegate paints for one row.
QStringList paintedRow(QListView* list, int row)
{
    TextRecorder device;
    {
        // The inner block ends the painter before the texts are read and before the device goes
        // away; a painter must not outlive the device it paints on.
        QPainter p(&device);
        QStyleOptionViewItem option;
        // Takes the list's font, palette, layout direction and state, so the delegate paints as it
        // would for this list, right to left included.
        option.initFrom(list);
        // The height is the delegate's own hint for this row, as the view would give it. The
        // delegate is called directly, so the row need not be scrolled into sight.
        option.rect = QRect(0, 0, 900, list->itemDelegate()->sizeHint(option, list->model()->index(row, 0)).height());
        list->itemDelegate()->paint(&p, option, list->model()->index(row, 0));
    }
    return device.texts();
}

// Each test starts with one customer and one supplier already saved and the app in Urdu. Widgets
// are built by the tests after that, so they take their texts in the language set here, unless a
// test changes it first.
class PartyTextsInUrduTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        test::fakeConnectivity().set(false);
        // Both lists must have finished loading before anything is added or read with first(). An
        // ASSERT that fails in SetUp also keeps the test body from running on half-made data.
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading(); }));
        // The opening balances decide the words expected later: the customer's 12,500 is money to
        // receive (آپ کو ملیں گے), the supplier's 4,500 is money to pay (آپ دیں گے).
        ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali Raza", .phone = "0300 1234567", .openingBalance = Money::fromRupees(12500)})));
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Madina Traders", .phone = "0321 7654321", .openingBalance = Money::fromRupees(4500)})));
        customer = customersProvider().state().listOrEmpty().first();
        // The id is an optional and is dereferenced unchecked, which holds because the supplier
        // was saved just above.
        supplierId = *suppliersProvider().state().listOrEmpty().first().id;
        ASSERT_TRUE(test::waitForPartyBalances(context().scope())) << "the rows paint their balances";
        test::run(localeProvider().setLocale(QStringLiteral("ur")));
        // The direction is set by hand along with the language; it applies to the whole
        // application, so host and the widgets built later lay out right to left.
        qApp->setLayoutDirection(Qt::RightToLeft);
        // The host is the parent given to the widgets under test. It is shown so that they can
        // become visible in it, at a desktop-sized 1366 by 768.
        host.resize(1366, 768);
        host.show();
    }
    void TearDown() override
    {
        // The language belongs to the app, not to this fixture, so it goes back to English for the
        // tests that follow, before the base class takes down its own setup.
        test::run(localeProvider().setLocale(QStringLiteral("en")));
        ScreenTest::TearDown();
    }

    // Every text the widget shows now: labels, buttons, empty fields' hints, list boxes' items, tabs.
    static QStringList shownTexts(QWidget* root)
    {
        QStringList texts;
        // findChildren walks the whole tree but leaves out the root itself, which may be a label
        // or button too, hence the prepend.
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* w : widgets) {
            // Visibility is judged only up to the root, so a hidden part or an unchosen page is
            // skipped even if the root's own parents are hidden. The root is exempt, as asking
            // whether it is visible to itself would climb past it. Painted list rows have no
            // widget and are not found here; paintedRow reads those.
            if (!w->isVisibleTo(root) && w != root)
                continue;
            // A label that wraps and elides its text to its room shows that text, on whatever lines.
            if (auto* elided = qobject_cast<ElidedLabel*>(w))
                texts << elided->fullText();
            else if (auto* l = qobject_cast<QLabel*>(w))
                texts << l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                texts << b->text();
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                texts << (e->text().isEmpty() ? e->placeholderText() : e->text());
            else if (auto* c = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < c->count(); ++i)
                    texts << c->itemText(i);
            else if (auto* tabs = qobject_cast<QTabBar*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    texts << tabs->tabText(i);
        }
        texts.removeAll(QString());
        return texts;
    }
    static QStringList stillEnglish(const QStringList& texts)
    {
        QStringList english;
        // Two letters in a row make a word, so a lone Latin letter is let through.
        static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
        for (QString t : texts) {
            const QString shown = t;
            // Shortcut marks go first, as one inside a word would hide it: "P&DF" must become
            // "PDF" to match the allowed list. The untouched text is kept in shown for the failure
            // message.
            t.remove(u'&');
            for (const QString& same : kSameInBoth)
                t.remove(same);
            if (word.match(t).hasMatch())
                english << shown;
        }
        return english;
    }

public:
    // Public because the build functions reach these through a PartyTextsInUrduTest reference, and
    // the test bodies are classes derived from it, which may not use protected members that way.
    QWidget host;
    CustomerModel customer;
    QString supplierId;
};

TEST_F(PartyTextsInUrduTest, SheetsDialogsAndLedgersShowTheirUrduTexts)
{
    struct Case {
        const char* what;
        std::function<QWidget*(PartyTextsInUrduTest&)> build;
        QStringList urdu; // each shown somewhere in the widget, as part of a text
    };
    // Counts in the expected texts follow from the setup: the one customer owes 12,500, so the
    // filter shows 0 settled accounts, and the report sheet starts with no party chosen, so it
    // shows 0 selected and (0) on its button.
    const Case cases[] = {
        {"ledger filter",
         [](auto& t) { return new LedgerFilterSheet(LedgerViewQuery{}, &t.host); },
         {"فلٹر اور ترتیب", "تاریخ کی حد", "شروع کی تاریخ", "تاریخ: نئی پہلے", "رقم: کم سے زیادہ", "فلٹرز لگائیں"}},
        {"party filter",
         [](auto& t) { return new PartyFilterSheet(AppContext::current().scope(), UnifiedPartyList::kCustomers, &t.host); },
         {"فلٹر بلحاظ", "قابل وصول", "0 حساب برابر", "سب سے نیا", "نام سے (A-Z)", "نتیجہ دیکھیں"}},
        {"report choice",
         [](auto& t) { return new PartyPdfSettingsSheet(&t.host); },
         {"رپورٹ ڈاؤن لوڈ کریں", "بنیادی خلاصہ", "صرف ناموں اور بیلنس کی فہرست۔", "تفصیلی رپورٹ (منتخب)", "شروع کی تاریخ\nمقرر نہیں"}},
        {"parties for the report",
         [](auto& t) { return new PartySelectionSheet(AppContext::current().scope(), UnifiedPartyList::kCustomers, {}, &t.host); },
         {"پارٹیاں منتخب کریں", "سب منتخب کریں", "نام یا فون سے تلاش کریں", "0 منتخب", "رپورٹ بنائیں (0)"}},
        {"party picker",
         [](auto& t) { return new PartySelectorSheet(AppContext::current().scope(), QColor(Qt::blue), &t.host); },
         {"پارٹی منتخب کریں", "تلاش", "گاہک", "سپلائرز", "بینک"}},
        {"reminder by hand",
         [](auto& t) -> QWidget* {
             // The message body "Salam" sits in a multi-line text box, a kind of widget shownTexts
             // does not read, so it needs no entry in kSameInBoth. The link does pass through the
             // check.
             return ReminderFallbackDialog::open(&t.host, {.message = QString(), .text = QStringLiteral("Salam"),
                                                          .webLink = QUrl(QStringLiteral("https://wa.me/923001234567"))});
         },
         {"یاد دہانی خود بھیجیں", "یا یہ WhatsApp لنک براؤزر میں کھولیں:", "لنک کاپی کریں", "تحریر کاپی کریں", "بند کریں"}},
        {"customer edit",
         [](auto& t) { return new CustomerEditSheet(t.customer, &t.host); },
         {"گاہک میں تبدیلی کریں", "نام", "فون نمبر", "شناختی کارڈ (اختیاری)", "پتہ", "نوٹس", "تبدیلیاں محفوظ کریں"}},
        {"add supplier",
         [](auto& t) -> QWidget* { return AddSupplierForm::build(&t.host); },
         {"نیا سپلائر شامل کریں", "سپلائر کا نام *", "فون نمبر *", "سپلائر نے آپ کو دینے ہیں\n(آپ کو ملیں گے)", "ابتدائی بیلنس کی رقم",
          "سپلائر محفوظ کریں"}},
        {"add customer",
         [](auto& t) { return new AddCustomerScreen(&t.host); },
         {"گاہک شامل کریں", "گاہک کا نام *", "پتہ (اختیاری)", "آپ نے گاہک کو دینے ہیں\n(آپ دیں گے)", "ابتدائی رقم (0 = کوئی بیلنس نہیں)"}},
        {"supplier ledger",
         [](auto& t) { return new SupplierDetailScreen(t.supplierId, &t.host); },
         {"رپورٹ", "یاد دہانی", "کال کریں", "آپ نے دیے", "آپ کو ملے", "آپ دیں گے"}},
        {"customer ledger",
         [](auto& t) { return new CustomerDetailScreen(*t.customer.id, &t.host); },
         {"رپورٹ", "یاد دہانی", "اندراجات", "آپ نے دیے", "آپ کو ملیں گے"}},
        {"customer list",
         [](auto& t) { return new CustomerListScreen(&t.host); },
         {"گاہک", "آپ کو ملیں گے", "قابل وصول", "گاہک شامل کریں"}},
        {"supplier list",
         [](auto& t) { return new SupplierListScreen(&t.host); },
         {"سپلائرز", "قابل ادا", "قابل وصول", "آپ دیں گے", "سپلائر شامل کریں"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* shown = c.build(*this);
        // This ends the whole test, not just the case, since the lines below use the pointer.
        ASSERT_TRUE(shown);
        shown->show();
        // open() makes a dialog modal without blocking, so the loop goes on to read it; exec()
        // would wait for someone to close it.
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->open();
        test::settle();
        QApplication::processEvents();
        // A ledger's figures show once read from the books.
        const auto hasAll = [&](const QStringList& texts) {
            // A part of a text is enough, so "گاہک" is also met by "گاہک شامل کریں". Expected
            // entries can therefore be short, without the figures around them.
            return std::all_of(c.urdu.begin(), c.urdu.end(), [&](const QString& urdu) {
                return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(urdu); });
            });
        };
        // The result is left unread on purpose: if the wait runs out, the checks below fail one by
        // one and name each missing text.
        test::waitUntil([&] { return hasAll(shownTexts(shown)); });
        const QStringList texts = shownTexts(shown);
        for (const QString& urdu : c.urdu)
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(urdu); }))
                << urdu.toStdString() << " not among:\n  " << texts.join("\n  ").toStdString();
        const QStringList english = stillEnglish(texts);
        EXPECT_TRUE(english.isEmpty()) << "still English:\n  " << english.join("\n  ").toStdString();
        // Each widget goes before the next is built, so cases do not share the host, and settling
        // lets work still queued run out first.
        delete shown;
        test::settle();
    }
}

// The desktop ledger pane of a chosen party: its columns, balance words and empty list.
TEST_F(PartyTextsInUrduTest, DeskLedgerPaneOfAPartyInUrdu)
{
    // Declared after the fixture's host and destroyed at the end of the test, so the pane leaves
    // its parent before the parent goes and is not deleted twice.
    PartyDeskLedgerPane pane(PartyKind::customer, &host);
    // The row is filled by hand because the saved customer has no CNIC, and the pane is expected
    // to show the label for one. The number is digits and dashes, so it does not count as English.
    PartyBookRow row{.id = *customer.id, .name = customer.name, .phone = customer.phoneNumber, .cnic = "35202-1234567-1",
                     .balance = Money::fromRupees(12500), .owed = Money::fromRupees(12500)};
    // The empty third argument leaves the pane without entries, which brings up the "no entries
    // found" text expected below; "Rs" is the currency put in the column title, as in آپ نے دیے
    // (Rs).
    pane.showParty(row, Money::fromRupees(12500), {}, QStringLiteral("Rs"));
    pane.show();
    test::settle();
    const QStringList texts = shownTexts(&pane);
    for (const QString& urdu : {QStringLiteral("تاریخ اور وقت"), QStringLiteral("تفصیل / نوٹس"), QStringLiteral("آپ نے دیے (Rs)"),
                                QStringLiteral("بیلنس"), QStringLiteral("آپ کو ملیں گے"), QStringLiteral("شناختی کارڈ: "),
                                QStringLiteral("لین دین کا کوئی اندراج نہیں ملا"), QStringLiteral("کھاتے کے اندراجات میں تلاش کریں...")})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(urdu); }))
            << urdu.toStdString() << " not among:\n  " << texts.join("\n  ").toStdString();
    EXPECT_TRUE(stillEnglish(texts).isEmpty()) << stillEnglish(texts).join("\n  ").toStdString();
}

// Roman Urdu is a language of its own: the same sheets read in it.
TEST_F(PartyTextsInUrduTest, RomanUrduSheets)
{
    // Replaces the Urdu and the right-to-left layout from SetUp before any sheet is built. Roman
    // Urdu uses Latin letters, so stillEnglish would flag correct texts; this test looks for known
    // phrases instead.
    test::run(localeProvider().setLocale(QStringLiteral("ur_roman")));
    qApp->setLayoutDirection(Qt::LeftToRight);
    struct Case {
        const char* what;
        std::function<QWidget*(PartyTextsInUrduTest&)> build;
        QStringList roman;
    };
    const Case cases[] = {
        {"report choice", [](auto& t) { return new PartyPdfSettingsSheet(&t.host); }, {"Report Download Karein", "Bunyadi Khulasa"}},
        {"party filter",
         [](auto& t) { return new PartyFilterSheet(AppContext::current().scope(), UnifiedPartyList::kCustomers, &t.host); },
         {"Filter ba-Lihaaz", "NATEEJA DEKHEIN"}},
        {"supplier ledger", [](auto& t) { return new SupplierDetailScreen(t.supplierId, &t.host); }, {"Call Karein", "Yaad Dahani"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* shown = c.build(*this);
        shown->show();
        test::settle();
        const QStringList texts = shownTexts(shown);
        for (const QString& roman : c.roman)
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(roman); }))
                << roman.toStdString() << " not among:\n  " << texts.join("\n  ").toStdString();
        delete shown;
        test::settle();
    }
}

// The phone ledger's rows write their dates in the language shown.
TEST_F(PartyTextsInUrduTest, LedgerRowDatesFollowTheLanguage)
{
    const QDateTime when(QDate(2026, 12, 16), QTime(10, 5));
    // The default locale is changed directly, without the locale provider, and it is process-wide.
    // The Urdu text must be taken before it is set back to English, which the last check relies
    // on.
    QLocale::setDefault(QLocale(QLocale::Urdu, QLocale::Pakistan));
    const QString urdu = PartyLedgerRowDelegate::dateText(when);
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_TRUE(urdu.contains(QStringLiteral("دسمبر"))) << urdu.toStdString();
    // Pins the whole English form: short day and month, two-digit year, and 10:05 on a 12-hour
    // clock with AM.
    EXPECT_EQ(PartyLedgerRowDelegate::dateText(when), QStringLiteral("Wed, 16 Dec 26 • 10:05 AM"));
}

// The ledger reports are titled by the party's name and what it is, in the language shown.
TEST_F(PartyTextsInUrduTest, ReportTitlesSayWhatThePartyIs)
{
    // A fixed time is passed in, so the result does not hang on the day the test runs.
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
    EXPECT_EQ(LedgerReportRequest::build(PartyKind::customer, QStringLiteral("c1"), QStringLiteral("Ali"), {}, {}, now).title,
              QStringLiteral("Ali (گاہک)"));
    EXPECT_EQ(LedgerReportRequest::build(PartyKind::supplier, QStringLiteral("s1"), QStringLiteral("Madina"), {}, {}, now).title,
              QStringLiteral("Madina (سپلائر)"));
    const PartyBookRow madina{.id = QStringLiteral("s1"), .name = QStringLiteral("Madina")};
    // The desk words its title differently from LedgerReportRequest for the same supplier:
    // "supplier ledger" rather than just "supplier".
    EXPECT_EQ(party_desk::reportRequest(PartyKind::supplier, madina, {}, {}, now).title, QStringLiteral("Madina (سپلائر کھاتہ)"));
    test::run(localeProvider().setLocale(QStringLiteral("en")));
    // The same row is passed as a customer this time, which shows that the kind argument picks the
    // word, not the row. It also shows that the title is made in the language set at the time of
    // the call.
    EXPECT_EQ(party_desk::reportRequest(PartyKind::customer, madina, {}, {}, now).title, QStringLiteral("Madina (Customer Ledger)"));
}

// Painted rows say their words in Urdu too: the desk's party list, the party book and the picker.
TEST_F(PartyTextsInUrduTest, PaintedRowsSpeakUrdu)
{
    // list is the object name of the list view inside the built widget, and row is the row to
    // paint from it.
    struct Case {
        const char* what;
        std::function<QWidget*(PartyTextsInUrduTest&)> build;
        const char* list;
        int row;
        QStringList urdu;
    };
    // In the picker, row 0 is the entry for adding a customer and the parties come after it, so
    // Ali Raza is at row 1 there but at row 0 in the other lists.
    const Case cases[] = {
        {"desk party list", [](auto& t) { return new DesktopCustomerMasterDetailView(std::nullopt, &t.host); }, "deskPartyList", 0,
         {"Ali Raza", "آپ کو ملیں گے"}},
        {"party book", [](auto& t) { return new CustomerListScreen(&t.host); }, "bookList", 0, {"Ali Raza", "آپ کو ملیں گے"}},
        {"picker's add row", [](auto& t) { return new PartySelectorSheet(AppContext::current().scope(), QColor(Qt::blue), &t.host); },
         "pickerList", 0, {"نیا گاہک شامل کریں"}},
        {"picker's party row", [](auto& t) { return new PartySelectorSheet(AppContext::current().scope(), QColor(Qt::blue), &t.host); },
         "pickerList", 1, {"Ali Raza", "آپ کو ملیں گے"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* shown = c.build(*this);
        shown->resize(1000, 700);
        shown->show();
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->open();
        test::settle();
        auto* list = shown->findChild<QListView*>(QLatin1String(c.list));
        ASSERT_TRUE(list);
        // Rows may arrive after the widget is shown. Row 1 needs a count of at least 2; painting
        // sooner would hand the delegate an invalid index.
        ASSERT_TRUE(test::waitUntil([&] { return list->model()->rowCount() > c.row; }));
        const QStringList painted = paintedRow(list, c.row);
        // A text drawn in two faces (Urdu letters, the fallback's marks) arrives in pieces.
        const QString drawn = painted.join(QString());
        for (const QString& urdu : c.urdu)
            EXPECT_TRUE(drawn.contains(urdu)) << urdu.toStdString() << " not in " << drawn.toStdString();
        // The English check takes the pieces as they were drawn, not the joined text, where single
        // letters from two neighbouring pieces could run together and look like a word.
        EXPECT_TRUE(stillEnglish(painted).isEmpty()) << "still English:\n  " << stillEnglish(painted).join("\n  ").toStdString();
        delete shown;
        test::settle();
    }
}

} // namespace
} // namespace tv
