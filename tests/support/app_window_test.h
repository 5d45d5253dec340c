#pragma once
// The running application's window against the real backend, driven the way a shop owner uses
// it: pages found by their widgets' names, typed into and clicked, and a new owner's road from
// the sign-in page to the dashboard. Pictures of the pages land in build/shots.
#include "app_main.h"
#include "core/routing/router_provider.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "features/auth/widgets/pin_code_field.h"
#include "support/backend_app_test.h"
#include "support/render_png.h"
#include "talvoro_app.h"

#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <functional>
#include <memory>

namespace tv::test {

class AppWindowTest : public BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        connectClient();
        registerPages();
    }
    void TearDown() override
    {
        root.reset();
        qApp->setLayoutDirection(Qt::LeftToRight);
        BackendAppTest::TearDown();
    }

    TalvoroApp& start()
    {
        root = std::make_unique<TalvoroApp>();
        root->resize(1280, 800);
        root->show();
        return *root;
    }
    QString location() const { return routerProvider().location(); }
    bool reach(const QString& path, std::chrono::milliseconds limit = kWaitLimit)
    {
        return waitUntil([&] { return location() == path; }, limit);
    }
    QWidget* page() const { return root->routerView().currentPage(); }
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return page() ? page()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    void type(const char* field, const QString& text)
    {
        auto* f = find<LabeledField>(field);
        ASSERT_TRUE(f) << field;
        if (f->lineEdit()) {
            f->lineEdit()->setFocus();
            QTest::keyClicks(f->lineEdit(), text);
        } else {
            f->textEdit()->setFocus();
            QTest::keyClicks(f->textEdit(), text);
        }
    }
    void typeCode(const char* field, const QString& code)
    {
        auto* f = find<PinCodeField>(field);
        ASSERT_TRUE(f) << field;
        f->setFocus();
        QTest::keyClicks(f, code);
    }
    void click(const char* button)
    {
        QPointer<QAbstractButton> b = find<QAbstractButton>(button);
        ASSERT_TRUE(b) << button;
        ASSERT_TRUE(waitUntil([&] { return !b || b->isEnabled(); })) << button << " stays disabled";
        ASSERT_TRUE(b) << button << " went away";
        b->click();
    }
    void shot(const QString& name)
    {
        if (!pagePictures)
            return;
        settle();
        renderPng(*root, name);
    }

    // A new owner from the sign-in page to the dashboard: sign up, the e-mail code, the PIN and
    // the business wizard. `onCodePage` runs while the e-mail code page waits for the code.
    void signUpOwner(const QString& email, const QString& mobile, const QString& business, const std::function<void()>& onCodePage = {})
    {
        start();
        ASSERT_TRUE(reach("/login")) << location().toStdString();
        shot("flow_login");
        click("registerNowLink");
        ASSERT_TRUE(reach("/signup"));
        type("fullNameField", "Sana Tariq");
        type("emailField", email);
        type("mobileField", mobile);
        type("cnicField", "3520212345679");
        type("addressField", "Shop 12, Anarkali Bazaar, Lahore");
        shot("flow_signup");
        click("registerProfileButton");
        ASSERT_TRUE(reach("/verify-email-otp")) << location().toStdString();
        shot("flow_email_code");
        if (onCodePage)
            onCodePage();
        typeCode("pinCodeField", harness->lastCodeFor(email));
        ASSERT_TRUE(reach("/pin-setup")) << location().toStdString();
        shot("flow_pin_setup");
        typeCode("pinCodeField", "2580");
        click("pinContinue");
        typeCode("pinCodeField", "2580");
        click("pinContinue");
        ASSERT_TRUE(reach("/add-business")) << location().toStdString();
        type("businessName", business);
        shot("flow_wizard_name");
        click("wizardNext");
        shot("flow_wizard_type");
        click("wizardNext");
        shot("flow_wizard_details");
        click("wizardNext");
        ASSERT_TRUE(reach("/dashboard")) << location().toStdString();
    }
    static QString uniqueMobile()
    {
        return QStringLiteral("3") + QString::number(100000000 + QRandomGenerator::global()->bounded(899999999));
    }

    std::unique_ptr<TalvoroApp> root;
    // Whether the owner's road leaves pictures of its pages.
    bool pagePictures = true;
};

} // namespace tv::test
