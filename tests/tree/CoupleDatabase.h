#pragma once

// A fresh database of couples placed on the chart, for the tree tests:
// the man of family F is person F * 10, the woman F * 10 + 1.

#include "core/DatabaseFolder.h"
#include "TestSupport.h"
#include "tree/TreeModel.h"

namespace tw::test {

class CoupleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(folder.path()).ok());
        db = std::move(openDatabaseFolder(folder.path()).value());
    }
    void sql(const QString& text) { ASSERT_TRUE(db->exec(text).ok()) << text.toStdString(); }
    void family(qint64 code, qint64 x, qint64 y)
    {
        sql(QStringLiteral("INSERT INTO Families (Code, FamRectX, FamRectY) VALUES (%1, %2, %3)")
                .arg(code)
                .arg(x)
                .arg(y));
        sql(QStringLiteral("INSERT INTO People (Code, Male) VALUES (%1, 1), (%2, 0)")
                .arg(code * 10)
                .arg(code * 10 + 1));
        sql(QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr) VALUES ('P', %1, %3), ('P', %2, %3)")
                .arg(code * 10)
                .arg(code * 10 + 1)
                .arg(code));
    }
    void childOf(qint64 person, qint64 family)
    {
        sql(QStringLiteral("INSERT INTO Links (RecType, PersFam, ChildMarr) VALUES ('F', %1, %2)")
                .arg(family)
                .arg(person));
    }
    // Rectangles six units a character wide, whatever fonts the machine has.
    static FamRectStyle style()
    {
        FamRectStyle s;
        s.textWidth = [](const QString& t) {
            return int(t.size()) * 6;
        };
        return s;
    }

    TempFolder folder;
    std::unique_ptr<db::Database> db;
};

}  // namespace tw::test
