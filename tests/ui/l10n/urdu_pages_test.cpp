// Every page the route table reaches, shown in Urdu: no text the user can read may still be its
// English source. Words that are written the same in both (PDF, the brand, units) are listed here
// and reviewed; everything else goes through the translation and has its Urdu form.
#include "app_main.h"
#include "core/routing/route_table.h"
#include "core/routing/router_provider.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/kit_theme.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "l10n/app_localizations.h"
#include "l10n/locale_notifier.h"
#include "support/test_app.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

namespace tv {
namespace {

// The same in Urdu as in English: abbreviations, the brand, units a shop writes in Latin letters.
const QStringList kSameInBoth = {
    QStringLiteral("PDF"), QStringLiteral("Talvoro"), QStringLiteral("QR"),  QStringLiteral("PIN"), QStringLiteral("OTP"),
    QStringLiteral("SMS"), QStringLiteral("POS"),     QStringLiteral("Rs"),  QStringLiteral("PKR"), QStringLiteral("CNIC"),
    QStringLiteral("IBAN"), QStringLiteral("AM"),     QStringLiteral("PM"),  QStringLiteral("WhatsApp"),
};

// The pages a test can open by path alone: parameters filled with an id no record has.
QStringList reachablePaths()
{
    RouteMemory memory;
    QStringList paths;
    std::function<void(const QList<RouteDef>&, const QString&)> walk = [&](const QList<RouteDef>& rows, const QString& prefix) {
        for (const RouteDef& r : rows) {
            const QString path = prefix.isEmpty() || prefix == QLatin1String("/") ? r.path : prefix + QLatin1Char('/') + r.path;
            if (path != QLatin1String("/"))
                paths << QString(path).replace(QRegularExpression(QStringLiteral(":\\w+")), QStringLiteral("none"));
            walk(r.children, path);
        }
    };
    walk(appRoutes(memory), QString());
    paths.removeDuplicates();
    return paths;
}

QString shownText(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText) {
            QTextDocument doc;
            doc.setHtml(l->text());
            return doc.toPlainText();
        }
        return l->text();
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().isEmpty() ? e->placeholderText() : QString();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* t = qobject_cast<QTabBar*>(w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i)
            tabs << t->tabText(i);
        return tabs.join(QLatin1Char('|'));
    }
    return {};
}

// What is left of a text once the words written the same in both languages are taken out.
bool stillEnglish(QString text)
{
    text.remove(QLatin1Char('&'));
    for (const QString& same : kSameInBoth)
        text.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(same))), QString());
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return word.match(text).hasMatch();
}

class UrduPagesTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerPages();
        KitTheme::apply(isDarkProvider());
        // As the root view applies the language: the toolkit's locale and the direction follow it.
        test::run(localeProvider().setLocale(QStringLiteral("ur")));
        AppLocalizationsDelegate::applyToToolkit(localeProvider().state());
        qApp->setLayoutDirection(Qt::RightToLeft);
    }
    void TearDown() override
    {
        SnackBar::dismiss();
        qApp->setLayoutDirection(Qt::LeftToRight);
        QLocale::setDefault(QLocale(QLocale::English));
        qApp->setStyleSheet(QString());
        AppTest::TearDown();
    }
};

TEST_F(UrduPagesTest, EveryPageSpeaksUrdu)
{
    RouterView view(routerProvider());
    view.resize(1366, 768);
    view.show();
    int pages = 0;
    for (const QString& path : reachablePaths()) {
        routerProvider().go(path);
        test::settle();
        QWidget* page = view.currentPage();
        if (!page)
            continue;
        ++pages;
        QStringList english;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(page))
                continue;
            const QString text = shownText(w).trimmed();
            if (!text.isEmpty() && stillEnglish(text))
                english << QStringLiteral("%1 '%2': \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text);
        }
        english.removeDuplicates();
        EXPECT_TRUE(english.isEmpty()) << path.toStdString() << " (" << page->metaObject()->className() << ") shows "
                                       << english.size() << " English texts:\n  " << english.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_GT(pages, 20) << "the walk reached the pages";
}

} // namespace
} // namespace tv
