#pragma once

#include "settings/IniFile.h"
#include "settings/ReportPhrases.h"
#include "settings/SettingStore.h"

#include <QStringList>

namespace tw {

enum class RegionalLoad {
    Startup,     // the file named in the preferences: read even without the file ID
    UserChoice,  // "Load": a file without the ID is refused
};

// A regional settings file ("*.rgn"): date formats and separators, month,
// day and qualifier names, the calendar change, the report phrases and the
// web export alphabet.
class RegionalSettings : public SettingStore {
public:
    static constexpr QStringView kFileId = u"##F&N_Regional##";
    static constexpr QStringView kNoAlphabet = u"###";

    RegionalSettings();

    // A missing file at start-up gives the defaults; chosen by the user it
    // is refused like any file without the ID: "Not a regional settings file."
    static Result<RegionalSettings> load(const QString& path, RegionalLoad mode);
    static Result<RegionalSettings> fromIni(const IniFile& ini, RegionalLoad mode);
    // Every value, with the file ID.
    IniFile toIni() const;
    Status save(const QString& path) const;

    // month 1 .. 12, day 1 (Sunday) .. 7, qualifier 0 .. 3 (ABT, AFT, BEF, EST)
    QString monthName(int month) const;
    QString dayName(int day) const;
    QString qualifier(int index) const;

    // index 0 .. 75
    QString reportPhrase(int index) const;
    void setReportPhrase(int index, const QString& text);
    const QStringList& reportPhrases() const { return m_phrases; }
    ReportPhrases phrases() const { return ReportPhrases(m_phrases); }

    // False when the file had no alphabet ("###"): the alphabet chooser is due.
    bool hasWebAlphabet() const { return text(SettingKey::WebAlphabet) != kNoAlphabet; }

private:
    IniFile m_document;
    QStringList m_phrases;
};

}  // namespace tw
