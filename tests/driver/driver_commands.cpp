/*
 * Drives the running application from outside: a line of JSON comes in, one action is carried out
 * on the live widgets, and a line of JSON goes back with either a value or an error. Commands::run
 * parses and serialises, and perform picks the action by its "op". Widgets are looked up afresh
 * for each command, among visible ones and from the front window backwards, so a popup or dialog
 * hides a widget of the same name behind it.
 */
#include "driver_commands.h"

#include "core/routing/router_provider.h"
#include "core/widgets/labeled_field.h"
#include "core/utils/notice_log.h"
#include "core/widgets/snack_bar.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>

namespace tv::driver {

namespace {

// Commands with nothing to report answer with the value true. "ok" says that the command ran, not
// that its result was good: "exists" for an absent widget is ok with the value false.
QJsonObject done(const QJsonValue& value = true)
{
    return {{"ok", true}, {"value", value}};
}

QJsonObject failed(const QString& why)
{
    return {{"ok", false}, {"error", why}};
}

// The windows a person sees, the one in front first: a popup, a modal dialog, then the rest.
QList<QWidget*> windowsInFront()
{
    QList<QWidget*> out;
    if (QWidget* popup = QApplication::activePopupWidget())
        out << popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        out << modal;
    // The popup and the modal dialog are top-level widgets too, so the contains check keeps them
    // from being listed twice, which would repeat their texts.
    const QList<QWidget*> all = QApplication::topLevelWidgets();
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->isVisible() && !out.contains(*it))
            out << *it;
    return out;
}

// Hidden widgets are passed over, so when two pages use the same object name the one on show is
// found. Returns null when nothing visible matches.
QWidget* visibleNamed(const QString& name)
{
    for (QWidget* window : windowsInFront()) {
        if (window->objectName() == name)
            return window;
        for (QWidget* w : window->findChildren<QWidget*>(name))
            if (w->isVisible())
                return w;
    }
    return nullptr;
}

QString textOf(QWidget* w)
{
    // The labelled field comes first because it is a wrapper: its text lives in an inner editor,
    // either single-line or multi-line, and lineEdit() is null for the latter.
    if (auto* field = qobject_cast<LabeledField*>(w))
        return field->lineEdit() ? field->lineEdit()->text() : field->textEdit()->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    // A widget of another kind reads the same as an empty one.
    return {};
}

// Every text a person can read inside the widget, in the order the widgets were made.
QJsonArray textsIn(QWidget* root)
{
    QJsonArray out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        // A labelled field is not listed here itself; its line edit is a child and turns up on its
        // own, so the text appears once. The root's own text is not included, since findChildren
        // returns descendants only.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)) {
            const QString t = textOf(w);
            if (!t.isEmpty())
                out.append(t);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            // Rows come from the model, so those scrolled out of sight are listed too. Only the
            // first column is read, and an empty row still adds an empty string, which keeps
            // positions in step with the rows.
            for (int r = 0; r < view->model()->rowCount(); ++r)
                out.append(view->model()->index(r, 0).data().toString());
        }
    }
    return out;
}

// Key events are sent straight to the widget given, so a labelled field must be swapped for the
// editor inside it. The cast gives both branches one pointer type.
QWidget* typingTarget(QWidget* w)
{
    if (auto* field = qobject_cast<LabeledField*>(w))
        return field->lineEdit() ? static_cast<QWidget*>(field->lineEdit()) : field->textEdit();
    return w;
}

// Names are matched exactly, capitals included; "return" gives no key.
std::optional<Qt::Key> keyNamed(const QString& name)
{
    static const QHash<QString, Qt::Key> keys{{"Return", Qt::Key_Return}, {"Tab", Qt::Key_Tab},      {"Space", Qt::Key_Space},
                                              {"Escape", Qt::Key_Escape}, {"Backspace", Qt::Key_Backspace}, {"Down", Qt::Key_Down},
                                              {"Up", Qt::Key_Up}};
    const auto it = keys.constFind(name);
    if (it == keys.cend())
        return std::nullopt;
    return *it;
}

} // namespace

// JSON that parses but is no object, such as [1], becomes an empty command, which perform answers
// with a failure. The compact form has no line breaks, so one answer stays on one line.
QByteArray Commands::run(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonObject command = QJsonDocument::fromJson(line, &error).object();
    const QJsonObject answer = error.error == QJsonParseError::NoError ? perform(command) : failed(QStringLiteral("unreadable command"));
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The commands down to "clickText" need no named widget or do their own search; the ones after it
// share a single lookup by name. A new command that works without a name belongs above that
// lookup.
QJsonObject Commands::perform(const QJsonObject& c)
{
    const QString op = c.value("op").toString();
    const QString name = c.value("name").toString();
    if (op == u"location")
        return done(routerProvider().location());
    if (op == u"go") {
        routerProvider().go(c.value("path").toString());
        return done();
    }
    if (op == u"snack")
        return done(SnackBar::lastText());
    if (op == u"notices")
        return done(QJsonArray::fromStringList(notice_log::recent()));
    if (op == u"clipboard")
        return done(QGuiApplication::clipboard()->text());
    if (op == u"resize") {
        m_window.resize(c.value("width").toInt(1366), c.value("height").toInt(768));
        return done();
    }
    // A picture that could not be written shows as the value false, not as a failed command.
    if (op == u"shot")
        return done(m_window.grab().save(c.value("path").toString()));
    if (op == u"quit") {
        m_window.close();
        // quit() asks the event loop to end and returns, so the answer below still reaches the
        // caller.
        QCoreApplication::quit();
        return done();
    }
    if (op == u"texts") {
        if (name.isEmpty()) {
            QJsonArray all;
            for (QWidget* window : windowsInFront())
                for (const QJsonValue& t : textsIn(window))
                    all.append(t);
            return done(all);
        }
        QWidget* w = visibleNamed(name);
        return w ? done(textsIn(w)) : failed(QStringLiteral("nothing visible is named ") + name);
    }
    if (op == u"clickText") {
        const QString text = c.value("text").toString();
        for (QWidget* window : windowsInFront()) {
            // A menu draws its entries from actions and has no button for each, so the child
            // search further down would not find them.
            if (auto* menu = qobject_cast<QMenu*>(window)) {
                for (QAction* action : menu->actions())
                    if (action->isVisible() && action->text() == text) {
                        if (!action->isEnabled())
                            return failed(text + QStringLiteral(" is disabled"));
                        // Triggering an action from code leaves its menu open. If the action
                        // opened a dialog, the menu would still be the active popup and come first
                        // in later searches.
                        menu->close();
                        action->trigger();
                        return done();
                    }
            }
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text() == text) {
                    // click() on a disabled button does nothing and reports nothing, so the state
                    // is checked first and the tooltip, which may hold the reason, goes into the
                    // error.
                    if (!b->isEnabled())
                        return failed(text + QStringLiteral(" is disabled: ") + b->toolTip());
                    b->click();
                    return done();
                }
        }
        return failed(QStringLiteral("no visible button reads ") + text);
    }

    QWidget* w = visibleNamed(name);
    // Has to stay ahead of the null check, because an absent widget is a valid answer here and a
    // failure for the commands below.
    if (op == u"exists")
        return done(w != nullptr);
    if (!w)
        return failed(QStringLiteral("nothing visible is named ") + name);
    if (op == u"text")
        return done(textOf(w));
    if (op == u"enabled")
        return done(QJsonObject{{"enabled", w->isEnabled()}, {"tooltip", w->toolTip()}});
    if (op == u"click") {
        if (!w->isEnabled())
            return failed(name + QStringLiteral(" is disabled: ") + w->toolTip());
        // Buttons are clicked through their own method, which doesn't depend on a position; other
        // widgets get a mouse press and release at their centre.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->click();
        else
            QTest::mouseClick(w, Qt::LeftButton);
        return done();
    }
    if (op == u"type") {
        QWidget* target = typingTarget(w);
        target->setFocus();
        // Clearing applies to single-line editors. In a multi-line one the flag has no effect, and
        // the new text joins what is already there.
        if (c.value("clear").toBool())
            if (auto* line = qobject_cast<QLineEdit*>(target))
                line->clear();
        // Sent as key presses rather than set as text, so that validators and the editor's key
        // handling take part as they do for a person.
        QTest::keyClicks(target, c.value("text").toString());
        return done();
    }
    if (op == u"key") {
        const auto key = keyNamed(c.value("key").toString());
        if (!key)
            return failed(QStringLiteral("unknown key"));
        QTest::keyClick(typingTarget(w), *key);
        return done();
    }
    if (op == u"rows") {
        // Each row as it is drawn: its display text and the texts its delegate paints (a tile's
        // price and stock), joined by " | ".
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view || !view->model())
            return failed(name + QStringLiteral(" is no list"));
        QJsonArray rows;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex index = view->model()->index(r, 0);
            QStringList parts{index.data().toString()};
            // Looks at the 32 roles from Qt::UserRole up and keeps non-empty strings; numbers and
            // other types are left out. An item showing "Tea" with "Rs 50" in one of those roles
            // gives "Tea | Rs 50".
            for (int role = Qt::UserRole; role < Qt::UserRole + 32; ++role)
                if (const QVariant v = index.data(role); v.typeId() == QMetaType::QString && !v.toString().isEmpty())
                    parts << v.toString();
            rows.append(parts.join(QStringLiteral(" | ")));
        }
        return done(rows);
    }
    if (op == u"activate") {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        if (!view || !view->model())
            return failed(name + QStringLiteral(" is no list"));
        const QString text = c.value("text").toString();
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex index = view->model()->index(r, 0);
            // The first row containing the text wins, so "Tea" also matches an earlier "Green
            // Tea", and an empty text matches the first row.
            if (index.data().toString().contains(text)) {
                view->setFocus();
                // Set before the key is sent, because Return acts on the view's current item.
                // Success means that the key was sent, not that something reacted to it.
                view->setCurrentIndex(index);
                QTest::keyClick(view, Qt::Key_Return);
                return done();
            }
        }
        return failed(QStringLiteral("no row of ") + name + QStringLiteral(" reads ") + text);
    }
    // Reached when the named widget exists but the op is unknown; with a name that isn't found,
    // the missing widget is reported instead.
    return failed(QStringLiteral("unknown command ") + op);
}

} // namespace tv::driver
