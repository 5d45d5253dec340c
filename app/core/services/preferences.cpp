#include "preferences.h"

#include "core/app_context.h"
#include "core/platform/home_paths.h"

#include <QtCore/QSettings>

#include <algorithm>

namespace tv {

Preferences& Preferences::instance()
{
    return AppContext::current().preferences();
}

Preferences::Preferences(const QString& filePath) : m_path(filePath)
{
    // Made owner-only before the first write: QSettings keeps the mode of the file it replaces.
    paths::makeOwnerOnlyFile(filePath);
    m_settings = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
}

Preferences::~Preferences() = default;

bool Preferences::contains(const QString& key) const
{
    return m_settings->contains(key);
}

QVariant Preferences::value(const QString& key) const
{
    return m_settings->value(key);
}

std::optional<QString> Preferences::getString(const QString& key) const
{
    if (!contains(key))
        return std::nullopt;
    return m_settings->value(key).toString();
}

std::optional<bool> Preferences::getBool(const QString& key) const
{
    if (!contains(key))
        return std::nullopt;
    const QVariant v = m_settings->value(key);
    // The INI format stores every value as text.
    const QString s = v.toString().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<qint64> Preferences::getInt(const QString& key) const
{
    if (!contains(key))
        return std::nullopt;
    bool ok = false;
    const qint64 v = m_settings->value(key).toLongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

bool Preferences::setValue(const QString& key, const QVariant& value)
{
    return setValues({{key, value}});
}

bool Preferences::remove(const QString& key)
{
    return setValues({}, {key});
}

bool Preferences::setValues(const QList<QPair<QString, QVariant>>& values, const QStringList& removed)
{
    bool changed = m_behind;
    for (const auto& [key, value] : values) {
        if (holds(key, value))
            continue;
        m_settings->setValue(key, value);
        changed = true;
    }
    for (const QString& key : removed) {
        // A removal takes the key's group with it too.
        const QString group = key + QLatin1Char('/');
        const QStringList all = m_settings->allKeys();
        if (!contains(key) && std::none_of(all.cbegin(), all.cend(), [&](const QString& k) { return k.startsWith(group); }))
            continue;
        m_settings->remove(key);
        changed = true;
    }
    return !changed || flush();
}

// Read back from the file every value is text, so a plain value counts as held when its text is.
bool Preferences::holds(const QString& key, const QVariant& value) const
{
    if (!contains(key))
        return false;
    const QVariant held = m_settings->value(key);
    if (held == value)
        return true;
    const auto plain = [](const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
        }
    };
    return plain(held) && plain(value) && held.toString() == value.toString();
}

void Preferences::renewSettings()
{
    auto fresh = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    const QStringList held = m_settings->allKeys();
    // What the file still has but was removed here goes too.
    for (const QString& key : fresh->allKeys())
        if (!held.contains(key))
            fresh->remove(key);
    for (const QString& key : held)
        fresh->setValue(key, m_settings->value(key));
    m_settings = std::move(fresh);
}

QStringList Preferences::keys() const
{
    return m_settings->allKeys();
}

bool Preferences::flush()
{
    // QSettings keeps the first error it met for good: after a failed write a fresh one takes
    // over the values held here, so a write that succeeds later is known to have.
    if (m_behind)
        renewSettings();
    m_settings->sync();
    ++m_fileWrites;
    m_behind = m_settings->status() != QSettings::NoError;
    return !m_behind;
}

} // namespace tv
