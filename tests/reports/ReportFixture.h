/*
 * Builds a fresh database in a temporary folder and loads a fixed set of people, families, links,
 * aliases, notes, repositories, documents and sources, so every test that constructs one starts
 * from the same records. The constructor creates the tables, opens the database, adds three user
 * fields and then calls fill. fill inserts rows as raw SQL through sql and only afterwards writes
 * each date group through date, because date issues UPDATE statements that match rows already
 * inserted. The folder and database pointer are public so tests can run their own queries on the
 * same file.
 */
#pragma once

// A small family history for the report tests: three generations, a man
// married twice, a probable spouse and a probable child, an alias, notes
// at two privacy levels, user fields, citations that share a footnote and
// one that does not, a document and its repository, accented names.

#include "core/DatabaseFolder.h"
#include "core/db/Database.h"
#include "core/db/Query.h"
#include "core/GenDate.h"
#include "core/UserFields.h"
#include "TestSupport.h"

#include <QStringList>

namespace tw::test {

class ReportFixture {
public:
    ReportFixture()
    {
        // The schema is created in the empty folder before it is opened, so the database handle
        // sees the tables from the start.
        EXPECT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
        // The user fields must exist before fill: the People insert names Occupation and Secret as
        // columns, and fill writes a date group named Banns on Families, so without these calls
        // those statements would fail.
        EXPECT_TRUE(AddUserField(*db, RecordKind::Person, {u"Occupation"_qs, UserFieldType::String, 40, 0, {}}).ok());
        EXPECT_TRUE(AddUserField(*db, RecordKind::Person, {u"Secret"_qs, UserFieldType::String, 40, 2, {}}).ok());
        EXPECT_TRUE(AddUserField(*db, RecordKind::Family, {u"Banns"_qs, UserFieldType::Date, 0, 0, {}}).ok());
        fill();
    }

    // Runs statements, each a whole SQL text.
    void sql(const QStringList& statements)
    {
        // Each statement is prepared and run on its own, and a failure is only recorded, so one
        // bad insert shows up as a test failure while the remaining statements still load.
        for (const QString& text : statements) {
            db::Query q(*db, text);
            const Status s = q.exec();
            // A Status tests true on success, so the message is read only when the statement
            // failed.
            EXPECT_TRUE(s.ok()) << text.toStdString() << ": " << (s ? "" : s.message().toStdString());
        }
    }

    // A date group's text and day number, as the data forms store them.
    void date(const QString& table, qint64 code, const QString& group, const QString& text,
              const QString& key = QStringLiteral("Code"))
    {
        // The default configuration both parses the text and produces the stored display text,
        // which is why tests can expect text such as "3 March 1820" for the input "3 Mar 1820".
        const DateConfig config;
        const DateParse parse = StrToGenDate(text, config.input, EmptyDate::Allowed, config.rules);
        // ASSERT_TRUE in a void helper returns from date only, not from the test, so a date that
        // fails to parse leaves its row unchanged and the later dates are still written.
        ASSERT_TRUE(parse.ok) << text.toStdString();
        // A date group is two columns, "<group>~D" for the display text and "<group>~J" for the
        // day number; group "Birth date" writes "Birth date~D" and "Birth date~J". Table, group
        // and key names go into the text because only values can be bound. key is Code by default;
        // Aliases rows are matched by PersonCode instead.
        db::Query q(
            *db,
            QStringLiteral("UPDATE \"%1\" SET \"%2~D\" = ?, \"%2~J\" = ? WHERE \"%3\" = ?").arg(table, group, key));
        q.bind(0, GenDateToStr(parse.date, config.output, config.rules, DateTextFor::Display))
            .bind(1, qint64(parse.date.dayNumber))
            .bind(2, code);
        ASSERT_TRUE(q.exec().ok());
    }

    // Gives tests the day number the fixture itself would store for a text, parsed with the same
    // default configuration; the parse's ok flag is not checked, and the shown callers pass valid
    // dates.
    static qint32 dayOf(const QString& text)
    {
        const DateConfig config;
        return StrToGenDate(text, config.input, EmptyDate::Allowed, config.rules).date.dayNumber;
    }

    // folder is declared before db, so db is destroyed first and the database is closed before the
    // temporary folder is removed.
    TempFolder folder;
    std::unique_ptr<db::Database> db;

private:
    void fill()
    {
        // In the Links rows a 'P' row puts person PersFam into family ChildMarr as a spouse, and
        // an 'F' row gives family PersFam the child ChildMarr. Traced through: John and Mary form
        // family 1 with children William and Emily, William and Ann form family 2 with child
        // Thomas, and William and Jane form family 3 as his second marriage (Order 2). Only John
        // has Occupation and Secret values, and Ann has no birth place.
        sql({
            u"INSERT INTO People (Code, Firstnames, Surname, Male, Dead, \"Birth place\", Description, Occupation, "
            "Secret) VALUES (1, 'John', 'Smith', 1, 1, 'London', 'John Smith', 'Farmer', 'Hidden')"_qs,
            u"INSERT INTO People (Code, Firstnames, Surname, Male, Dead, \"Birth place\", Description) "
            "VALUES (2, 'Mary', 'Brontë', 0, 0, 'Leeds', 'Mary Brontë')"_qs,
            u"INSERT INTO People (Code, Firstnames, Surname, Male, Dead, \"Birth place\", Description) "
            "VALUES (3, 'William', 'Smith', 1, 1, 'London', 'William Smith')"_qs,
            u"INSERT INTO People (Code, Firstnames, Surname, Male, Dead, Description) "
            "VALUES (4, 'Ann', 'Green', 0, 1, 'Ann Green')"_qs,
            u"INSERT INTO People (Code, Firstnames, Surname, Male, Dead, \"Burial place\", Description) "
            "VALUES (5, 'Jane', 'Dupré', 0, 1, 'Évreux', 'Jane Dupré')"_qs,
            u"INSERT INTO People (Code, Firstnames, Surname, Male, Dead, Description) "
            "VALUES (6, 'Emily', 'Smith', 0, 0, 'Emily Smith')"_qs,
            u"INSERT INTO People (Code, Firstnames, Surname, Male, Dead, Description) "
            "VALUES (7, 'Thomas', 'Smith', 1, 1, 'Thomas Smith')"_qs,
            u"INSERT INTO Families (Code, Description, \"Marriage place\") VALUES (1, 'Smith = Brontë', 'London')"_qs,
            u"INSERT INTO Families (Code, Description, \"Marriage place\") VALUES (2, 'Smith = Green', 'Bath')"_qs,
            u"INSERT INTO Families (Code, Description, \"Divorce place\") VALUES (3, 'Smith = Dupré', 'York')"_qs,
            // Spouses (P) and children (F); Ann is a probable wife, Emily a probable daughter.
            u"INSERT INTO Links (RecType, PersFam, ChildMarr, \"Order\", Definite) VALUES "
            "('P', 1, 1, 1, 1), ('P', 2, 1, 1, 1), ('P', 3, 2, 1, 1), ('P', 4, 2, 1, 0), ('P', 3, 3, 2, 1), "
            "('P', 5, 3, 1, 1), ('F', 1, 3, 1, 1), ('F', 1, 6, 2, 0), ('F', 2, 7, 1, 1)"_qs,
            u"INSERT INTO Aliases (PersonCode, Firstnames, Surname, \"Order\") VALUES (2, 'Mary', 'Jones', 1)"_qs,
            u"INSERT INTO Notes (RecordType, RecordCode, Description, PrivacyLevel, Notes) VALUES "
            "('P', 1, 'Work', 0, 'Farmed at Hill End all his life.\nMoved to town in 1850.'), "
            "('P', 1, 'Family secret', 1, 'Not for everyone.'), "
            "('F', 1, 'Wedding', 0, 'Married by banns.')"_qs,
            u"INSERT INTO Repositories (Code, Name, Address, Phone) VALUES "
            "(1, 'County Record Office', 'High Street\nLeeds', '0113 555')"_qs,
            u"INSERT INTO Documents (Code, Title, Author, Publication, Repository, \"Repositorys ref\", Media, "
            "Notes) VALUES (1, 'Parish register of St Mary', 'The vicar', 'Bound volume\n1800-1900', 1, 'PR/12', "
            "'Book', 'Water damage on later pages.'), (2, 'Census 1851', NULL, NULL, NULL, NULL, 'Film', NULL)"_qs,
            // John's birth and death cite the same entry (one footnote);
            // Mary's birth cites another entry of the same page.
            u"INSERT INTO Sources (\"Order\", RecordType, RecordCode, FieldName, Document, Page, Quay, Notes) VALUES "
            "(1, 'P', 1, 'Birth', 1, '12', 0, 'Entry 45'), (2, 'P', 1, 'Death', 1, '12', 0, 'Entry 45'), "
            "(3, 'P', 2, 'Birth', 1, '12', 0, 'Entry 46'), (4, 'F', 1, '~General', 2, NULL, 4, NULL), "
            "(5, 'P', 1, 'Occupation', 2, '3', 1, NULL)"_qs,
        });
        // Ann and Jane get no birth date, which queries that compare birth dates rely on; Mary's
        // birth is the approximate "ABT 1825" and John's death a year alone.
        date(u"People"_qs, 1, u"Birth date"_qs, u"3 Mar 1820"_qs);
        date(u"People"_qs, 1, u"Death date"_qs, u"1890"_qs);
        date(u"People"_qs, 2, u"Birth date"_qs, u"ABT 1825"_qs);
        date(u"People"_qs, 3, u"Birth date"_qs, u"12 Jun 1845"_qs);
        date(u"People"_qs, 4, u"Death date"_qs, u"1870"_qs);
        date(u"People"_qs, 6, u"Birth date"_qs, u"1860"_qs);
        date(u"People"_qs, 7, u"Birth date"_qs, u"1868"_qs);
        // Mary's alias row has no Code column, so it is matched by PersonCode 2.
        date(u"Aliases"_qs, 2, u"Date of change"_qs, u"1850"_qs, u"PersonCode"_qs);
        date(u"Families"_qs, 1, u"Marriage date"_qs, u"4 May 1844"_qs);
        // This update relies on the Banns date field added in the constructor.
        date(u"Families"_qs, 1, u"Banns"_qs, u"1844"_qs);
        date(u"Families"_qs, 2, u"Marriage date"_qs, u"1866"_qs);
        date(u"Families"_qs, 3, u"Marriage date"_qs, u"1875"_qs);
        date(u"Families"_qs, 3, u"Divorce date"_qs, u"1880"_qs);
    }
};

}  // namespace tw::test
