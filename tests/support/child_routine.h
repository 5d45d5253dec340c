#pragma once
// Work a test runs in a child process of its own executable (a writer killed mid-write): named
// here, started by the parent with TALVORO_TEST_CHILD set to the name, and never listed as a test.
#include <QtCore/QByteArrayList>
#include <QtCore/QProcessEnvironment>

class QProcess;

#include <chrono>
#include <functional>
#include <optional>

namespace tv::test {

// Registered at namespace scope: `const bool registered = registerChildRoutine("name", fn);`.
bool registerChildRoutine(const char* name, std::function<int()> routine);
// The exit code of the routine the environment names; none when it names none.
std::optional<int> runRequestedChildRoutine();

// What a child routine prints for each write that returned: "ack <what>", flushed at once.
void acknowledge(const QByteArray& what);

// Runs the routine in a child with the environment given (a TALVORO_HOME of its own) and kills it
// with SIGKILL once it has acknowledged `acks` writes, or when `limit` has passed. Answers what it
// acknowledged, in order; lines still in the pipe at the kill count too.
QByteArrayList runAndKill(const char* routine, QProcessEnvironment environment, int acks,
                          std::chrono::milliseconds limit = std::chrono::seconds(20));

// Kills a child process outright (SIGKILL) and waits for it; false when it had already ended. A
// child that ended has no process id any more, and a kill(0) would end this whole process group,
// the test run with it.
bool killOutright(QProcess& child);

} // namespace tv::test
