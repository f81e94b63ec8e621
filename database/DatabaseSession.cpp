/*
 * Holds the program's one open database: its folder, the DB.ini settings, the read-only flag and
 * the database handle. openFolder is the step that every path goes through. It closes the current
 * database, loads the settings, runs openDatabase and retries read-only when the folder cannot be
 * written. startup, openDatabaseByFolder and reopen wrap it with AppPaths updates, the
 * recent-database list and error messages. When opening fails they fall back to another folder or
 * quit.
 */
#include "database/DatabaseSession.h"

#include "core/DatabaseFolder.h"
#include "core/UserPrompts.h"
#include "database/DatabaseOpening.h"
#include "settings/AppPaths.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

QString readOnlyDatabaseMessage()
{
    return QStringLiteral("Some of the database files are Read Only. Please remove the Read Only attribute in your "
                          "file manager before opening this database.");
}

DatabaseSession::DatabaseSession(SessionContext context)
    : m_context(std::move(context))
{}

DatabaseSession::~DatabaseSession() = default;

QString DatabaseSession::commandLineFolder(const QString& argument, const QString& lastDatabase)
{
    // An absolute path would make a nonsense path when joined to a folder.
    if (QDir::isAbsolutePath(argument) || lastDatabase.isEmpty())
        return QDir::cleanPath(QDir(argument).absolutePath());
    // With a trailing separator the argument can be appended directly, and cleanPath then removes
    // any ".." the argument carries.
    return QDir::cleanPath(AppPaths::rootFolderOf(lastDatabase, TrailingSeparator::With) + argument);
}

Status DatabaseSession::createDatabaseFolder(const QString& folder, int locale)
{
    // mkpath makes the folder and its Pictures subfolder in one call and succeeds if they already
    // exist; the tables are only created after that.
    if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("Pictures"))))
        return makeError(ErrorCode::Io,
                         QStringLiteral("Unable to create the folder %1").arg(QDir::toNativeSeparators(folder)));
    CreateTablesOptions options;
    options.locale = locale;
    return createDatabaseTables(folder, options);
}

void DatabaseSession::closeDatabase()
{
    // Only the database is released; m_folder and the settings stay, so reopen can open the same
    // folder again.
    m_database.reset();
}

Status DatabaseSession::reopen(const QString& folder)
{
    if (!folder.isEmpty())
        (void)AppPaths::setDatabasePath(folder);
    // An empty argument reopens m_folder; a new folder is stored in AppPaths before it is opened.
    return openFolder(folder.isEmpty() ? m_folder : folder);
}

Status DatabaseSession::writeDatabaseSettings()
{
    // A database opened for reading only keeps its settings file as it is.
    if (m_folder.isEmpty() || m_readOnly)
        return {};
    return m_settings.save(m_folder);
}

Status DatabaseSession::openFolder(const QString& folder)
{
    // The old database is closed and m_folder set before anything can fail, so after a failure the
    // session names the new folder with no database open.
    closeDatabase();
    m_folder = folder;
    Result<DatabaseSettings> settings = DatabaseSettings::load(folder);
    // A missing or unreadable DB.ini gives default settings instead of an error.
    m_settings = settings ? *settings : DatabaseSettings();
    // The pictures folder is made when missing, for the picture dialogs.
    if (QFileInfo(folder).isDir())
        QDir().mkpath(m_settings.picturesPath(folder));

    ConversionRequest request;
    request.folder = folder;
    request.justConverted = m_settings.justConverted();
    request.dataRoot = m_context.dataRoot;
    request.dates = m_context.dates;
    request.steps = m_context.conversionSteps;
    Result<std::unique_ptr<db::Database>> opened = openDatabase(request, *m_context.prompts, m_context.progress);
    // On read-only media or in a read-only folder the database can still be
    // looked at: it is opened read-only and says so.
    m_readOnly = !opened && opened.error().code == ErrorCode::ReadOnly && !QFileInfo(folder).isWritable();
    if (m_readOnly) {
        request.access = db::Database::Access::ReadOnly;
        opened = openDatabase(request, *m_context.prompts, m_context.progress);
        m_readOnly = bool(opened);
    }
    if (!opened)
        return opened.error();
    // Only a finished rebuild clears the mark, so an interrupted one is redone.
    if (request.justConverted)
        if (Status s = writeDatabaseSettings(); !s)
            return s;
    m_database = std::move(opened).value();
    return {};
}

void DatabaseSession::forget(const QString& folder)
{
    if (m_context.preferences)
        m_context.preferences->recentDatabases().remove(folder);
}

bool DatabaseSession::openDatabaseByFolder(const QString& folder)
{
    (void)writeDatabaseSettings();
    const QString previous = m_folder;
    (void)AppPaths::setDatabasePath(folder);
    const Status s = openFolder(folder);
    if (s) {
        if (m_context.preferences)
            m_context.preferences->recentDatabases().checkAdd(folder);
        return true;
    }
    m_context.prompts->ask(Message{QStringLiteral("Error opening Tarwell Pro V3 database in \"%1\"\n%2")
                                       .arg(QDir::toNativeSeparators(folder), s.message()),
                                   {},
                                   {},
                                   0,
                                   OkButton,
                                   MessageKind::Error});
    // After a failure the folder is dropped from the recent list, AppPaths goes back to the
    // previous path and the previous database is opened again. If that also fails, no database
    // stays open, and the result is false either way.
    closeDatabase();
    forget(folder);
    (void)AppPaths::setDatabasePath(previous);
    m_folder.clear();
    if (!previous.isEmpty())
        (void)openFolder(previous);
    return false;
}

DatabaseSession::Startup DatabaseSession::startup(const std::optional<QString>& commandLineArgument)
{
    UserPrompts& prompts = *m_context.prompts;
    if (commandLineArgument) {
        const QString old = AppPaths::databasePath();
        const QString folder = commandLineFolder(*commandLineArgument, old);
        (void)AppPaths::setDatabasePath(folder);
        // A command-line folder that fails to open gets no alternative: the error is shown, the
        // old path is restored and start-up ends in Quit.
        if (const Status s = openFolder(folder); !s) {
            prompts.ask(Message{QStringLiteral("Error opening Tarwell Pro V3 command-line database in \"%1\"\n%2")
                                    .arg(QDir::toNativeSeparators(folder), s.message()),
                                {},
                                {},
                                0,
                                OkButton,
                                MessageKind::Error});
            (void)AppPaths::setDatabasePath(old);
            closeDatabase();
            m_folder.clear();
            return Startup::Quit;
        }
        if (m_context.preferences)
            m_context.preferences->recentDatabases().checkAdd(folder);
        return Startup::Opened;
    }

    QString folder = AppPaths::databasePath();
    if (folder.isEmpty()) {
        // First run: the sample database, unless the user starts a new one.
        folder = m_context.sampleDatabase;
        (void)AppPaths::setDatabasePath(folder);
        const bool startNew = prompts.ask(Message{QStringLiteral("Tarwell Pro V3 was unable to determine the name of "
                                                                 "the last-used database.\nDo you want to start a new "
                                                                 "database?"),
                                                  {},
                                                  {},
                                                  0,
                                                  YesNoButtons,
                                                  MessageKind::Error}) == MessageResult::Yes;
        std::optional<QString> chosen;
        if (startNew)
            chosen =
                m_context.chooser->chooseDatabase(QStringLiteral("New database"), ChooserMode::New,
                                                  QStringLiteral("Enter a new name for the new database."), folder);
        if (chosen) {
            // If creating the chosen database fails, the error is shown and folder stays the
            // sample folder, which the loop below then tries to open.
            if (const Status s = createDatabaseFolder(*chosen, m_context.newDatabaseLocale); !s)
                prompts.ask(Message{s.message(), {}, {}, 0, OkButton, MessageKind::Error});
            else
                folder = *chosen;
        } else if (!isDatabaseFolder(folder)) {
            // The sample family, so that a newcomer sees a real chart; a
            // failure leaves an empty database and says why.
            Status made = createDatabaseFolder(folder, m_context.newDatabaseLocale);
            if (made && m_context.fillSampleDatabase)
                made = m_context.fillSampleDatabase(folder);
            if (!made)
                prompts.ask(Message{made.message(), {}, {}, 0, OkButton, MessageKind::Error});
        }
        (void)AppPaths::setDatabasePath(folder);
    }

    // Repeats until a folder opens or the user gives up. Each failure drops the folder from the
    // recent list, asks whether to pick another and opens the chooser's pick. A No or a Cancel
    // ends in Quit.
    for (;;) {
        const Status s = openFolder(folder);
        if (s)
            break;
        closeDatabase();
        forget(folder);
        const Message question{QStringLiteral("Unable to open Tarwell Pro V3 database in %1\n%2\n\nDo you want to "
                                              "select a different database?")
                                   .arg(QDir::toNativeSeparators(folder), s.message()),
                               {},
                               {},
                               0,
                               YesNoButtons,
                               MessageKind::Error};
        if (prompts.ask(question) != MessageResult::Yes)
            return Startup::Quit;
        const std::optional<QString> chosen = m_context.chooser->chooseDatabase(
            QStringLiteral("Open database"), ChooserMode::Open, QStringLiteral("Select the database to open."), folder);
        if (!chosen)
            return Startup::Quit;
        folder = *chosen;
        (void)AppPaths::setDatabasePath(folder);
    }
    // Only a folder that actually opened is added to the recent list.
    if (m_context.preferences)
        m_context.preferences->recentDatabases().checkAdd(folder);
    return Startup::Opened;
}

}  // namespace tw
