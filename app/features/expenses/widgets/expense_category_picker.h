#pragma once
// The category of an expense entry being recorded: the five fixed ones of its direction, then the
// device's own list (one list for both directions and every business, kept in the preferences
// under "custom_expense_categories"), which takes in the categories the business's entries
// carry whenever it is loaded. Names compare exactly. A failed read or write of the preferences
// keeps the list and the choice as they were.
#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QStringList>

namespace tv {

class ExpenseCategoryPicker : public QObject {
    Q_OBJECT
public:
    static inline const QString kStoredKey = QStringLiteral("custom_expense_categories");

    // Money in: "Sales", "Payment Received", "Loan", "Investment", "Other"; money out:
    // "Expense", "Salary", "Rent", "Electricity", "Other".
    static const QStringList& baseCategories(bool cashIn);
    // The stored list with the used names and the chosen one added, each once, in order; none that
    // is a fixed category of the direction.
    static QStringList merged(QStringList stored, const QStringList& used, bool cashIn, const QString& chosen);

    // chosen: the edited entry's category; empty: the direction's first.
    ExpenseCategoryPicker(bool cashIn, const QString& chosen, QObject* parent = nullptr);

    bool cashIn() const { return m_cashIn; }
    const QString& category() const { return m_category; }
    const QStringList& customCategories() const { return m_custom; }
    // The fixed categories of the direction, then the own ones.
    QStringList allCategories() const { return baseCategories(m_cashIn) + m_custom; }
    bool loaded() const { return m_loaded; }

    void choose(const QString& name);
    // A new direction starts at its first category and loads the list again.
    void switchDirection(bool cashIn);
    // Reads the categories of the business's entries on the database worker, merges them into the
    // stored list and stores it.
    QCoro::Task<> load();
    // A new name is stored and chosen; a blank name, a fixed one of the direction or one already
    // kept changes nothing (not even the choice).
    void add(const QString& name);
    // The first of that name leaves the list; a deleted chosen one gives way to the direction's first.
    void remove(const QString& name);

signals:
    void changed();

private:
    QStringList stored() const;
    bool store(const QStringList& list);

    bool m_cashIn;
    QString m_category;
    QStringList m_custom;
    bool m_loaded = false;
    int m_reads = 0;
};

} // namespace tv
