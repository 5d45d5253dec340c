#pragma once
// A display currency. Amounts are never converted: the choice changes only the symbol shown.
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class CurrencyInfo {
public:
    const QString& label() const { return m_label; }
    const QString& symbol() const { return m_symbol; }
    const QString& code() const { return m_code; }
    const QString& flag() const { return m_flag; }
    const QString& name() const { return m_name; }

    bool operator==(const CurrencyInfo& o) const { return m_code == o.m_code; }

    // The 151 currencies; no other CurrencyInfo is ever made.
    static const QList<CurrencyInfo>& all();
    // The entry whose code matches in any letter case; PKR when none does.
    static const CurrencyInfo& fromCode(const QString& code);
    static const CurrencyInfo& pkr() { return all().first(); }

    CurrencyInfo() : CurrencyInfo(pkr()) {}

private:
    CurrencyInfo(QString label, QString symbol, QString code, QString flag, QString name)
        : m_label(std::move(label)), m_symbol(std::move(symbol)), m_code(std::move(code)),
          m_flag(std::move(flag)), m_name(std::move(name)) {}
    static QList<CurrencyInfo> build();

    QString m_label, m_symbol, m_code, m_flag, m_name;
};

} // namespace tv
