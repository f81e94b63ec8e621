/*
 * Backs the test helpers: a temporary folder per test whose files are written and read back by
 * name, paths under the test-data folder, and the standard output of an external tool looked up on
 * the search path, with no value when that tool cannot be found.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tw::test {

TempFolder::TempFolder()
{
    EXPECT_TRUE(m_dir.isValid());
}

void TempFolder::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray TempFolder::read(const QString& name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString testDataPath(const QString& relative)
{
    return QDir(QStringLiteral(TARWELL_TEST_DATA)).filePath(relative);
}

std::optional<QString> toolOutput(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    // Waits at most 30 seconds, then returns whatever output has been read by then; the exit
    // status is not looked at.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace tw::test
