// The program's own window, an owner signed in with a business open, on every page it can reach:
// it goes down to phone width and keeps what a user needs inside it.
#include "core/routing/router_provider.h"
#include "core/widgets/router_view.h"
#include "support/test_app.h"
#include "talvoro_app.h"
#include "app_main.h"
#include "ui/features/routed_pages.h"
#include "ui/features/screen_test.h"
#include "ui/features/chosen_language.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace tv::test {
namespace {

constexpr int kPhoneWidth = 400;

int minimumWidthOf(const QWidget* w)
{
    return std::max(w->minimumSizeHint().width(), w->minimumWidth());
}

QString described(const QWidget* w)
{
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text().left(40);
    return QStringLiteral("%1 '%2' %3%4").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName()).arg(minimumWidthOf(w))
        .arg(text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

// What holds the window wider than it may be: the deepest widget that is too wide on its own,
// with the row of children whose minimums add up to it, so a failure names the row to mend.
QString widestRow(QWidget& from, int limit)
{
    QWidget* at = &from;
    QStringList path;
    for (;;) {
        path << QString::fromLatin1(at->metaObject()->className()) + u'\'' + at->objectName() + u'\'';
        QWidget* next = nullptr;
        for (QWidget* child : at->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(at) && !child->isWindow() && minimumWidthOf(child) > limit)
                next = child;
        if (!next)
            break;
        at = next;
    }
    QStringList row;
    for (QWidget* child : at->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(at) && !child->isWindow())
            row << described(child);
    return path.join(QStringLiteral(" > ")) + QStringLiteral(" holds ") + QString::number(minimumWidthOf(at)) + QStringLiteral(" px: ") +
           row.join(QStringLiteral(" | "));
}

class NarrowSignedInWindowTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        cacheBusinesses({"Madina General Store"});
        signIn(owner());
        ASSERT_TRUE(waitUntil([] { return businessProvider().state().activeBusiness().has_value(); }));
        registerPages();
        m_font = QApplication::font();
        QFont base(QStringLiteral("Inter"));
        base.setPixelSize(14);
        QApplication::setFont(base);
    }
    void TearDown() override
    {
        QApplication::setFont(m_font);
        ScreenTest::TearDown();
    }
    QFont m_font;
};

TEST_F(NarrowSignedInWindowTest, EveryPageGoesDownToPhoneWidth)
{
    // As the program builds it: a plain window whose layout holds the root view.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* root = new TalvoroApp(&window);
    layout->addWidget(root);
    window.resize(1366, 768);
    window.show();
    int pages = 0;
    fakeConnectivity().set(false);
    for (const char* lang : {"en", "ur", "ur_roman"}) {
    chooseLanguage(QString::fromLatin1(lang));
    for (const QString& path : routedPaths()) {
        routerProvider().go(path);
        settle();
        ++pages;
        for (const int width : {kPhoneWidth, 1366}) {
            const QString shown = QStringLiteral("%1 at %2 px").arg(path).arg(width);
            SCOPED_TRACE(shown.toStdString());
            window.resize(width, 768);
            settleLayout();
            EXPECT_LE(window.minimumSizeHint().width(), kPhoneWidth) << widestRow(window, kPhoneWidth).toStdString();
            EXPECT_EQ(window.width(), width) << "the window takes the width it is given";
            expectSoundLayout(QStringLiteral("signed in, %1, %2").arg(QLatin1String(lang), shown), window);
        }
    }
    }
    chooseLanguage(QStringLiteral("en"));
    EXPECT_GT(pages, 20) << "the walk reached the pages";
}

} // namespace
} // namespace tv::test
