#pragma once
// A business's one settings record (the counter's, the labels') kept in three places: its local
// row, the cloud mirror's document and the backend row. A load keeps whichever readable copy was
// changed last, so a change made on any counter stays until a newer one; a save stores the row
// (the sync queue carries it to the backend) and the mirror copy, which tells the other counters.
#include "core/providers/newest_record.h"
#include "core/providers/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include <chrono>
#include <functional>
#include <optional>

namespace tv {

struct SettingsRowSpec {
    QString table;
    QString domain;
    // Names the store in its notice lines ("PosSettings load error: ") and to the reset service.
    QString noticeName;
    // What a save that this device did not keep says (English, for the screen to translate).
    QString notStored;
    std::chrono::milliseconds backendLimit{4000};
};

namespace settings_rows {

QCoro::Task<QString> activeBusinessId();
// Offers the business's copies in order: the local row, the mirror document, and (pulling and
// online) the backend row within its backendLimit. A source that cannot be read is skipped.
QCoro::Task<> loadCopies(SettingsRowSpec spec, QString businessId, bool pullCloud, std::function<void(const QJsonObject&)> offer);
// The row with its queued change; false when this device did not keep it.
QCoro::Task<bool> storeLocal(SettingsRowSpec spec, QString businessId, QJsonObject row);
QCoro::Task<> storeMirror(SettingsRowSpec spec, QString businessId, QJsonObject row);
// Emptied on a business switch, loaded with a pull now and after each reset, loaded again
// without one when the mirror's copy changes; answers the mirror watch.
QMetaObject::Connection attach(QObject* store, const SettingsRowSpec& spec, std::function<void()> reset,
                               std::function<QCoro::Task<>(bool pullCloud)> load);
void note(const QString& prefix, const QString& text);
// The text of the exception being handled.
QString failureText();

} // namespace settings_rows

template <typename Model>
class SettingsRowStore : public StateNotifier<Model> {
public:
    using Defaults = Model (*)(const QString& businessId);
    // The record of a copy, or none (the first key that could not be read in *failedKey).
    using Read = std::optional<Model> (*)(const QJsonObject& copy, QString* failedKey);

    // Starts from the defaults of no business and loads with a cloud pull.
    SettingsRowStore(SettingsRowSpec spec, Defaults defaults, Read read, QObject* parent)
        : StateNotifier<Model>(defaults({}), parent), m_spec(std::move(spec)), m_defaults(defaults), m_read(read)
    {
        m_mirrorChanges = settings_rows::attach(this, m_spec, [this] { resetForBusinessSwitch(); },
                                                [this](bool pullCloud) { return loadSettings(pullCloud); });
    }

    // Of the copies that can be read, the one with the latest updated_at wins whole; none gives
    // the defaults. A load that a save overtook publishes nothing, so an edit never springs back
    // to what was stored before it.
    QCoro::Task<> loadSettings(bool pullCloud = true)
    {
        QPointer<QObject> self(this);
        const quint64 generation = m_generation;
        const quint64 saves = m_saves;
        const SettingsRowSpec spec = m_spec;
        const Read read = m_read;
        try {
            const QString businessId = co_await settings_rows::activeBusinessId();
            if (!self || businessId.isEmpty())
                co_return;
            NewestRecord<Model> newest([spec, read](const QJsonObject& copy) {
                QString failedKey;
                std::optional<Model> record = read(copy, &failedKey);
                if (!record)
                    settings_rows::note(spec.noticeName + QStringLiteral(" load error: "), QStringLiteral("unreadable value of ") + failedKey);
                return record;
            });
            co_await settings_rows::loadCopies(spec, businessId, pullCloud, [&newest](const QJsonObject& copy) { newest.offer(copy); });
            if (!self || generation != m_generation || saves != m_saves)
                co_return;
            this->setState(newest.recordOr(m_defaults(businessId)));
        } catch (...) {
            settings_rows::note(spec.noticeName + QStringLiteral(" load error: "), settings_rows::failureText());
        }
    }

    // Stamps the record now and stores it under its business (the active one when it names
    // none); false, with the state as it was, when it could not be stored on this device.
    QCoro::Task<bool> saveSettings(Model model)
    {
        QPointer<QObject> self(this);
        const SettingsRowSpec spec = m_spec;
        m_lastError.clear();
        ++m_saves;
        try {
            QString businessId = model.businessId;
            if (businessId.isEmpty())
                businessId = co_await settings_rows::activeBusinessId();
            if (!self)
                co_return false;
            if (businessId.isEmpty()) {
                m_lastError = QStringLiteral("No business is open on this device");
                co_return false;
            }
            model.id = model.businessId = businessId;
            model.updatedAt = stampNow();
            const QJsonObject row = model.toJson();
            if (!co_await settings_rows::storeLocal(spec, businessId, row)) {
                settings_rows::note(spec.noticeName + QStringLiteral(" save error: "), QStringLiteral("not stored on this device"));
                if (self)
                    m_lastError = spec.notStored;
                co_return false;
            }
            if (self)
                this->setState(model);
            co_await settings_rows::storeMirror(spec, businessId, row);
            co_return true;
        } catch (...) {
            settings_rows::note(spec.noticeName + QStringLiteral(" save error: "), settings_rows::failureText());
        }
        if (self)
            m_lastError = spec.notStored;
        co_return false;
    }

    // Why the last save failed (English, for the screen to translate); empty after one that worked.
    QString lastError() const { return m_lastError; }

    void dispose() { QObject::disconnect(m_mirrorChanges); }

private:
    static QDateTime stampNow();
    void resetForBusinessSwitch()
    {
        ++m_generation;
        this->setState(m_defaults({}));
    }

    SettingsRowSpec m_spec;
    Defaults m_defaults;
    Read m_read;
    QMetaObject::Connection m_mirrorChanges;
    quint64 m_generation = 0;
    quint64 m_saves = 0;
    QString m_lastError;
};

namespace settings_rows {
QDateTime now();
}

template <typename Model>
QDateTime SettingsRowStore<Model>::stampNow()
{
    return settings_rows::now();
}

} // namespace tv
