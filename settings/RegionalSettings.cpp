/*
 * Reads and writes a regional settings INI file. The inherited SettingStore fills and writes the
 * keyed values through readFrom and writeTo. This class adds the kReportPhraseCount report phrases
 * as a list and keeps the loaded document. Saving writes over a copy of that document, so entries
 * this code does not know survive a load and save.
 */
#include "settings/RegionalSettings.h"

namespace tw {

namespace {

constexpr QStringView kFileIdSection = u"FileID";
constexpr QStringView kFileIdKey = u"ID";
constexpr QStringView kPhrases = u"ReportStrings";

QString phraseKey(int index)
{
    return QStringLiteral("RS") + QString::number(index);
}

}  // namespace

RegionalSettings::RegionalSettings()
    : SettingStore(SettingsFile::Regional, SettingsEnvironment{})
{
    for (int i = 0; i < kReportPhraseCount; ++i)
        m_phrases.append(reportPhraseDefault(i).toString());
}

Result<RegionalSettings> RegionalSettings::load(const QString& path, RegionalLoad mode)
{
    Result<IniFile> ini = IniFile::load(path);
    if (!ini)
        return ini.error();
    return fromIni(*ini, mode);
}

Result<RegionalSettings> RegionalSettings::fromIni(const IniFile& ini, RegionalLoad mode)
{
    // Only UserChoice checks the file ID; Startup reads any INI.
    if (mode == RegionalLoad::UserChoice && ini.readString(kFileIdSection, kFileIdKey) != kFileId)
        return makeError(ErrorCode::Io, QStringLiteral("Not a regional settings file."));
    RegionalSettings settings;
    settings.m_document = ini;
    settings.readFrom(ini);
    // A missing phrase takes its default, and setReportPhrase normalises phrase kNonePhrase on the
    // way in.
    for (int i = 0; i < kReportPhraseCount; ++i)
        settings.setReportPhrase(i, ini.readString(kPhrases, phraseKey(i), reportPhraseDefault(i).toString()));
    return settings;
}

IniFile RegionalSettings::toIni() const
{
    IniFile ini = m_document;
    // The ID is written every time, so a file loaded at Startup without the ID gains it when
    // saved.
    ini.writeString(kFileIdSection, kFileIdKey, kFileId.toString());
    writeTo(ini);
    for (int i = 0; i < kReportPhraseCount; ++i)
        ini.writeString(kPhrases, phraseKey(i), m_phrases.at(i));
    return ini;
}

Status RegionalSettings::save(const QString& path) const
{
    return toIni().save(path);
}

QString RegionalSettings::monthName(int month) const
{
    Q_ASSERT(month >= 1 && month <= 12);
    // Month1 to Month12 are consecutive keys, so month 3 gives Month1 + 2, which is Month3.
    return text(SettingKey::Month1 + (month - 1));
}

QString RegionalSettings::dayName(int day) const
{
    Q_ASSERT(day >= 1 && day <= 7);
    return text(SettingKey::Day1 + (day - 1));
}

QString RegionalSettings::qualifier(int index) const
{
    Q_ASSERT(index >= 0 && index <= 3);
    return text(SettingKey::Qualifier0 + index);
}

QString RegionalSettings::reportPhrase(int index) const
{
    Q_ASSERT(index >= 0 && index < kReportPhraseCount);
    return m_phrases.at(index);
}

void RegionalSettings::setReportPhrase(int index, const QString& text)
{
    Q_ASSERT(index >= 0 && index < kReportPhraseCount);
    m_phrases[index] = storedReportPhrase(index, text);
}

}  // namespace tw
