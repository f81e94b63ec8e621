#pragma once

#include "settings/IniFile.h"
#include "settings/SettingStore.h"

#include <QList>
#include <QString>

namespace tw {

// A user-defined field and the GEDCOM tag it was mapped to by older versions.
struct GedcomTagPair {
    QString field;
    QString tag;
    friend bool operator==(const GedcomTagPair&, const GedcomTagPair&) = default;
};

// The settings of one database folder ("DB.ini").
class DatabaseSettings : public SettingStore {
public:
    DatabaseSettings();

    // Every database starts from the defaults: a folder without "DB.ini"
    // does not inherit the start family or pictures folder of the database
    // opened before it.
    static Result<DatabaseSettings> load(const QString& databaseFolder);
    static DatabaseSettings fromIni(const IniFile& ini);
    // "JustConverted" is always written back as "N"; the legacy [GEDCOM]
    // tag list is dropped. An empty folder (no current database) writes nothing.
    IniFile toIni() const;
    Status save(const QString& databaseFolder) const;

    // Set by the conversion utility for a database it has just produced.
    bool justConverted() const { return flag(SettingKey::JustConverted); }

    // Relative to the database folder: "Pictures" or a folder below it.
    QString picturesFolder() const { return text(SettingKey::PicturesFolder); }
    void setPicturesFolder(const QString& folder) { setText(SettingKey::PicturesFolder, folder); }
    QString picturesPath(const QString& databaseFolder) const;
    // The value, trimmed, when it is "Pictures" or a sub-folder of it (either
    // separator, any case); otherwise "Pictures".
    static QString acceptedPicturesFolder(const QString& folder);

    // The legacy tag list, split by record type.
    const QList<GedcomTagPair>& personTags() const { return m_personTags; }
    const QList<GedcomTagPair>& familyTags() const { return m_familyTags; }

private:
    IniFile m_document;
    QList<GedcomTagPair> m_personTags;
    QList<GedcomTagPair> m_familyTags;
};

}  // namespace tw
