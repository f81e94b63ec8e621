#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

}  // namespace tw::test
