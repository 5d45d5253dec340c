#pragma once
// The fixture of the feature screens' tests: the kit's look, a signed-in owner when a test
// wants one, picture files to pick, and the pictures of a screen in every look it is shown in,
// each checked for what it must show.
#include "core/platform/plugin_registry.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/state/auth_notifier.h"
#include "features/business/models/business.h"
#include "features/business/state/business_notifier.h"
#include "support/render_png.h"
#include "ui/core/widgets/kit_test.h"
#include "ui/features/layout_faults.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <functional>
#include <span>

namespace tv::test {

// The named child of a screen, and the text of its named label ("<no name>" when there is none,
// so a missing label reads as a failed comparison rather than a crash).
template <typename T = QWidget>
T* namedChild(const QWidget* root, const char* name)
{
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}
inline QString labelText(const QWidget* root, const char* name)
{
    auto* label = namedChild<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

class ScreenTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        SnackBar::clearLast();
    }
    void TearDown() override
    {
        SnackBar::dismiss();
        qApp->setLayoutDirection(Qt::LeftToRight);
        KitTest::TearDown();
    }

    // Keyboard-only paths: the focused widget, whether the focus is inside the named widget, and
    // tabbing until it is (false when it never gets there).
    static QWidget* focused() { return QApplication::focusWidget(); }
    static bool focusInside(const char* name)
    {
        for (QWidget* w = focused(); w; w = w->parentWidget())
            if (w->objectName() == QLatin1String(name))
                return true;
        return false;
    }
    static bool tabTo(const char* name, int limit = 30)
    {
        for (int i = 0; i < limit && !focusInside(name); ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        return focusInside(name);
    }

    // The owner as the next start restores them: an open session with no PIN set yet.
    void signIn(const UserProfile& user)
    {
        fakeSecureStorage().values.insert(QStringLiteral("user_session"),
                                          QString::fromUtf8(QJsonDocument(user.toJson()).toJson(QJsonDocument::Compact)));
        restartApp();
        ASSERT_TRUE(waitUntil([] { return authProvider().state().currentUser.has_value() && !authProvider().state().isLoading; }));
    }
    static UserProfile owner()
    {
        return UserProfile{.id = QStringLiteral("7b3c9a52-4e1d-4f6a-9c1b-2d8e5f7a0c31"),
                           .fullName = QStringLiteral("Ali Raza"),
                           .email = QStringLiteral("ali@bazaar.pk")};
    }

    // The owner's business list on this device holds only these names.
    void cacheBusinesses(const QStringList& names)
    {
        QJsonArray rows;
        for (int i = 0; i < names.size(); ++i) {
            Business b;
            b.id = QStringLiteral("b%1").arg(i);
            b.ownerId = *owner().id;
            b.name = names[i];
            rows.append(b.toJson());
        }
        fakeSecureStorage().values.insert(BusinessNotifier::kCacheKey + u'_' + *owner().id,
                                          QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)));
    }

    FakeFileSelector& fileSelector()
    {
        return *PluginRegistry::instance().get<FakeFileSelector>(plugin_names::fileSelector);
    }
    // A small PNG photo on disk, as the user would pick it.
    QString writePhoto(const QString& name = QStringLiteral("shop.png"))
    {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(QColor(0x0E, 0xA5, 0xE9));
        QPainter p(&image);
        p.setBrush(QColor(0xF5, 0x9E, 0x0B));
        p.drawEllipse(QPointF(80, 60), 36, 36);
        p.end();
        const QString path = home() + u'/' + name;
        image.save(path, "PNG");
        return path;
    }
    // A file that is no picture at all, named like one.
    QString writeNotAPicture()
    {
        const QString path = home() + QStringLiteral("/notes.png");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("Udhaar list: Khalid 500, Sara 1200\n");
        return path;
    }

    struct Look {
        const char* name;
        bool dark;
        bool rightToLeft;
        int width;
        int height;
    };
    static constexpr Look kLooks[] = {
        {"light_phone", false, false, 400, 800},  {"dark_phone", true, false, 400, 800},
        {"light_desktop", false, false, 1280, 800}, {"dark_desktop", true, false, 1280, 800},
        {"rtl_phone", false, true, 400, 800},      {"rtl_dark_desktop", true, true, 1280, 800},
    };
    // A phone and a desktop window, each in English and in Urdu's right-to-left layout.
    static constexpr Look kWindowLooks[] = {
        {"en_phone", false, false, 400, 800},      {"ur_phone", false, true, 400, 800},
        {"en_desktop", false, false, 1366, 768},   {"ur_desktop", false, true, 1366, 768},
    };
    // Builds the screen anew in every look, checks what it shows there (everything inside the
    // window, no control over another, no text cut, the focus in sight, Urdu mirrored against the
    // same screen laid out left-to-right) and saves its picture; prepare brings it to the state to
    // be shown and may answer an overlay (a dialog) to paint over the window. allowed names the
    // widgets a screen places so on purpose.
    void renderLooks(const QString& name, const std::function<QWidget*()>& build,
                     const std::function<QWidget*(QWidget&)>& prepare = {}, std::span<const Look> looks = kLooks,
                     std::span<const LayoutAllowance> allowed = {})
    {
        for (const Look& look : looks) {
            const QString shown = name + u'_' + QLatin1String(look.name);
            Shown seen = showLook(look, look.rightToLeft, build, prepare);
            reportFaults(shown, seen.faults(allowed));
            if (look.rightToLeft) {
                EXPECT_EQ(seen.screen->layoutDirection(), Qt::RightToLeft) << shown.toStdString() << ": the page is laid out right-to-left";
            }
            const QString path = renderPng(*seen.screen, shown, look.width, look.height);
            // A dialog inside the window is already in its picture.
            if (seen.overlay && seen.overlay->isWindow()) {
                QImage picture(path);
                QPainter p(&picture);
                p.drawPixmap(0, 0, seen.overlay->grab());
                p.end();
                picture.save(path);
            }
            if (!look.rightToLeft) {
                seen.close();
                continue;
            }
            const auto [page, overlay] = seen.snapshots();
            seen.close();
            Shown ltr = showLook(look, false, build, prepare);
            const auto [pageLtr, overlayLtr] = ltr.snapshots();
            ltr.close();
            reportFaults(shown, mirrorFaults(pageLtr, page, allowed) + mirrorFaults(overlayLtr, overlay, allowed));
        }
        qApp->setLayoutDirection(Qt::LeftToRight);
        useTheme(false);
    }

private:
    struct Shown {
        std::unique_ptr<QWidget> screen;
        QWidget* overlay = nullptr;

        QStringList faults(std::span<const LayoutAllowance> allowed) const
        {
            QStringList all = layoutFaults(*screen, allowed);
            if (overlay && overlay->isWindow())
                all += layoutFaults(*overlay, allowed);
            return all;
        }
        std::pair<LayoutSnapshot, LayoutSnapshot> snapshots() const
        {
            return {snapshotLayout(*screen), overlay && overlay->isWindow() ? snapshotLayout(*overlay) : LayoutSnapshot{}};
        }
        void close()
        {
            SnackBar::dismiss();
            screen.reset();
            settle();
        }
    };
    Shown showLook(const Look& look, bool rightToLeft, const std::function<QWidget*()>& build,
                   const std::function<QWidget*(QWidget&)>& prepare)
    {
        useTheme(look.dark);
        qApp->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        Shown shown{std::unique_ptr<QWidget>(build())};
        shown.screen->resize(look.width, look.height);
        shown.screen->show();
        // Active, as the user's window is: only then does the focus move on when its widget hides.
        shown.screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown.screen.get()));
        settle();
        shown.overlay = prepare ? prepare(*shown.screen) : nullptr;
        settleLayout();
        return shown;
    }
};

} // namespace tv::test
