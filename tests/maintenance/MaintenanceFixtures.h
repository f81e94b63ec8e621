/*
 * Builds database folders for the whole-database tests and turns a folder into lists of strings
 * that tests can compare. makeFixture writes a small database row by row through sql, addPerson,
 * addFamily and addPicture, closes it, and then writes the picture files. generatedDatabase fills
 * a folder from the tree generator instead. snapshot captures every table's rows and listFiles
 * captures a folder's files, so a test can take them before an operation and compare them
 * afterwards. Helpers that fail with ASSERT return only from the helper, not from the test, so the
 * test goes on with whatever was written up to that point.
 */
#pragma once
// Databases for the whole-database tests: small ones written row by row,
// larger ones from the tree generator; and what a folder holds, to compare.

#include "core/DatabaseFolder.h"
#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/RecordRules.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "core/TreeGenerator.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace tw::test {

// Returns null when opening fails, after recording a failure that includes the open error's
// message.
inline std::unique_ptr<db::Database> openFolder(const QString& folder)
{
    Result<std::unique_ptr<db::Database>> db = openDatabaseFolder(folder);
    EXPECT_TRUE(db.ok()) << (db ? std::string() : db.message().toStdString());
    return db ? std::move(*db) : nullptr;
}

// A database folder filled by the tree generator, closed again.
inline QString generatedDatabase(const TempFolder& root, const QString& name, qint64 people)
{
    const QString folder = root.filePath(name);
    EXPECT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("Pictures"))));
    EXPECT_TRUE(createDatabaseTables(folder));
    // The database object is destroyed at the end of this block, before the folder path is
    // returned.
    if (auto db = openFolder(folder)) {
        EXPECT_TRUE(generateTree(*db, people, 7, RecordRulesConfig()));
    }
    return folder;
}

// Runs one SQL statement with its values; fails the test on an error.
inline void sql(db::Database& db, const QString& text, const QList<db::DbValue>& values = {})
{
    db::Query q(db, text);
    for (const db::DbValue& v : values)
        q.addBind(v);
    const Status s = q.exec();
    ASSERT_TRUE(s.ok()) << s.message().toStdString() << " in " << text.toStdString();
}

// Returns -1 when the query fails, so a failed count never matches an expected count of zero or
// more.
inline qint64 count(db::Database& db, const QString& text, const QList<db::DbValue>& values = {})
{
    Result<db::DbValue> v = db::Query::scalar(db, text, values);
    EXPECT_TRUE(v.ok()) << text.toStdString();
    return v ? v->toInt() : -1;
}

// Writes the row through a Cursor (open, append, set fields, post) rather than through SQL, so
// birth dates go through the same date storage as ordinary records.
inline void addPerson(db::Database& db, qint64 code, const QString& first, const QString& surname, bool male,
                      const QString& birth = {})
{
    db::Cursor people(db, table::People);
    ASSERT_TRUE(people.open().ok());
    ASSERT_TRUE(people.append().ok());
    people.field(PeopleField::Code).setInt(code);
    people.field(PeopleField::Firstnames).setString(first);
    people.field(PeopleField::Surname).setString(surname);
    people.field(PeopleField::Male).setBool(male);
    // "stale" is a fixed marker, so a description that gets written again will differ from it.
    people.field(PeopleField::Description).setString(QStringLiteral("stale"));
    if (!birth.isEmpty()) {
        ASSERT_TRUE(StoreDateField(birth, PeopleField::BirthDate, people, DateConfig()).ok());
        // A text that the merge must write again from the stored date.
        people.field(dateTextField(PeopleField::BirthDate)).setString(QStringLiteral("stale date text"));
    }
    ASSERT_TRUE(people.post().ok());
}

inline void addFamily(db::Database& db, qint64 code, qint64 father, qint64 mother, const QList<qint64>& children,
                      qint64 layer)
{
    sql(db, QStringLiteral("INSERT INTO Families (Code, Description, Layer) VALUES (?, 'stale', ?)"), {code, layer});
    // Parent links are numbered from 1, and a parent code of 0 or less is skipped without using up
    // a number. For example, family 3 has no father and mother 4, so mother 4 gets order 1.
    int order = 1;
    for (qint64 parent : {father, mother})
        if (parent > 0)
            sql(db,
                QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", Definite) "
                               "VALUES ('P', ?, ?, ?, 1)"),
                {parent, code, double(order++)});
    // Child links are numbered from 1 again, in list order. P rows hold person then family; F rows
    // hold family then child.
    order = 1;
    for (qint64 child : children)
        sql(db,
            QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", Definite) "
                           "VALUES ('F', ?, ?, ?, 1)"),
            {code, child, double(order++)});
}

inline void addPicture(db::Database& db, const QString& kind, qint64 owner, qint64 code, const QString& filename)
{
    sql(db,
        QStringLiteral("INSERT INTO Pictures (RecordType, RecordCode, Code, \"Order\", Description, Filename) "
                       "VALUES (?, ?, ?, ?, 'picture', ?)"),
        {kind, owner, code, double(code), filename.isEmpty() ? db::DbValue() : db::DbValue(filename)});
}

// A database folder with two families on two layers, sources, notes,
// aliases, an object and pictures. `tag` goes into names and picture
// files, so that the two sides of a merge can be told apart. With
// `occupation` People has the user-defined field Occupation, and person 3
// a citation of it.
inline void makeFixture(const QString& folder, const QString& tag, bool occupation = false)
{
    // Pictures/Sub is created first, so that the picture files written at the end have a folder to
    // go into.
    ASSERT_TRUE(QDir().mkpath(QDir(folder).filePath(QStringLiteral("Pictures/Sub"))));
    CreateTablesOptions options;
    // With occupation, People gets the standard fields plus a 40-character string field, and
    // citation 5 below refers to that field by name.
    if (occupation) {
        QList<db::FieldDef> people = standardTable(table::People).fields;
        people << db::FieldDef{QStringLiteral("Occupation"), db::FieldType::String, 40};
        options.peopleFields = people;
    }
    ASSERT_TRUE(createDatabaseTables(folder, options).ok());
    std::unique_ptr<db::Database> db = openFolder(folder);
    ASSERT_TRUE(db);
    db::Database& d = *db;
    sql(d, QStringLiteral("INSERT INTO Layers (Code, Description) VALUES (1, 'Layer'), (2, 'Second')"));
    addPerson(d, 1, QStringLiteral("John"), tag + QStringLiteral("Smith"), true, QStringLiteral("12 Mar 1850"));
    addPerson(d, 2, QStringLiteral("Mary"), tag + QStringLiteral("Brown"), false);
    addPerson(d, 3, QStringLiteral("Tom"), tag + QStringLiteral("Smith"), true);
    addPerson(d, 4, QStringLiteral("Ann"), tag + QStringLiteral("Smith"), false);
    addPerson(d, 5, QStringLiteral("Jane"), tag + QStringLiteral("Green"), false);
    addPerson(d, 6, QStringLiteral("Eve"), tag + QStringLiteral("Smith"), false);
    // Family 1: parents 1 and 2 with children 3 and 4, on layer 1. Family 2: parents 3 and 5 with
    // child 6, on layer 2. Family 3: mother 4 only, no children, layer 0.
    addFamily(d, 1, 1, 2, {3, 4}, 1);
    addFamily(d, 2, 3, 5, {6}, 2);
    addFamily(d, 3, 0, 4, {}, 0);
    // Person 3 is on both layers: a child in family 1 and a parent in family 2.
    sql(d, QStringLiteral("INSERT INTO PLayers (PersonCode, LayerCode) VALUES (1, 1), (2, 1), (3, 1), (4, 1), "
                          "(3, 2), (5, 2), (6, 2)"));
    sql(d, QStringLiteral("INSERT INTO Repositories (Code, Name) VALUES (1, ?)"), {tag + QStringLiteral("Archive")});
    sql(d, QStringLiteral("INSERT INTO Documents (Code, Title, Repository) VALUES (1, 'Register', 1), "
                          "(2, 'Family bible', NULL), (3, 'Census', 1)"));
    // Four citations, two on people and two on families; they cite documents 1, 2, 3 and 1 again.
    sql(d, QStringLiteral("INSERT INTO Sources (\"Order\", RecordType, RecordCode, FieldName, Document, Page) VALUES "
                          "(1, 'P', 1, 'Birth', 1, 'p. 1'), (2, 'F', 1, 'Marriage', 2, 'p. 2'), "
                          "(3, 'P', 6, '~General', 3, 'p. 3'), (4, 'F', 2, 'Nonsense', 1, 'p. 4')"));
    if (occupation)
        sql(d, QStringLiteral("INSERT INTO Sources (\"Order\", RecordType, RecordCode, FieldName, Document) VALUES "
                              "(5, 'P', 3, 'Occupation', 1)"));
    sql(d, QStringLiteral("INSERT INTO Aliases (PersonCode, Surname, Firstnames) VALUES (2, 'Smith', 'Mary')"));
    sql(d,
        QStringLiteral("INSERT INTO Notes (RecordType, RecordCode, Code, Description, Notes) VALUES "
                       "('P', 1, 1, 'Research', ?), ('F', 2, 2, 'Family', 'note'), ('X', 9, 3, 'Orphan', 'x')"),
        {tag + QStringLiteral(" note")});
    sql(d, QStringLiteral("INSERT INTO Objects (RecordType, RecordCode, Code, \"Order\", Description) VALUES "
                          "('P', 3, 1, 1, 'object')"));
    addPicture(d, QStringLiteral("P"), 1, 1, QStringLiteral("1.jpg"));
    // This filename uses a backslash between folder and file, while the file itself is written at
    // Pictures/Sub/2.jpg.
    addPicture(d, QStringLiteral("S"), 1, 2, QStringLiteral("Sub\\2.jpg"));
    addPicture(d, QStringLiteral("D"), 2, 3, QStringLiteral("1.jpg"));     // the same file as picture 1
    addPicture(d, QStringLiteral("F"), 2, 4, QStringLiteral("gone.jpg"));  // no such file
    // The database is closed before the picture files are written.
    db.reset();
    QFile one(QDir(folder).filePath(QStringLiteral("Pictures/1.jpg")));
    ASSERT_TRUE(one.open(QIODevice::WriteOnly));
    // Each file's content is the tag plus the picture number, so listFiles shows which side of a
    // merge a file came from; with tag B, one entry reads Sub/2.jpg=B-2.
    one.write((tag + QStringLiteral("-1")).toUtf8());
    one.close();
    QFile two(QDir(folder).filePath(QStringLiteral("Pictures/Sub/2.jpg")));
    ASSERT_TRUE(two.open(QIODevice::WriteOnly));
    two.write((tag + QStringLiteral("-2")).toUtf8());
}

// A missing or unreadable file gives an empty array.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every row of every table, in insertion order, as text: two snapshots
// are equal exactly when nothing changed.
inline QStringList snapshot(db::Database& db)
{
    QStringList rows;
    // Each row starts with its table name and its columns follow in order, taken by _RecNo.
    for (const QString& name : standardTableNames()) {
        db::Query q(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY _RecNo").arg(name));
        while (q.next()) {
            QStringList values{name};
            for (int i = 0; i < q.columnCount(); ++i)
                values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            rows << values.join(u'|');
        }
        EXPECT_TRUE(q.status().ok()) << name.toStdString();
    }
    Result<db::TableProperties> aliases = db.tableProperties(table::Aliases);
    // The Aliases auto-increment counter is added as a last line, so a change to it shows even
    // when no row changed. It reads -99 if the properties cannot be read.
    rows << QString::number(aliases ? aliases->lastAutoInc : -99);
    return rows;
}

// Every file below a folder with its contents ("Sub/2.jpg=B-2"), the
// database files (Tarwell.db and its journals) apart.
inline void listFilesInto(const QString& folder, const QString& prefix, QStringList& files)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Every name that begins with the database file name is skipped, covering the file itself
        // and any name formed by adding to it.
        if (entry.fileName().startsWith(QStringLiteral("Tarwell.db")))
            continue;
        // Only real folders are entered. A link to a folder is listed like a file, with whatever
        // readFile returns for it.
        if (entry.isDir() && !entry.isSymLink()) {
            // A folder gets its own line ending in '/', so an empty folder still shows up.
            files << prefix + entry.fileName() + u'/';
            listFilesInto(entry.filePath(), prefix + entry.fileName() + u'/', files);
        } else {
            files << prefix + entry.fileName() + u'=' + QString::fromUtf8(readFile(entry.filePath()));
        }
    }
}
inline QStringList listFiles(const QString& folder)
{
    QStringList files;
    listFilesInto(folder, {}, files);
    return files;
}

}  // namespace tw::test
