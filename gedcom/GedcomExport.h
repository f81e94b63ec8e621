#pragma once

#include "base/Result.h"
#include "core/db/Database.h"
#include "core/GenDate.h"
#include "gedcom/GedcomCharacters.h"
#include "gedcom/GedcomVolumes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tw {

class Progress;

// The program a file is written for; this program's own gets the tags its
// import reads back.
enum class GedcomReceiver {
    File,
    TarwellPro,
    AncestralFile,
    TempleReady
};

enum class ExportSelection {
    AllFamilies,       // every family and every person, with or without a family
    SelectedFamilies,  // the families and their parents and children
    FamilyRange,       // families from rangeFrom to rangeTo, with their people
    OnePerson
};

struct GedcomExportOptions {
    ExportSelection what = ExportSelection::AllFamilies;
    QList<qint32> selectedFamilies;
    qint64 rangeFrom = 0, rangeTo = 0;
    qint64 person = 0;
    bool aliases = false;
    bool sources = true;
    bool notes = true;
    bool refNumbers = false;
    bool nonGedcomFields = false;  // this program's own receiving system only
    int privacy = 0;               // notes and user fields up to this level
    bool keepBirthsPrivate = false;
    CharacterSet characterSet = CharacterSet::Ansi;  // Ansi, Ansel or Utf8
    GedcomReceiver receiver = GedcomReceiver::File;
    QString copyright;
    QString fileNotes;
    QString submitterName;
    QString submitterAddress;
    QString submitterPhone;
    QString templeEntry;  // "(none)", "CODE = name" or a code alone
    QString familyFile;
};

// The checks of the options window, in its order; the message and which
// box is wrong.
struct ExportOptionsCheck {
    enum class Box {
        None,
        From,
        To,
        SubmitterName
    } box = Box::None;
    QString message;
    bool ok() const { return box == Box::None; }
};
ExportOptionsCheck checkExportOptions(const QString& fromText, const QString& toText, ExportSelection what,
                                      const QString& submitterName);

struct GedcomExportSetup {
    QString file;
    GedcomExportOptions options;
    std::optional<qint64> startFamily;  // the preferences' start family
    CalendarSwitch calendar;
    QDate today = QDate::currentDate();
    Progress* progress = nullptr;
    // When the disk fills up: asked for room for the next volume of the set
    // ("name.G00", ...); without it a full disk stops the export.
    GedcomVolumes::NextVolume nextVolume;
    // Free bytes where the file goes (the file system's figure unless given).
    GedcomVolumes::FreeSpace freeSpace;
};

struct GedcomExportResult {
    qint64 people = 0, families = 0, documents = 0, repositories = 0;
    // Characters the character set cannot carry (written as blanks), and
    // the records that hold them ("I12", "F3", "S2", "R1", "HEAD").
    qint64 unwritable = 0;
    QStringList unwritableRecords;
    QStringList files;  // the file, and the volumes after it when the disk filled up
};

// Writes the file, and its further volumes when the disk fills up; a file
// that cannot be created, a write failure, a full disk without a next
// volume, or the user's abort leave no file behind (an Aborted error for
// the abort).
Result<GedcomExportResult> ExportGEDCOM(db::Database& db, const GedcomExportSetup& setup);

// The same export written nowhere, to count the characters the chosen set
// cannot carry and name their records before anything is written.
Result<GedcomExportResult> checkGedcomCharacters(db::Database& db, const GedcomExportSetup& setup);
// What such a check found, for a message: "N characters cannot be written
// in ANSEL (records I1, F3, ...)", naming the first 20 records.
QString unwritableCharactersText(const GedcomExportResult& check, CharacterSet set);

// A date as GEDCOM writes it: ABT, AFT, BEF or EST whatever words the
// program shows, the day, JAN .. DEC, the year, " B.C."; a phrase in
// parentheses.
QString gedcomDateValue(const TGenDate& date, const CalendarSwitch& calendar);

}  // namespace tw
