#pragma once
#include <QtCore/QString>

namespace tv {

// The letter an avatar shows for a name: the first letter or digit of any script, whole (a
// letter outside the basic plane or with its marks), in upper case where the script has one.
// Blanks, punctuation, symbols and the invisible direction marks an Urdu keyboard may put in
// front are passed over. Empty when the name holds no letter or digit.
QString nameInitial(const QString& name);

} // namespace tv
