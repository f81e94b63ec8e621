#pragma once
// A small database for the tools' tests: people with the dates the rules
// read, families with marriage and divorce days, flags set by hand.

#include "core/DatabaseFolder.h"
#include "core/DateFields.h"
#include "core/db/Cursor.h"
#include "core/db/Query.h"
#include "core/Schema.h"
#include "core/SchemaFields.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw::test {

// The dates (input format) and places of a test person.
struct PersonDates {
    QString birth = {};
    QString christening = {};
    QString death = {};
    QString burial = {};
    QString deathPlace = {};
    QString burialPlace = {};
};

class ToolsDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        auto opened = openDatabaseFolder(folder.path());
        ASSERT_TRUE(opened.ok());
        db = std::move(*opened);
    }

    // A person with the dates (input format) and places given; Dead as asked.
    void addPerson(qint64 code, const QString& description, bool dead, const PersonDates& dates = {})
    {
        db::Cursor people(*db, table::People);
        ASSERT_TRUE(people.open().ok());
        ASSERT_TRUE(people.append().ok());
        people.field(PeopleField::Code).setInt(code);
        people.field(PeopleField::Description).setString(description);
        people.field(PeopleField::Dead).setBool(dead);
        const std::pair<QString, QStringView> groups[] = {{dates.birth, PeopleField::BirthDate},
                                                          {dates.christening, PeopleField::ChristeningDate},
                                                          {dates.death, PeopleField::DeathDate},
                                                          {dates.burial, PeopleField::BurialDate}};
        for (const auto& [text, group] : groups)
            if (!text.isEmpty()) {
                ASSERT_TRUE(StoreDateField(text, group, people, DateConfig()).ok()) << text.toStdString();
            }
        if (!dates.deathPlace.isEmpty())
            people.field(PeopleField::DeathPlace).setString(dates.deathPlace);
        if (!dates.burialPlace.isEmpty())
            people.field(PeopleField::BurialPlace).setString(dates.burialPlace);
        ASSERT_TRUE(people.post().ok());
    }

    // A family with one spouse, married and/or divorced on the dates given.
    void addMarriage(qint64 family, qint64 spouse, const QString& married, const QString& divorced = {})
    {
        db::Cursor families(*db, table::Families);
        ASSERT_TRUE(families.open().ok());
        ASSERT_TRUE(families.append().ok());
        families.field(FamiliesField::Code).setInt(family);
        if (!married.isEmpty()) {
            ASSERT_TRUE(StoreDateField(married, FamiliesField::MarriageDate, families, DateConfig()).ok());
        }
        if (!divorced.isEmpty()) {
            ASSERT_TRUE(StoreDateField(divorced, FamiliesField::DivorceDate, families, DateConfig()).ok());
        }
        ASSERT_TRUE(families.post().ok());
        db::Query link(*db, QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr) VALUES ('P', ?, ?)"));
        link.addBind(spouse).addBind(family);
        ASSERT_TRUE(link.exec().ok());
    }

    qint64 scalar(const QString& sql)
    {
        Result<db::DbValue> v = db::Query::scalar(*db, sql);
        EXPECT_TRUE(v.ok()) << sql.toStdString();
        return v ? v->toInt() : -1;
    }

    // The day number of a date in the default settings.
    static qint32 day(const QString& text)
    {
        const DateParse parsed = StrToGenDate(text, DateSettings::defaultInput(), EmptyDate::Refused, DateRules());
        EXPECT_TRUE(parsed.ok) << text.toStdString();
        return parsed.date.dayNumber;
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
};

}  // namespace tw::test
