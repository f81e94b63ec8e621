#pragma once

// A fresh database to import GEDCOM text into, and what the import left:
// the rows of a query and the log.

#include "core/DatabaseFolder.h"
#include "core/db/Query.h"
#include "DatabaseRows.h"
#include "gedcom/GedcomImport.h"
#include "TestSupport.h"

#include <QFile>

namespace tw::test {

class GedcomImportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(createDatabaseTables(m_folder.path()).ok());
        db = std::move(openDatabaseFolder(m_folder.path()).value());
    }

    static const GedcomGrammar& grammar()
    {
        static const GedcomGrammar g = std::move(LoadGrammar(QStringLiteral(TARWELL_GRAMMAR_FILE)).value());
        return g;
    }

    // Imports the lines given after a header naming the source system.
    Result<GedcomImportResult> import(const QString& body, const QString& source = QStringLiteral("OTHER"))
    {
        const QString text = QStringLiteral("0 HEAD\n1 SOUR ") + source + QStringLiteral("\n1 CHAR UTF-8\n") + body;
        return importBytes(text.toUtf8());
    }

    Result<GedcomImportResult> importBytes(const QByteArray& bytes)
    {
        setup.gedcomFile = m_folder.filePath(QStringLiteral("test.ged"));
        setup.bytes = bytes;
        setup.logFile = m_folder.filePath(QStringLiteral("GedErr.txt"));
        setup.grammar = &grammar();
        return ImportGEDCOM(*db, setup);
    }

    QString log() const
    {
        QFile f(m_folder.filePath(QStringLiteral("GedErr.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The rows of a query, cells joined by "|" and rows by " / ".
    std::string rows(const QString& sql) { return test::queryRows(*db, sql).toStdString(); }

    TempFolder m_folder;
    std::unique_ptr<db::Database> db;
    GedcomImportSetup setup;
};

}  // namespace tw::test
