/*
 * Fits the general category sheet to the entry form by supplying hooks that read the form's state
 * and act on it. The hooks hold guarded pointers, because the sheet and its running tasks may
 * outlast the form. Changes travel through the form: a hook alters it, its changed signal fires,
 * and the sheet rebuilds from the new state.
 */
#include "entry_category_sheet.h"

#include "core/widgets/snack_bar.h"
#include "features/entry_form/state/entry_categories.h"
#include "features/entry_form/state/entry_form_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QPointer>

namespace tv {

namespace {

// Waits for the rename and reports a taken name on the sheet, if that is still open. Other
// outcomes are not reported here.
QCoro::Task<> renameOn(QPointer<EntryFormNotifier> form, QPointer<QWidget> sheet, QString oldName, QString newName)
{
    const CategoryRename done = co_await EntryCategories::rename(form, oldName, newName);
    if (sheet && done == CategoryRename::nameTaken)
        SnackBar::show(sheet, translate(CategoryStorage::kNameTaken), SnackKind::error, std::chrono::seconds(3));
}

// Builds the hooks; each one copies the guarded pointer f, not the reference, which could be left
// dangling.
CategorySheetHooks hooksOf(EntryFormNotifier& form)
{
    QPointer<EntryFormNotifier> f(&form);
    CategorySheetHooks h;
    h.choices = [f] {
        QList<CategoryChoice> out;
        // With the form gone the list is empty; the selected and theme hooks likewise fall back to
        // an empty name and a default colour.
        if (!f)
            return out;
        const EntryFormState& s = f->state();
        // Base categories for the form's direction come first and keep the default flags, so their
        // rows get no edit or delete button.
        for (const QString& name : EntryCategories::baseCategories(s.isCashIn()))
            out << CategoryChoice{name, EntryCategories::shownName(name)};
        // The two true values are canRename and canDelete, so these rows get both buttons.
        for (const QString& name : s.customCategories)
            out << CategoryChoice{name, EntryCategories::shownName(name), true, true};
        return out;
    };
    h.selected = [f] { return f ? f->state().category : QString(); };
    h.theme = [f] { return f ? f->state().themeColor() : QColor(); };
    h.choose = [f](const QString& name) {
        if (f)
            f->setCategory(name);
    };
    h.add = [f](QString name) { return EntryCategories::add(f, std::move(name)); };
    h.rename = [f](QPointer<QWidget> sheet, QString oldName, QString newName) {
        return renameOn(f, std::move(sheet), std::move(oldName), std::move(newName));
    };
    h.remove = [f](QString name) { return EntryCategories::remove(f, std::move(name)); };
    h.closeAfterAdd = true;
    return h;
}

} // namespace

EntryCategorySheet::EntryCategorySheet(EntryFormNotifier& form, QWidget* parent)
    : CategoryChoiceSheet(CategorySheetNames{.sheet = QStringLiteral("entryCategorySheet"),
                                             .title = QStringLiteral("categorySheetTitle"),
                                             .row = QStringLiteral("categoryRow"),
                                             .edit = QStringLiteral("categoryEdit"),
                                             .remove = QStringLiteral("categoryDelete"),
                                             .add = QStringLiteral("categoryAdd")},
                          hooksOf(form), parent)
{
    // Connected after the base constructor has drawn the first list. The sheet is the receiver, so
    // the connection ends when it is destroyed.
    connect(&form, &Notifier::changed, this, &EntryCategorySheet::rebuild);
}

} // namespace tv

#include "moc_entry_category_sheet.cpp"
