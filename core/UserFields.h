#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/db/TableDef.h"
#include "core/GenDate.h"
#include "core/RecordKind.h"
#include "core/UserPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tw {

class Progress;

// The types a user-defined field can have, as the window lists them.
enum class UserFieldType {
    String,
    SmallInteger,
    Integer,
    Logical,
    Decimal,
    Currency,
    Date
};
QString userFieldTypeName(UserFieldType type);  // "String", "Small integer", ...
QList<UserFieldType> userFieldTypes();
std::optional<UserFieldType> userFieldTypeOf(db::FieldType type);

inline constexpr int MaxUserFieldNameLength = 23;

// The table of a person's or a family's user fields.
QString userFieldTable(RecordKind kind);

// A user-defined field: a column after the kind's standard fields whose
// name has no "~" (a date field's companions are not listed).
struct UserField {
    QString name;
    UserFieldType type = UserFieldType::String;
    int size = 0;
};
QList<UserField> userFields(const db::TableDef& def, RecordKind kind);

// What the window checks before it enables "Add" and "Change": a name of
// 1 to 23 characters beginning above code 64 (letters, not digits, blanks
// or most punctuation) without "~", free in the table (for a change: or
// the chosen field itself); a type; for a string a size from 1 to 255.
bool canAddUserField(const db::TableDef& def, const QString& name, std::optional<UserFieldType> type,
                     const QString& sizeText);
bool canChangeUserField(const db::TableDef& def, const QString& chosen, const QString& name,
                        std::optional<UserFieldType> type, const QString& sizeText);

// What UFields keeps of a field.
struct UserFieldProperties {
    QString name;
    UserFieldType type = UserFieldType::String;
    int size = 0;  // strings only
    int privacy = 0;
    QStringList tags;  // up to three levels; empty for none
};
struct UFieldRow {
    int privacy = 0;
    bool hasPrivacy = false;
    QStringList tags;  // GEDTag1..3 (empty strings where unused)
};
Result<std::optional<UFieldRow>> readUFieldRow(db::Database& db, RecordKind kind, const QString& name);

// Adds UFields rows for user columns that have none, and drops rows that
// name no column.
Status RepairUFields(db::Database& db, RecordKind kind);

// The question asked before each change, Yes or No.
enum class UserFieldAction {
    Add,
    Change,
    Delete
};
Message userFieldQuestion(UserFieldAction action, const QString& name);

// Each rebuilds the table (keeping every record, every other field and
// every index, with a copy of the database file left beside it) and
// updates UFields and the field's source citations, all in one
// transaction. No cursor may have the table open.
// Changing a date field to another type keeps its dates as their text;
// changing a field to a date reads its texts as dates (a text that is not
// a date is kept as a date phrase).
Status AddUserField(db::Database& db, RecordKind kind, const UserFieldProperties& field, Progress* progress = nullptr);
Status ChangeUserField(db::Database& db, RecordKind kind, const QString& oldName, const UserFieldProperties& field,
                       const DateConfig& dates, Progress* progress = nullptr);
Status DeleteUserField(db::Database& db, RecordKind kind, const QString& name, Progress* progress = nullptr);

}  // namespace tw
