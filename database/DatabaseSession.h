#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "database/DatabaseChooser.h"
#include "database/DatabaseUpgrade.h"
#include "settings/DatabaseSettings.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tw {

class Preferences;
class Progress;
class UserPrompts;

// How the session asks for a database folder (the chooser window, or a
// script in tests). Nothing means Cancel.
class DatabaseChoice {
public:
    virtual ~DatabaseChoice() = default;
    virtual std::optional<QString> chooseDatabase(const QString& caption, ChooserMode mode, const QString& message,
                                                  const QString& currentDatabase) = 0;
};

// What the session needs from the rest of the program.
struct SessionContext {
    Preferences* preferences = nullptr;  // the recent list lives there
    UserPrompts* prompts = nullptr;
    DatabaseChoice* chooser = nullptr;
    Progress* progress = nullptr;
    QString dataRoot;
    QString sampleDatabase;
    int newDatabaseLocale = 0;
    DateConfig dates;
    ConversionSteps conversionSteps;
    // Fills the sample database made on the first run.
    std::function<Status(const QString& folder)> fillSampleDatabase;
};

// The one open database of the program: which folder, its DB.ini, how it
// is opened (upgrade check first), switched, and chosen at start-up.
class DatabaseSession {
public:
    explicit DatabaseSession(SessionContext context);
    ~DatabaseSession();

    db::Database* database() const { return m_database.get(); }
    const SessionContext& context() const { return m_context; }
    // After the preferences changed the date settings.
    void setDates(const DateConfig& dates) { m_context.dates = dates; }
    QString folder() const { return m_folder; }
    // The database lies on read-only media or in a read-only folder and was
    // opened for reading only.
    bool isReadOnly() const { return m_readOnly; }
    DatabaseSettings& settings() { return m_settings; }

    enum class Startup {
        Opened,
        Quit
    };
    // The choice of the database at start-up: the command-line argument, the
    // last database, or the first-run questions; asks for another database
    // while one cannot be opened.
    Startup startup(const std::optional<QString>& commandLineArgument);

    // Leaves the current database for another; on failure says why and goes
    // back to the one that was open.
    bool openDatabaseByFolder(const QString& folder);
    void closeDatabase();
    // Opens the current database again after work on its files; with a
    // folder, the database now lives there (it was renamed).
    Status reopen(const QString& folder = {});
    // Writes the current database's DB.ini (nothing without a database).
    Status writeDatabaseSettings();

    // Creates a database folder: the folder, "Pictures" and the tables.
    static Status createDatabaseFolder(const QString& folder, int locale);

    // The folder a command-line argument names: a path as it stands, a bare
    // name beside the last-used database.
    static QString commandLineFolder(const QString& argument, const QString& lastDatabase);

private:
    // DB.ini, the upgrade check and opening; the error text on failure.
    Status openFolder(const QString& folder);
    void forget(const QString& folder);

    SessionContext m_context;
    std::unique_ptr<db::Database> m_database;
    QString m_folder;
    bool m_readOnly = false;
    DatabaseSettings m_settings;
};

// The text OpenAllTables gives for database files that stay read-only.
QString readOnlyDatabaseMessage();

}  // namespace tw
