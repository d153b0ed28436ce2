#pragma once

#include <QString>

namespace lorvex::test {

// Absolute path of a file below tests/fixtures.
QString fixturePath(const QString &name);

// Reads a whole file as bytes; empty when it cannot be read.
QByteArray readFileBytes(const QString &path);

// Writes bytes to a file, creating it; returns false on failure.
bool writeFileBytes(const QString &path, const QByteArray &data);

// The private HOME folder set up by the test main for this run.
QString testHome();

} // namespace lorvex::test
