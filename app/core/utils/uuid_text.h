#pragma once
// New record ids: random UUIDs in their plain text form, the form every table stores.
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace tv {

inline QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace tv
