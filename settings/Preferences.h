#pragma once

#include "settings/IniFile.h"
#include "settings/PickLists.h"
#include "settings/SettingStore.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace tw {

// The recently used database folders, newest first.
class RecentDatabases {
public:
    static constexpr int kMaxCount = 9;

    const QStringList& folders() const { return m_folders; }
    // Keeps the first nine non-empty entries.
    void setFolders(const QStringList& folders);
    // A new folder goes to the head, pushing out the tenth; a known one moves
    // to the head. Folders compare exactly, as paths do on this system.
    void checkAdd(const QString& folder);
    void remove(const QString& folder);

private:
    QStringList m_folders;
};

enum class ButtonBarDock {
    Top,
    Bottom,
    Left,
    Right
};

// One button of the bar as the user arranged it; what is missing keeps the
// button's designed place or visibility.
struct ButtonPlacement {
    QString name;  // the button's control name
    std::optional<int> left;
    std::optional<int> top;
    std::optional<bool> visible;
    friend bool operator==(const ButtonPlacement&, const ButtonPlacement&) = default;
};

// A query of the search window kept under a description.
struct StoredQuery {
    QStringList lines;
    QString description;
    friend bool operator==(const StoredQuery&, const StoredQuery&) = default;
};

// The program settings ("TarwellP.ini"): every fixed key with its default,
// plus the lists whose length varies. Keys this version does not know are
// kept and written back.
class Preferences : public SettingStore {
public:
    static constexpr int kFirstPickListField = 300;
    static constexpr int kPickListCount = 4;
    static constexpr int kCustomColourCount = 16;

    explicit Preferences(const SettingsEnvironment& environment = {});

    // A missing or empty file gives the defaults.
    static Result<Preferences> load(const QString& path, const SettingsEnvironment& environment);
    static Preferences fromIni(const IniFile& ini, const SettingsEnvironment& environment);
    // Every key, as the program writes them at close; "Info" "Version" is
    // the running program's version text.
    IniFile toIni(const QString& versionText) const;
    Status save(const QString& path, const QString& versionText) const;

    ButtonBarDock buttonBarDock() const;
    void setButtonBarDock(ButtonBarDock dock);

    RecentDatabases& recentDatabases() { return m_recent; }
    const RecentDatabases& recentDatabases() const { return m_recent; }

    // No value: the designed layout. A list (even an empty one): every
    // button is hidden and then these are placed and shown in turn.
    const std::optional<QList<ButtonPlacement>>& buttonPlacements() const { return m_buttons; }
    void setButtonPlacements(std::optional<QList<ButtonPlacement>> buttons) { m_buttons = std::move(buttons); }

    // field: 300 .. 303
    const QList<PickListEntry>& pickList(int field) const;
    void setPickList(int field, QList<PickListEntry> entries);

    // In file order, n = 1 first; the search window takes them from the last.
    const QList<StoredQuery>& storedQueries() const { return m_queries; }
    void setStoredQueries(QList<StoredQuery> queries) { m_queries = std::move(queries); }

    const QStringList& submitterNoteLines() const { return m_gedcomNoteLines; }
    void setSubmitterNoteLines(QStringList lines) { m_gedcomNoteLines = std::move(lines); }
    const QStringList& submitterAddressLines() const { return m_gedcomAddressLines; }
    void setSubmitterAddressLines(QStringList lines) { m_gedcomAddressLines = std::move(lines); }
    const QStringList& webNoteLines() const { return m_webNoteLines; }
    void setWebNoteLines(QStringList lines) { m_webNoteLines = std::move(lines); }

    // The colour dialog's custom colours "ColorA" ... "ColorP" (6 hexadecimal
    // digits, blue-green-red as Windows writes them); empty when not saved.
    const std::array<QString, kCustomColourCount>& customColours() const { return m_customColours; }
    void setCustomColours(const std::array<QString, kCustomColourCount>& colours) { m_customColours = colours; }
    // What the colour dialog offers: the saved entries, or with none saved
    // and a pastel screen the program's current colours.
    std::array<QString, kCustomColourCount> offeredCustomColours() const;
    static QString customColourText(Rgb colour);
    static std::optional<Rgb> parseCustomColour(QStringView text);

    // The report window's own controls, stored under their control names:
    // check boxes and radio buttons as "Y"/"N", edits as text.
    std::optional<QString> reportControl(QStringView name) const;
    bool reportControlFlag(QStringView name, bool designed) const;
    void setReportControl(const QString& name, const QString& text);
    void setReportControlFlag(const QString& name, bool checked);
    const QList<std::pair<QString, QString>>& reportControls() const { return m_reportControls; }

    // The pickers' column widths by column number.
    const QMap<int, int>& pickerColumnWidths() const { return m_columnWidths; }
    void setPickerColumnWidths(QMap<int, int> widths) { m_columnWidths = std::move(widths); }

private:
    void readLists(const IniFile& ini);
    void writeLists(IniFile& ini) const;

    IniFile m_document;  // as read: keeps what this version does not know
    RecentDatabases m_recent;
    std::optional<QList<ButtonPlacement>> m_buttons;
    std::array<QList<PickListEntry>, kPickListCount> m_pickLists;
    QList<StoredQuery> m_queries;
    QStringList m_gedcomNoteLines;
    QStringList m_gedcomAddressLines;
    QStringList m_webNoteLines;
    std::array<QString, kCustomColourCount> m_customColours;
    QList<std::pair<QString, QString>> m_reportControls;
    QMap<int, int> m_columnWidths;
};

// Moves a tool window's rectangle onto the work area, as far as it fits
// (the top-left corner wins when it is larger).
QRect keptOnWorkArea(const QRect& window, const QRect& workArea);

// Days since 30 December 1899 and their fraction: the date-time numbers of
// the settings files.
double settingsDateTime(const QDateTime& moment);

}  // namespace tw
