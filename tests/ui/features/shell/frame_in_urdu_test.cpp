// The frame and the shared sheets and dialogs with Urdu chosen: what the walk over the pages
// cannot open (menus, sheets, dialogs, snack bars, tool tips) reads Urdu too, and the header's
// date names its month in Urdu.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/theme/theme_notifier.h"
#include "core/utils/async.h"
#include "core/widgets/error_view.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/not_found_page.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/pdf_preview_dialog.h"
#include "core/widgets/report_action_sheet.h"
#include "core/widgets/snack_bar.h"
#include "features/business/models/business.h"
#include "features/onboarding/models/showcase_figures.h"
#include "features/onboarding/screens/onboarding_screen.h"
#include "features/shell/services/backup_push.h"
#include "features/shell/widgets/app_drawer.h"
#include "features/shell/widgets/business_edit_dialog.h"
#include "features/shell/widgets/business_selection_sheet.h"
#include "features/shell/widgets/desktop_header.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "features/shell/widgets/frame_actions.h"
#include "features/voice_entry/screens/voice_entry_screen.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_notifier.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QBuffer>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <functional>

namespace tv {
namespace {

// Every text a widget shows below it: labels (rich text as read), buttons and tool tips.
QStringList textsIn(QWidget* root)
{
    QStringList out;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on, so the root is put in front to have its
    // own text and tool tip counted.
    all.prepend(root);
    for (QWidget* w : all) {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label with markup is reduced to the words a reader sees, so it can be compared
            // with a plain string. A plain label is taken as it stands, because passing it through
            // HTML would fold a line break into a space, and the onboarding headline is expected
            // with its "\n".
            QTextDocument doc;
            doc.setHtml(l->text());
            out << (Qt::mightBeRichText(l->text()) ? doc.toPlainText() : l->text());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            out << b->text();
        }
        if (!w->toolTip().isEmpty())
            out << w->toolTip();
    }
    // The callers look for whole entries in the list, not for parts of them, so padding around a
    // text would make a match fail.
    for (QString& t : out)
        t = t.trimmed();
    return out;
}

// A one-page PDF, as a report hands it to the preview.
QByteArray onePagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter first and the writer after it, which completes the PDF
        // in the buffer. Returning the bytes from inside the scope could hand over an unfinished
        // document.
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        p.drawText(100, 100, QStringLiteral("Cash Book Report"));
    }
    return bytes;
}

// Fixture that starts each test in Urdu at a fixed time with the pages registered. It owns one
// page at a time, and the sheets and dialogs are opened over that page. Language, layout
// direction, clock and the last snack bar text are shared by the whole process, so SetUp sets them
// and TearDown puts back those that would leak into other tests.
class FrameInUrduTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The clock and the page registry have to be ready before framedPage builds anything,
        // since the header's date is read from a page created afterwards.
        Clock::setInstance(&clock);
        registerPages();
        DesktopLayoutScaffold::setMultiDeviceOpener({});
        KitTheme::apply(isDarkProvider());
        // The snack bar test waits until the last text is no longer empty, so a message left from
        // an earlier test would end that wait too soon.
        SnackBar::clearLast();
        speak("ur");
    }
    void TearDown() override
    {
        SnackBar::dismiss();
        // The page goes while the fake clock is still installed. The clock is a member of this
        // fixture, so the global pointer to it must be cleared before the fixture is destroyed.
        page.reset();
        qApp->setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QLocale::English));
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    // As the root view applies a language: the toolkit's locale and the direction follow it.
    void speak(const char* code)
    {
        // The new locale has to be in the provider before the next two lines, which read it back
        // from there.
        test::run(localeProvider().setLocale(QString::fromLatin1(code)));
        AppLocalizationsDelegate::applyToToolkit(localeProvider().state());
        // Roman Urdu is written in Latin letters and keeps the left-to-right layout; "ur" turns
        // the whole application right to left.
        qApp->setLayoutDirection(localeProvider().state().isRomanUrdu() ? Qt::LeftToRight : Qt::RightToLeft);
    }
    DesktopLayoutScaffold& framedPage(const char* pageName)
    {
        // The fixture takes ownership of the created page and destroys the one before it. The
        // returned scaffold is a child of that page, so the reference is good only until the next
        // call or reset.
        page.reset(PageRegistry::instance().create(QString::fromLatin1(pageName), {}));
        page->resize(1366, 768);
        page->show();
        test::settle();
        auto* scaffold = page->findChild<DesktopLayoutScaffold*>();
        EXPECT_TRUE(scaffold);
        return *scaffold;
    }
    // The dialog of that name over the page, once it shows.
    template <typename T = QDialog>
    T* shownDialog(const char* name)
    {
        T* found = nullptr;
        // All widgets of the application are searched because a dialog is a window of its own. A
        // null name accepts any visible widget of type T, and the result stays null if none
        // appears before the wait ends.
        test::waitUntil([&] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible() && (!name || d->objectName() == QLatin1String(name)))
                    found = d;
            return found != nullptr;
        });
        return found;
    }

    // The header test reads its expected day 17, month and year 2026 from this date, so the two
    // must change together.
    test::FakeClock clock{QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC)};
    std::unique_ptr<QWidget> page;
};

TEST_F(FrameInUrduTest, TheHeaderAndTheSidebarSpeakUrdu)
{
    auto& frame = framedPage("DashboardScreen");
    DesktopHeader* header = frame.header();
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->titleLabel()->text().startsWith(u"خوش آمدید، کاروبار کا مالک"_qs)) << header->titleLabel()->text().toStdString();
    const QString date = header->findChild<QLabel*>("headerDate")->text().trimmed();
    EXPECT_TRUE(date.contains(u"دسمبر"_qs)) << "the month in Urdu: " << date.toStdString();
    EXPECT_TRUE(date.startsWith(u"17"_qs) && date.endsWith(u"2026"_qs)) << date.toStdString();
    EXPECT_EQ(header->findChild<QToolButton*>("notificationsButton")->toolTip(), u"اطلاعات"_qs);
    EXPECT_EQ(header->accountButton()->toolTip(), u"اکاؤنٹ اور ڈیوائس مینو"_qs);
    EXPECT_TRUE(header->themeButton()->toolTip().endsWith(u"موڈ پر جائیں"_qs)) << header->themeButton()->toolTip().toStdString();

    QStringList menu;
    for (QAction* a : header->accountMenu()->actions())
        menu << a->text();
    for (const QString& entry : {u"میری پروفائل اور تصویر"_qs, u"کاروبار بدلیں"_qs, u"ترتیبات اور پتہ"_qs})
        EXPECT_TRUE(menu.contains(entry)) << entry.toStdString() << " in " << menu.join(" | ").toStdString();

    DesktopSidebar* sidebar = frame.sidebar();
    ASSERT_TRUE(sidebar);
    // The label is the English key by which the sidebar finds an entry, and the second value is
    // what its button must show. Translating the key as well would break the lookup.
    const struct {
        const char* label;
        const char16_t* shown;
    } entries[] = {{"Dashboard", u"ڈیش بورڈ"}, {"Banks / Accounts", u"بینک / اکاؤنٹس"}, {"Staff & Payroll", u"عملہ اور تنخواہ"},
                   {"Printer Studio", u"پرنٹر اسٹوڈیو"}, {"Transactions", u"لین دین"}};
    for (const auto& e : entries) {
        QPushButton* b = sidebar->entryButton(QString::fromLatin1(e.label));
        ASSERT_TRUE(b) << e.label << " keeps its English name to be found by";
        EXPECT_EQ(b->text(), QString::fromUtf16(e.shown)) << e.label;
    }
    const QStringList sidebarTexts = textsIn(sidebar);
    for (const QString& text : {u"سمارٹ کھاتہ"_qs, u"سسٹم اور ترجیحات"_qs, u"کاروبار بدلیں ▾"_qs})
        EXPECT_TRUE(sidebarTexts.contains(text)) << text.toStdString();
}

TEST_F(FrameInUrduTest, SheetsAndDialogsSpeakUrdu)
{
    framedPage("DashboardScreen");
    const Business shop{.id = "b1", .name = "Madina Store", .address = "Anarkali"};
    struct Case {
        const char* name;
        // Each case opens its widget only when its turn comes in the loop, so the widgets are not
        // all on screen together. The lambdas hold the page and the shop by reference and must run
        // inside this test.
        std::function<QWidget*()> open;
        QList<QString> shows;
    };
    const Case cases[] = {
        {"logout question",
         [&]() -> QWidget* {
             // The question is started without waiting for its answer; the test has to go on to
             // find the dialog, read it and close it.
             startDetached(FrameActions::confirmLogout(page.get()));
             return shownDialog("logoutDialog");
         },
         {u"کیا آپ واقعی اس ڈیوائس سے لاگ آؤٹ کرنا چاہتے ہیں؟"_qs, u"منسوخ"_qs}},
        {"business selection",
         [&]() -> QWidget* {
             BusinessSelectionSheet::show(page.get());
             return shownDialog<BusinessSelectionSheet>(nullptr);
         },
         {u"کاروبار منتخب کریں"_qs, u"نیا کاروبار شامل کریں"_qs}},
        {"business editing",
         [&]() -> QWidget* { return BusinessEditDialog::show(page.get(), shop); },
         {u"کاروباری پروفائل اور پتہ"_qs, u"لوگو اپ لوڈ کریں"_qs, u"ہٹائیں"_qs, u"تبدیلیاں محفوظ کریں"_qs, u"منسوخ"_qs}},
        {"report choices",
         [&]() -> QWidget* {
             auto* sheet = new ReportActionSheet(QStringLiteral("Cash Book Report"), page.get());
             sheet->open();
             return sheet;
         },
         {u"پرنٹ یا پی ڈی ایف ڈاؤن لوڈ منتخب کریں"_qs, u"رپورٹ پرنٹ کریں"_qs, u"سیدھا پرنٹر پر بھیجیں یا پیش منظر دیکھیں"_qs,
          u"پی ڈی ایف ڈاؤن لوڈ / محفوظ کریں"_qs}},
        {"pdf preview",
         [&]() -> QWidget* {
             // The title "Cash Book" is the caller's own text and stays as given inside the Urdu
             // heading, while the expected count of 1 page comes from the document made by
             // onePagePdf.
             auto* preview = new PdfPreviewDialog(onePagePdf(), QStringLiteral("report.pdf"), QStringLiteral("Cash Book"), std::nullopt, page.get());
             preview->open();
             return preview;
         },
         {u"پرنٹ کا پیش منظر — Cash Book"_qs, u"1 صفحہ"_qs, u"پی ڈی ایف محفوظ کریں"_qs, u"پرنٹ کریں"_qs, u"لیٹر"_qs, u"کاغذ"_qs}},
        {"drawer",
         [&]() -> QWidget* { return AppDrawer::open(page.get()); },
         {u"کاروبار تبدیل کریں"_qs, u"ڈیٹا کا بیک اپ"_qs, u"ایپ شیئر کریں"_qs, u"دیگر"_qs, u"ورژن: 9.5.0"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* shown = c.open();
        ASSERT_TRUE(shown);
        test::settle();
        const QStringList texts = textsIn(shown);
        for (const QString& expected : c.shows)
            EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " among " << texts.join(" | ").toStdString();
        // Rejecting closes the dialog as a cancel would, before the next case opens its own. A
        // widget that is not a QDialog is left as it is.
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->reject();
        test::settle();
    }
}

TEST_F(FrameInUrduTest, PagesOfTheFrameSpeakUrdu)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> build;
        QList<QString> shows;
    };
    const Case cases[] = {
        {"not found", [] { return new NotFoundPage(QStringLiteral("/nowhere")); }, {u"صفحہ نہیں ملا"_qs, u"/nowhere پر کوئی صفحہ نہیں ملا"_qs}},
        {"recovered view", [] { return new ErrorView; }, {u"صفحہ بحال ہو گیا"_qs, u"ڈیش بورڈ پر واپس جائیں"_qs}},
        {"voice entry", [] { return new VoiceEntryScreen; },
         {u"اے آئی آواز سے حساب"_qs, u"مائیک دبائیں اور اردو یا انگریزی میں بولیں"_qs, u"مائیکروفون"_qs}},
        {"onboarding", [] { return new OnboardingScreen; },
         {u"چھوڑیں"_qs, u"اگلا"_qs, u"سمارٹ کاروباری کھاتہ اور پی او ایس"_qs, u"ہر روپیہ درج۔\nآف لائن اور کلاؤڈ۔"_qs, u"ڈیٹا کا کوئی نقصان نہیں"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new page is built before the former one is deleted, and the fixture owns it from
        // here on. These pages stand alone, without going through the registry.
        page.reset(c.build());
        page->resize(800, 700);
        page->show();
        test::settle();
        const QStringList texts = textsIn(page.get());
        for (const QString& expected : c.shows)
            EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " among " << texts.join(" | ").toStdString();
    }
    // The onboarding's painted figures read Urdu too.
    EXPECT_EQ(showcase::profitFigure(0), u"+ Rs. 82400 خالص"_qs);
}

TEST_F(FrameInUrduTest, MessagesSayInTheChosenLanguageHowManyChanges)
{
    using Kind = BackupPushOutcome::Kind;
    // The counts pick the wording: offline with 0 says that nothing is left, with 3 it uses the
    // plural "تبدیلیاں", and waiting with 1 uses the singular "تبدیلی".
    const struct {
        const char* language;
        BackupPushOutcome outcome;
        const char16_t* says;
    } cases[] = {
        {"ur", {Kind::synced, 0}, u"ڈیٹا کلاؤڈ سے سنک ہو گیا!"},
        {"ur", {Kind::offline, 0}, u"آف لائن: کچھ باقی نہیں، آپ کا ڈیٹا پہلے ہی کلاؤڈ میں ہے۔"},
        {"ur", {Kind::offline, 3}, u"آف لائن: آن لائن ہوتے ہی 3 تبدیلیاں سنک ہو جائیں گی۔"},
        {"ur", {Kind::waiting, 1}, u"1 تبدیلی ابھی کلاؤڈ تک نہیں پہنچ سکیں؛ انہیں دوبارہ بھیجا جائے گا۔"},
        {"ur_roman", {Kind::offline, 2}, u"Offline: online hotay hi 2 tabdeeliyan sync ho jayengi."},
        {"ur_roman", {Kind::signedOut, 1},
         u"1 tabdeeli baqi. Server ne is PC ko sign out kar diya hai. Sync jari rakhne ke liye dobara sign in karein."},
    };
    for (const auto& c : cases) {
        // The language is set before message() is called, because the outcome holds only a kind
        // and a count and the words are chosen at the call.
        speak(c.language);
        EXPECT_EQ(c.outcome.message(), QString::fromUtf16(c.says)) << c.language;
    }
    // The last case leaves Roman Urdu chosen, so Urdu is set again for the logout questions and
    // the snack bar below. The questions are checked with 1 and 4 because the noun, verb and
    // pronoun all change with the number.
    speak("ur");
    EXPECT_EQ(FrameActions::logoutQuestion(1),
              u"اس پی سی پر کی گئی 1 تبدیلی ابھی سرور تک نہیں پہنچی۔ لاگ آؤٹ سے پہلے اسے بھیج دیں، ورنہ یہ ضائع ہو جائے گی۔"_qs);
    EXPECT_EQ(FrameActions::logoutQuestion(4),
              u"اس پی سی پر کی گئی 4 تبدیلیاں ابھی سرور تک نہیں پہنچیں۔ لاگ آؤٹ سے پہلے انہیں بھیج دیں، ورنہ یہ ضائع ہو جائیں گی۔"_qs);

    // A snack bar says it in Urdu too.
    framedPage("CustomerListScreen");
    AppDrawer::open(page.get())->row("Share App")->click();
    // The text may come some time after the click, so the test waits for it and stops here if none
    // arrives.
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), u"ایپ کا لنک شیئر ہو رہا ہے..."_qs);
}

} // namespace
} // namespace tv
