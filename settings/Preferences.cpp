/*
 * Reads the program settings from an IniFile into typed members and writes them back, keeping
 * every line the code does not touch. fromIni keeps a copy of the document and runs readFrom on
 * it, then readLists for the lists whose length varies. toIni starts from that copy, runs writeTo,
 * sets the version text and then runs writeLists. Each list section is written through a
 * ListWriter, which records the keys it wrote; finish then erases the numbered keys of that list
 * that were left over. The rest are helpers: the button bar position, custom colour hex text,
 * window placement and the files' date-time numbers.
 */
#include "settings/Preferences.h"

#include <QSet>

#include <algorithm>

namespace tw {

namespace {

constexpr QStringView kDbNames = u"DBNames";
constexpr QStringView kButtons = u"Buttons";
constexpr QStringView kPickLists = u"PickLists";
constexpr QStringView kSql = u"SQL";
constexpr QStringView kGedcom = u"GEDCOM";
constexpr QStringView kWeb = u"WWW";
constexpr QStringView kCustColours = u"CustColours";
constexpr QStringView kReports = u"Reports";
constexpr QStringView kSelection = u"Selection";
constexpr QStringView kNumberOf = u"NumberOf";

// Joins a prefix and a decimal number: ("Name", 3) gives "Name3".
QString numbered(QStringView prefix, int n)
{
    return prefix.toString() + QString::number(n);
}

QString customColourKey(int index)
{
    // Index 0 gives "ColorA" and 15 gives "ColorP"; callers keep the index below
    // kCustomColourCount.
    return QStringLiteral("Color") + QChar(u'A' + index);
}

// '#' stands for one or more digits; everything else compares without
// regard to case, as keys do.
bool matchesPattern(QStringView pattern, QStringView key)
{
    // '#' is greedy and never backtracks, so "Q#L#" matches "q12L3" ('#' takes "12", then "3"),
    // while "Q#Desc" rejects "QLines2" because '#' finds 'L' where it needs a digit.
    qsizetype k = 0;
    for (QChar p : pattern) {
        if (p == u'#') {
            const qsizetype start = k;
            while (k < key.size() && key[k].isDigit())
                ++k;
            if (k == start)
                return false;
        } else {
            if (k >= key.size() || key[k].toCaseFolded() != p.toCaseFolded())
                return false;
            ++k;
        }
    }
    // Trailing characters fail the match, so "Name#" rejects "Name1x".
    return k == key.size();
}

// A count read from a file, limited by what the section can hold, so that
// a damaged count cannot make the reader loop for ever.
int readCount(const IniFile& ini, QStringView section, QStringView key)
{
    const int count = ini.readInteger(section, key, 0);
    // A count of 1000000 in a section with 12 keys reads as 12, and a negative count reads as 0.
    return std::clamp(count, 0, static_cast<int>(ini.keys(section).size()));
}

// Numbered entries count from 1 in the files we write; files that count
// from 0 are read as well.
int firstNumber(const IniFile& ini, QStringView section, const QString& zeroKey)
{
    // When "NoteLines0" exists and the count is 2, reading covers NoteLines0 and NoteLines1 rather
    // than NoteLines1 and NoteLines2.
    return ini.hasKey(section, zeroKey) ? 0 : 1;
}

// Writes the numbered keys of a list; finish() then removes the ones of a
// longer list written earlier, so the file holds exactly the list.
class ListWriter {
public:
    ListWriter(IniFile& ini, QStringView section, QList<QStringView> patterns)
        : m_ini(ini)
        , m_section(section)
        , m_patterns(std::move(patterns))
    {}

    // The case-folded key is recorded so that finish leaves it alone whatever spelling the file
    // uses.
    void string(const QString& key, const QString& value)
    {
        m_ini.writeString(m_section, key, value);
        m_written.insert(key.toCaseFolded());
    }
    void integer(const QString& key, int value) { string(key, QString::number(value)); }
    void flag(const QString& key, bool value) { string(key, value ? QStringLiteral("Y") : QStringLiteral("N")); }
    void number(const QString& key, double value, QChar separator)
    {
        // Six decimals of a day is about a tenth of a second, fine enough for pick list stamps.
        m_ini.writeFloat(m_section, key, value, separator, 6);
        m_written.insert(key.toCaseFolded());
    }

    void finish()
    {
        // keys() returns a list by value, so erasing inside the loop does not disturb the
        // iteration. Keys that match no pattern, such as a count key or one this version does not
        // know, always stay. Example: a list shrunk from five names to three leaves Name4 and
        // Name5 unwritten, and both match "Name#", so both are erased.
        for (const QString& key : m_ini.keys(m_section)) {
            if (m_written.contains(key.toCaseFolded()))
                continue;
            const bool listKey = std::any_of(m_patterns.cbegin(), m_patterns.cend(),
                                             [&](QStringView pattern) { return matchesPattern(pattern, key); });
            if (listKey)
                m_ini.eraseKey(m_section, key);
        }
    }

private:
    IniFile& m_ini;
    // A view only: the section text must outlive the writer. Every caller passes a string literal.
    QStringView m_section;
    QList<QStringView> m_patterns;
    QSet<QString> m_written;
};

QStringList readLines(const IniFile& ini, QStringView section, QStringView countKey)
{
    const int count = readCount(ini, section, countKey);
    const int first = firstNumber(ini, section, numbered(countKey, 0));
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(ini.readString(section, numbered(countKey, first + i)));
    return lines;
}

// Always numbers from 1. A file that counted from 0 loses its "NoteLines0" key at finish, because
// that key was not written and matches "NoteLines#".
void writeLines(ListWriter& writer, QStringView countKey, const QStringList& lines)
{
    writer.integer(countKey.toString(), static_cast<int>(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        writer.string(numbered(countKey, i + 1), lines.at(i));
}

// Tells the fixed keys of the program settings definitions apart from everything else in a
// section, by comparing section and name without regard to case.
bool isFixedKey(QStringView section, QStringView key)
{
    const std::span<const SettingDef> defs = settingDefs(SettingsFile::Program);
    return std::any_of(defs.begin(), defs.end(), [&](const SettingDef& def) {
        return def.section.compare(section, Qt::CaseInsensitive) == 0 &&
               def.name.compare(key, Qt::CaseInsensitive) == 0;
    });
}

bool allDigits(QStringView text)
{
    // Accepts ASCII digits only, unlike the QChar::isDigit test in matchesPattern. An empty key is
    // rejected.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

// ---- RecentDatabases

void RecentDatabases::setFolders(const QStringList& folders)
{
    m_folders.clear();
    // Skips empty folders and exact duplicates, and stops taking folders once kMaxCount (9) are
    // kept.
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && !m_folders.contains(folder) && m_folders.size() < kMaxCount)
            m_folders.append(folder);
    }
}

void RecentDatabases::checkAdd(const QString& folder)
{
    if (folder.isEmpty())
        return;
    // Removing before prepending turns ["a","b"] with "b" added into ["b","a"] instead of listing
    // "b" twice.
    m_folders.removeAll(folder);
    m_folders.prepend(folder);
    if (m_folders.size() > kMaxCount)
        m_folders.resize(kMaxCount);
}

void RecentDatabases::remove(const QString& folder)
{
    m_folders.removeAll(folder);
}

// ---- Preferences

Preferences::Preferences(const SettingsEnvironment& environment)
    : SettingStore(SettingsFile::Program, environment)
{}

Result<Preferences> Preferences::load(const QString& path, const SettingsEnvironment& environment)
{
    // A read error is passed on. A missing file loads as an empty document and so yields the
    // defaults.
    Result<IniFile> ini = IniFile::load(path);
    if (!ini)
        return ini.error();
    return fromIni(*ini, environment);
}

Preferences Preferences::fromIni(const IniFile& ini, const SettingsEnvironment& environment)
{
    Preferences prefs(environment);
    // This copy is the base that toIni writes over, which is how unknown keys and comments survive
    // a save.
    prefs.m_document = ini;
    prefs.readFrom(ini);
    prefs.readLists(ini);
    return prefs;
}

IniFile Preferences::toIni(const QString& versionText) const
{
    IniFile ini = m_document;
    // Older versions kept the PDF passwords here in clear text. They are
    // neither read nor kept: the next save removes them from the file.
    ini.eraseKey(u"PDF", u"OwnerPW");
    ini.eraseKey(u"PDF", u"UserPW");
    // The version is written after writeTo, so the file always holds the running program's text.
    writeTo(ini);
    ini.writeString(settingDef(SettingKey::InfoVersion).section, settingDef(SettingKey::InfoVersion).name, versionText);
    writeLists(ini);
    return ini;
}

Status Preferences::save(const QString& path, const QString& versionText) const
{
    return toIni(versionText).save(path);
}

void Preferences::readLists(const IniFile& ini)
{
    const SettingsEnvironment& env = environment();

    QStringList recent;
    const int recentCount = readCount(ini, kDbNames, kNumberOf);
    // Recent names are always read from Name1, unlike the lists that go through firstNumber.
    for (int n = 1; n <= recentCount; ++n)
        recent.append(ini.readString(kDbNames, numbered(u"Name", n)).trimmed());
    m_recent.setFolders(recent);

    m_buttons.reset();
    // A missing or negative Qty leaves m_buttons empty, which means the designed layout. Qty 0
    // gives an empty list, which hides every button.
    if (ini.readInteger(kButtons, u"Qty", -1) >= 0) {
        QList<ButtonPlacement> buttons;
        const int count = readCount(ini, kButtons, u"Qty");
        for (int n = 1; n <= count; ++n) {
            ButtonPlacement button;
            button.name = ini.readString(kButtons, numbered(u"BtnName", n)).trimmed();
            // Entries without a name are dropped, so the list can be shorter than Qty.
            if (button.name.isEmpty())
                continue;
            // A value that is not a whole number leaves the position unset, so the button keeps
            // its designed place.
            if (const std::optional<QString> left = ini.value(kButtons, numbered(u"BtnLeft", n)))
                button.left = IniFile::parseInteger(*left);
            if (const std::optional<QString> top = ini.value(kButtons, numbered(u"BtnTop", n)))
                button.top = IniFile::parseInteger(*top);
            // Only a present key sets visibility; "Y" shows the button and any other text hides
            // it.
            if (ini.hasKey(kButtons, numbered(u"BtnVis", n)))
                button.visible = ini.readBool(kButtons, numbered(u"BtnVis", n), true);
            buttons.append(button);
        }
        m_buttons = buttons;
    }

    // A pick list entry without a stamp is dated now.
    const double now = settingsDateTime(env.now);
    for (int i = 0; i < kPickListCount; ++i) {
        // Field numbers run from 300 to 303, which gives keys such as "Field300-NumberOf",
        // "Field300-1" and "Stamp300-1".
        const QString field = QString::number(kFirstPickListField + i);
        const QString textKey = QStringLiteral("Field") + field + u'-';
        const QString stampKey = QStringLiteral("Stamp") + field + u'-';
        QList<PickListEntry> entries;
        const int count = readCount(ini, kPickLists, QString(textKey + kNumberOf.toString()));
        const int first = firstNumber(ini, kPickLists, numbered(textKey, 0));
        // Numbers without a text key are gaps and are skipped. They still use up the count, so
        // entries past the count are not read.
        for (int m = first; m < first + count; ++m) {
            if (!ini.hasKey(kPickLists, numbered(textKey, m)))
                continue;
            // Read through the same rule as new entries: no duplicates, at most 20.
            AddToPickList(entries, ini.readString(kPickLists, numbered(textKey, m)),
                          ini.readFloat(kPickLists, numbered(stampKey, m), now), now);
        }
        m_pickLists[static_cast<std::size_t>(i)] = entries;
    }

    m_queries.clear();
    const int queryCount = readCount(ini, kSql, kNumberOf);
    for (int n = 1; n <= queryCount; ++n) {
        const QString prefix = numbered(u"Q", n);
        StoredQuery query;
        // Each query has its own line count, "QLines2", and lines "Q2L1", "Q2L2", ..., or "Q2L0"
        // upwards when that key exists.
        const int lineCount = readCount(ini, kSql, numbered(u"QLines", n));
        const int first = firstNumber(ini, kSql, prefix + QStringLiteral("L0"));
        for (int m = first; m < first + lineCount; ++m)
            query.lines.append(ini.readString(kSql, prefix + u'L' + QString::number(m)));
        query.description = ini.readString(kSql, prefix + QStringLiteral("Desc"));
        m_queries.append(query);
    }

    m_gedcomNoteLines = readLines(ini, kGedcom, u"NoteLines");
    m_gedcomAddressLines = readLines(ini, kGedcom, u"AddrLines");
    m_webNoteLines = readLines(ini, kWeb, u"NoteLines");

    for (int i = 0; i < kCustomColourCount; ++i)
        m_customColours[static_cast<std::size_t>(i)] = ini.readString(kCustColours, customColourKey(i)).trimmed();

    m_reportControls.clear();
    // Every key of the Reports section that is not a fixed setting is taken as a report control,
    // in file order.
    for (const QString& key : ini.keys(kReports)) {
        if (!isFixedKey(kReports, key))
            m_reportControls.append({key, ini.readString(kReports, key)});
    }

    m_columnWidths.clear();
    for (const QString& key : ini.keys(kSelection)) {
        // Only all-digit keys with a whole-number value count: "3=120" gives column 3 a width of
        // 120.
        if (!allDigits(key))
            continue;
        if (const std::optional<int> width = IniFile::parseInteger(ini.readString(kSelection, key)))
            m_columnWidths.insert(key.toInt(), *width);
    }
}

void Preferences::writeLists(IniFile& ini) const
{
    ListWriter recent(ini, kDbNames, {u"Name#"});
    const QStringList& folders = m_recent.folders();
    recent.integer(kNumberOf.toString(), static_cast<int>(folders.size()));
    for (int n = 1; n <= folders.size(); ++n)
        recent.string(numbered(u"Name", n), folders.at(n - 1));
    recent.finish();

    ListWriter buttons(ini, kButtons, {u"BtnName#", u"BtnLeft#", u"BtnTop#", u"BtnVis#"});
    // With no placements, Qty is written as -1 and no Btn keys are written, so finish erases every
    // old one. readLists reads this back as the designed layout.
    buttons.integer(QStringLiteral("Qty"), m_buttons ? static_cast<int>(m_buttons->size()) : -1);
    for (int n = 1; m_buttons && n <= m_buttons->size(); ++n) {
        const ButtonPlacement& button = m_buttons->at(n - 1);
        buttons.string(numbered(u"BtnName", n), button.name);
        // Unset parts are not written, so finish also removes a stale BtnLeft, BtnTop or BtnVis of
        // that number.
        if (button.left)
            buttons.integer(numbered(u"BtnLeft", n), *button.left);
        if (button.top)
            buttons.integer(numbered(u"BtnTop", n), *button.top);
        if (button.visible)
            buttons.flag(numbered(u"BtnVis", n), *button.visible);
    }
    buttons.finish();

    // "Field300-NumberOf" matches neither pattern, since '#' cannot take "NumberOf", and it is
    // written in each pass anyway.
    ListWriter picks(ini, kPickLists, {u"Field#-#", u"Stamp#-#"});
    for (int i = 0; i < kPickListCount; ++i) {
        const QString field = QString::number(kFirstPickListField + i);
        const QString textKey = QStringLiteral("Field") + field + u'-';
        const QString stampKey = QStringLiteral("Stamp") + field + u'-';
        const QList<PickListEntry>& entries = m_pickLists[static_cast<std::size_t>(i)];
        picks.integer(textKey + kNumberOf.toString(), static_cast<int>(entries.size()));
        for (int m = 1; m <= entries.size(); ++m) {
            picks.string(numbered(textKey, m), entries.at(m - 1).text);
            // The stamp uses the environment's decimal separator. readFloat accepts either
            // separator when the file is read back.
            picks.number(numbered(stampKey, m), entries.at(m - 1).lastUsed, environment().decimalSeparator);
        }
    }
    picks.finish();

    // "Q#L#" cannot match "QLines3", because '#' needs a digit where the 'L' of "Lines" stands, so
    // a query's count key and its lines stay apart.
    ListWriter queries(ini, kSql, {u"QLines#", u"Q#L#", u"Q#Desc"});
    queries.integer(kNumberOf.toString(), static_cast<int>(m_queries.size()));
    for (int n = 1; n <= m_queries.size(); ++n) {
        const StoredQuery& query = m_queries.at(n - 1);
        const QString prefix = numbered(u"Q", n);
        queries.integer(numbered(u"QLines", n), static_cast<int>(query.lines.size()));
        for (int m = 1; m <= query.lines.size(); ++m)
            queries.string(prefix + u'L' + QString::number(m), query.lines.at(m - 1));
        queries.string(prefix + QStringLiteral("Desc"), query.description);
    }
    queries.finish();

    ListWriter submitter(ini, kGedcom, {u"NoteLines#", u"AddrLines#"});
    writeLines(submitter, u"NoteLines", m_gedcomNoteLines);
    writeLines(submitter, u"AddrLines", m_gedcomAddressLines);
    submitter.finish();

    ListWriter webNotes(ini, kWeb, {u"NoteLines#"});
    writeLines(webNotes, u"NoteLines", m_webNoteLines);
    webNotes.finish();

    // Custom colours are a fixed set of 16 keys, so an empty entry erases its key instead of going
    // through a ListWriter.
    for (int i = 0; i < kCustomColourCount; ++i) {
        const QString& colour = m_customColours[static_cast<std::size_t>(i)];
        if (colour.isEmpty())
            ini.eraseKey(kCustColours, customColourKey(i));
        else
            ini.writeString(kCustColours, customColourKey(i), colour);
    }

    for (const auto& [name, text] : m_reportControls)
        ini.writeString(kReports, name, text);

    // The pattern "#" matches every all-digit key, so a column removed from the map loses its
    // width in the file.
    ListWriter columns(ini, kSelection, {u"#"});
    for (auto it = m_columnWidths.cbegin(); it != m_columnWidths.cend(); ++it)
        columns.integer(QString::number(it.key()), it.value());
    columns.finish();
}

ButtonBarDock Preferences::buttonBarDock() const
{
    // Anything not recognised, an empty value included, docks the bar at the top.
    const QString position = text(SettingKey::ButtonBarPosition).trimmed();
    if (position.compare(u"bottom", Qt::CaseInsensitive) == 0)
        return ButtonBarDock::Bottom;
    if (position.compare(u"left", Qt::CaseInsensitive) == 0)
        return ButtonBarDock::Left;
    if (position.compare(u"right", Qt::CaseInsensitive) == 0)
        return ButtonBarDock::Right;
    return ButtonBarDock::Top;
}

void Preferences::setButtonBarDock(ButtonBarDock dock)
{
    // Indexed by the enum's order (Top, Bottom, Left, Right), which must match this array.
    static constexpr std::array<QStringView, 4> kNames{u"top", u"bottom", u"left", u"right"};
    setText(SettingKey::ButtonBarPosition, kNames[static_cast<std::size_t>(dock)].toString());
}

const QList<PickListEntry>& Preferences::pickList(int field) const
{
    Q_ASSERT(field >= kFirstPickListField && field < kFirstPickListField + kPickListCount);
    // Fields 300 to 303 map to indexes 0 to 3.
    return m_pickLists[static_cast<std::size_t>(field - kFirstPickListField)];
}

void Preferences::setPickList(int field, QList<PickListEntry> entries)
{
    Q_ASSERT(field >= kFirstPickListField && field < kFirstPickListField + kPickListCount);
    m_pickLists[static_cast<std::size_t>(field - kFirstPickListField)] = std::move(entries);
}

QString Preferences::customColourText(Rgb colour)
{
    // Packs blue, green and red: r=0x12, g=0x34, b=0x56 gives 0x563412, written as "563412",
    // zero-padded to six upper-case digits.
    const uint value = uint(colour.b) << 16 | uint(colour.g) << 8 | colour.r;
    return QStringLiteral("%1").arg(value, 6, 16, QChar(u'0')).toUpper();
}

std::optional<Rgb> Preferences::parseCustomColour(QStringView text)
{
    text = text.trimmed();
    bool ok = false;
    // Reverses customColourText: "563412" gives r=0x12, g=0x34, b=0x56. Empty text, text that is
    // not hexadecimal and values above 0xFFFFFF give no colour.
    const uint value = text.toUInt(&ok, 16);
    if (text.isEmpty() || !ok || value > 0xFFFFFF)
        return std::nullopt;
    return Rgb{quint8(value & 0xFF), quint8(value >> 8 & 0xFF), quint8(value >> 16 & 0xFF)};
}

std::array<QString, Preferences::kCustomColourCount> Preferences::offeredCustomColours() const
{
    const bool anySaved = std::any_of(m_customColours.cbegin(), m_customColours.cend(),
                                      [](const QString& colour) { return !colour.isEmpty(); });
    // Saved colours always win. Only with none saved and a pastel screen are the program's current
    // colours offered.
    if (anySaved || !environment().pastelScreen())
        return m_customColours;
    std::array<QString, kCustomColourCount> offered;
    std::size_t at = 0;
    // Fills slots in the order of the colour-type settings definitions. Slots beyond those
    // settings, up to 16, stay empty.
    for (const SettingDef& def : settingDefs(SettingsFile::Program)) {
        if (def.type == SettingType::Colour && at < offered.size())
            offered[at++] = customColourText(colour(def.key));
    }
    return offered;
}

std::optional<QString> Preferences::reportControl(QStringView name) const
{
    for (const auto& [control, text] : m_reportControls) {
        if (control.compare(name, Qt::CaseInsensitive) == 0)
            return text;
    }
    return std::nullopt;
}

bool Preferences::reportControlFlag(QStringView name, bool designed) const
{
    const std::optional<QString> text = reportControl(name);
    // Only the exact text "Y" counts as checked. A missing control gives the designed state.
    return text ? *text == u"Y" : designed;
}

void Preferences::setReportControl(const QString& name, const QString& text)
{
    // The window's fixed keys have typed accessors of their own.
    Q_ASSERT(!isFixedKey(kReports, name));
    // When Q_ASSERT is compiled out, empty names and fixed keys are still ignored here.
    if (name.isEmpty() || isFixedKey(kReports, name))
        return;
    for (auto& [control, value] : m_reportControls) {
        // A match in any case replaces the text and keeps the name's first spelling.
        if (control.compare(name, Qt::CaseInsensitive) == 0) {
            value = text;
            return;
        }
    }
    m_reportControls.append({name, text});
}

void Preferences::setReportControlFlag(const QString& name, bool checked)
{
    setReportControl(name, checked ? QStringLiteral("Y") : QStringLiteral("N"));
}

// ---- helpers

QRect keptOnWorkArea(const QRect& window, const QRect& workArea)
{
    QRect rect = window;
    // Right and bottom are moved first and left and top last, so an oversized window ends up flush
    // with the top-left corner. Example: width 1000 on a work area from 0 to 799 moves to left
    // -200, then back to left 0.
    if (rect.right() > workArea.right())
        rect.moveRight(workArea.right());
    if (rect.bottom() > workArea.bottom())
        rect.moveBottom(workArea.bottom());
    if (rect.left() < workArea.left())
        rect.moveLeft(workArea.left());
    if (rect.top() < workArea.top())
        rect.moveTop(workArea.top());
    return rect;
}

double settingsDateTime(const QDateTime& moment)
{
    // An invalid moment gives 0, the epoch itself.
    if (!moment.isValid())
        return 0;
    static const QDate kEpoch(1899, 12, 30);
    // Whole days plus the elapsed fraction of the day: 31 December 1899 at noon gives 1 + 0.5 =
    // 1.5.
    return double(kEpoch.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace tw
