#pragma once
// The banks and mobile wallets of Pakistan a new account is picked from, in the order the add
// screen lists them, each with its code, its brand colour and the short text of its badge.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace tv {

struct PakistaniBank {
    QString name;
    // Stored with a new account as its bank code.
    QString code;
    QColor brand;
    QString badge;
};

const QList<PakistaniBank>& pakistaniBanks();

// The banks whose name or code holds the text, in any letter case; the text as typed (not
// trimmed); an empty text keeps them all.
QList<PakistaniBank> banksMatching(const QString& search);

// A custom bank's code: the first four characters of its trimmed name in capitals, spaces kept.
QString customBankCode(const QString& name);

} // namespace tv
