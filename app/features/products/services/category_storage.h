#pragma once
// The user-editable category name lists of each business: money received, money paid and the
// bill categories of the POS counter. Each list lives in memory, in the preferences, in the local
// table `custom_categories` and in one JSON file per business in object storage that carries it to
// the business's other devices. Every key names its business, so no list ever shows in another.
#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <chrono>
#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

enum class CategoryType { partyIn, partyOut, bills };

// What a rename did: the screens say when the new name is another entry's already.
enum class CategoryRename { renamed, unchanged, nameTaken };

class CategoryStorage {
public:
    static CategoryStorage& instance();
    explicit CategoryStorage(AppContext& context) : m_context(context) {}

    // The three lists, in the order the cloud file holds them.
    static const QList<CategoryType>& types();
    // "party_in", "party_out", "bills": the stored text of the type.
    static QString typeText(CategoryType type);
    // The memory and preference key of one business's list: "<business id>_<type>".
    static QString cacheKey(const QString& businessId, CategoryType type);
    static QString cloudPath(const QString& businessId);
    // A cloud sync of a business starts at most this often.
    static constexpr std::chrono::seconds kSyncInterval{300};

    // Loads the business's three lists into memory and starts its first cloud sync of the run.
    QCoro::Task<> init(QString businessId);
    // A copy of the list; empty for an empty business id.
    QCoro::Task<QStringList> getCategories(QString businessId, CategoryType type);
    // Said when a rename would give an entry the name of another one.
    static inline const QString kNameTaken = QStringLiteral("A category with this name already exists.");

    // Names are trimmed and compared with the list ignoring case, in every store (the table too,
    // so a change made in another letter case survives a restart); a blank one changes nothing.
    QCoro::Task<> addCategory(QString businessId, CategoryType type, QString name);
    // Unchanged for a blank or missing old name, or one that differs from the new only in case;
    // nameTaken, changing nothing, when another entry already carries the new name.
    QCoro::Task<CategoryRename> renameCategory(QString businessId, CategoryType type, QString oldName, QString newName);
    QCoro::Task<> deleteCategory(QString businessId, CategoryType type, QString name);
    // Merges the cloud file, the local lists and the names in use by products and cash entries,
    // then uploads when the file differs. Never removes a name.
    QCoro::Task<> syncWithCloud(QString businessId);

    // The cloud file's text of the lists as they stand in memory.
    QByteArray cloudJson(const QString& businessId) const;

private:
    QStringList preferenceList(const QString& businessId, CategoryType type) const;
    // Memory and preferences.
    void storeList(const QString& businessId, CategoryType type, const QStringList& names);
    // The memory list, else the list getCategories builds.
    QCoro::Task<QStringList> currentList(QString businessId, CategoryType type);
    // The table's names of the business (of one type when given), each also appended to its
    // memory list when missing there.
    QCoro::Task<QStringList> loadFromSqlite(QString businessId, std::optional<CategoryType> type = std::nullopt);
    QCoro::Task<SqliteConnection*> database();
    // The names products or cash entries of the business carry for that list.
    QStringList namesInUse(SqliteConnection& db, const QString& businessId, CategoryType type) const;
    // The ids of the table's rows of that list whose name equals the given one ignoring case
    // (SQLite's own NOCASE folds only ASCII letters).
    static QStringList rowsNamed(SqliteConnection& db, const QString& businessId, CategoryType type, const QString& name);
    QCoro::Task<> uploadCategoriesToCloud(QString businessId);
    void startSyncOnce(const QString& businessId);
    QString nowText() const;

    AppContext& m_context;
    QHash<QString, QStringList> m_memoryCache;
    QSet<QString> m_syncedBusinesses;
    QHash<QString, QDateTime> m_lastSyncAt;
    QHash<QString, QByteArray> m_lastUploadedJson;
};

} // namespace tv
