/*
 * Loads and saves the per-database DB.ini through IniFile, layering the typed settings of the
 * SettingStore base over a copy of the whole parsed document. fromIni keeps that document so toIni
 * writes values back into it, leaving keys and comments it does not manage in place. It also
 * extracts the legacy GEDCOM tag list, which toIni then drops. A folder without DB.ini loads as an
 * empty file.
 */
#include "settings/DatabaseSettings.h"

#include "settings/AppPaths.h"

#include <QRegularExpression>

#include <algorithm>

namespace tw {

namespace {

constexpr QStringView kGedcom = u"GEDCOM";
constexpr QStringView kPictures = u"Pictures";

}  // namespace

DatabaseSettings::DatabaseSettings()
    : SettingStore(SettingsFile::Database, SettingsEnvironment{})
{}

Result<DatabaseSettings> DatabaseSettings::load(const QString& databaseFolder)
{
    Result<IniFile> ini = IniFile::load(AppPaths::databaseSettingsFile(databaseFolder));
    if (!ini)
        return ini.error();
    return fromIni(*ini);
}

DatabaseSettings DatabaseSettings::fromIni(const IniFile& ini)
{
    DatabaseSettings settings;
    settings.m_document = ini;
    settings.readFrom(ini);

    // "GEDTag"n: "P" (person) or another letter (family), one separator
    // character, then the field name, a comma and the tag.
    const int count =
        std::clamp(ini.readInteger(kGedcom, u"GEDTags", 0), 0, static_cast<int>(ini.keys(kGedcom).size()));
    // The stored count is clamped to the number of keys in [GEDCOM], so a huge or negative GEDTags
    // cannot drive a long loop. "P:Name,_TAG" yields field "Name" and tag "_TAG".
    for (int n = 1; n <= count; ++n) {
        const QString entry = ini.readString(kGedcom, QStringLiteral("GEDTag") + QString::number(n));
        const qsizetype comma = entry.lastIndexOf(u',');
        // Entries too short for a type letter, a separator and a comma, or whose last comma falls
        // before the field name, are skipped.
        if (entry.size() < 3 || comma < 2)
            continue;
        const GedcomTagPair pair{entry.mid(2, comma - 2), entry.mid(comma + 1)};
        if (entry.front() == u'P')
            settings.m_personTags.append(pair);
        else
            settings.m_familyTags.append(pair);
    }
    return settings;
}

IniFile DatabaseSettings::toIni() const
{
    IniFile ini = m_document;
    writeTo(ini);
    ini.writeBool(settingDef(SettingKey::JustConverted).section, settingDef(SettingKey::JustConverted).name, false);
    ini.eraseSection(kGedcom);
    return ini;
}

Status DatabaseSettings::save(const QString& databaseFolder) const
{
    if (databaseFolder.isEmpty())
        return {};
    return toIni().save(AppPaths::databaseSettingsFile(databaseFolder));
}

QString DatabaseSettings::picturesPath(const QString& databaseFolder) const
{
    QString relative = picturesFolder();
    // Stored folders may use backslashes; they become slashes before being joined to the database
    // folder.
    relative.replace(u'\\', u'/');
    return databaseFolder + u'/' + relative;
}

// " Pictures/Scans " trims to "Pictures/Scans" and is kept; "Pictures2", "Pictures/" and
// "Pictures/../x" all fall back to "Pictures".
QString DatabaseSettings::acceptedPicturesFolder(const QString& folder)
{
    const QString trimmed = folder.trimmed();
    if (trimmed.compare(kPictures, Qt::CaseInsensitive) == 0)
        return trimmed;
    const bool below = trimmed.size() > kPictures.size() + 1 && trimmed.startsWith(kPictures, Qt::CaseInsensitive) &&
                       (trimmed.at(kPictures.size()) == u'\\' || trimmed.at(kPictures.size()) == u'/');
    // "Pictures\..\.." would lead out of the database folder: pictures stay inside it.
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const bool escapes = trimmed.split(separators).contains(QStringLiteral(".."));
    return below && !escapes ? trimmed : kPictures.toString();
}

}  // namespace tw
