#pragma once
// What every screen's reminder must show when nothing on the PC took it: the dialog, whose copy
// buttons put the text and the link on the clipboard and say so.
#include "core/widgets/buttons.h"
#include "features/parties/widgets/reminder_fallback_dialog.h"
#include "support/test_app.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

namespace tv::test {

// The reminder dialog on screen, once it has opened.
inline ReminderFallbackDialog* openReminderFallback()
{
    ReminderFallbackDialog* found = nullptr;
    waitUntil([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<ReminderFallbackDialog*>(w); d && d->isVisible())
                found = d;
        return found != nullptr;
    });
    return found;
}

// Each copy button puts its value on the clipboard and only then says so; every button's text
// fits on it and every part of the card lies on the card.
inline void expectCopies(ReminderFallbackDialog& dialog)
{
    struct Copy {
        KitButton* button;
        QString value;
        const char* copied;
    };
    QList<Copy> copies{{dialog.copyTextButton(), dialog.textBox()->toPlainText(), "The reminder is on the clipboard."}};
    if (dialog.copyLinkButton())
        copies.append({dialog.copyLinkButton(), dialog.linkBox()->text(), "The link is on the clipboard."});
    EXPECT_TRUE(dialog.copiedNote()->text().isEmpty());
    const QRect card = dialog.panel()->rect();
    for (QWidget* part : dialog.panel()->findChildren<QWidget*>()) {
        const bool shown = qobject_cast<QLabel*>(part) || qobject_cast<QAbstractButton*>(part) || qobject_cast<QLineEdit*>(part)
                           || qobject_cast<QPlainTextEdit*>(part);
        if (shown && part->isVisible()) {
            EXPECT_TRUE(card.contains(QRect(part->mapTo(dialog.panel(), QPoint()), part->size())))
                << part->objectName().toStdString() << " lies on the card";
        }
    }
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.copied);
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(c.button->isVisible());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.value);
        EXPECT_EQ(dialog.copiedNote()->text(), c.copied);
        EXPECT_TRUE(dialog.copiedNote()->isVisible());
        EXPECT_LE(c.button->sizeHint().width(), c.button->width()) << "the button's text is not cut";
    }
}

} // namespace tv::test
