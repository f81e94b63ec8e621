/*
 * Helpers for the maintenance tests. generatedDatabase makes a folder with a Pictures subfolder,
 * creates the tables and fills them from the tree generator. tableRows and databaseRows turn
 * tables into lists of strings that compare equal when contents match. fileBytes reads a file
 * whole. Failures are recorded with EXPECT, so each helper still returns a value that the test can
 * compare.
 */
#pragma once

#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/RecordRules.h"
#include "core/TreeGenerator.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace tw::test {

// A database folder filled by the tree generator, closed again.
inline QString generatedDatabase(const TempFolder& root, const QString& name, qint64 people)
{
    const QString folder = root.filePath(name);
    EXPECT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("Pictures"))));
    EXPECT_TRUE(createDatabaseTables(folder));
    auto db = openDatabaseFolder(folder);
    EXPECT_TRUE(db);
    if (db) {
        EXPECT_TRUE(generateTree(**db, people, 7, RecordRulesConfig()));
    }
    return folder;
}

// Every row of a table, a line each, in record order: what "the same
// contents" means for a table.
inline QStringList tableRows(db::Database& db, const QString& table)
{
    QStringList rows;
    db::Query q(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY _RecNo").arg(table));
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.columnCount(); ++c)
            values << (q.isNull(c) ? QStringLiteral("<null>") : QString::fromLatin1(q.bytes(c).toHex()));
        rows << values.join(u'|');
    }
    EXPECT_TRUE(q.status()) << q.status().message().toStdString();
    return rows;
}

inline QStringList databaseRows(const QString& folder, const QStringList& tables)
{
    // The folder is opened read-only, so taking the rows cannot change the database being
    // compared.
    auto db = openDatabaseFolder(folder, db::Database::Access::ReadOnly);
    EXPECT_TRUE(db) << db.message().toStdString();
    QStringList rows;
    if (db)
        for (const QString& table : tables)
            rows << table << tableRows(**db, table);
    return rows;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same result as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace tw::test
