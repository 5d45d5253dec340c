// Prints the hash a deployment sets as TALVORO_OPERATOR_INITIAL_HASH for a password read from
// standard input, so the password never stands on a command line or in the shell's history.
#include "core/security/quarn_mtd_shield.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    const QString password = in.readLine().trimmed();
    if (password.size() < 8) {
        std::fprintf(stderr, "Type the operator's initial password (8 characters at least) on standard input.\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(tv::QuarnMtdShield::hashPinMemoryHard(password)));
    return 0;
}
