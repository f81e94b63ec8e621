/*
 * Holds the values of one settings file's fixed keys in a vector of variants, one slot per entry
 * of that file in the key table, and starts each slot at a default built from the table and the
 * machine environment. A key's slot is the key's distance from the file's first key, so each
 * file's keys must be contiguous in the enum and in table order. Every value that enters, whether
 * through a typed setter or through readFrom, passes normalised, which swaps bad integers and
 * characters for the default. readFrom, writeTo and resetToDefaults walk settingDefs in the same
 * order that the constructor used to fill the vector.
 */
#include "settings/SettingStore.h"

#include "settings/DatabaseSettings.h"

namespace tw {

namespace {

// Only the navigator's position, the paper keys and table integers come from here. The navigator's
// far corner sits at the work area's bottom right: a work area of 0,0,1024,768 and a size of
// 220x180 give left 804 and top 588. Any other key parses its table fallback, and one that does
// not parse gives 0.
int machineInteger(const SettingDef& def, const SettingsEnvironment& env)
{
    const QRect& area = env.workArea;
    switch (def.machine) {
    case MachineDefault::NavigatorLeft:
        return area.x() + area.width() - env.navigatorSize.width();
    case MachineDefault::NavigatorTop:
        return area.y() + area.height() - env.navigatorSize.height();
    case MachineDefault::PaperSize:
        return env.paperSize;
    case MachineDefault::PaperWidth:
        return env.paperWidth;
    case MachineDefault::PaperLength:
        return env.paperLength;
    default:
        return IniFile::parseInteger(def.fallback).value_or(0);
    }
}

// Table colours are expected to parse. A debug build asserts, and a release build yields a
// default-constructed Rgb.
Rgb tableColour(QStringView text)
{
    const std::optional<Rgb> colour = IniFile::parseColour(text);
    Q_ASSERT(colour);
    return colour.value_or(Rgb{});
}

// "Name|Size|Style|r,g,b"
FontSpec tableFont(const SettingDef& def, const SettingsEnvironment& env)
{
    // A size field that does not parse as an integer gives 8. The style is parsed straight into
    // the FontSpec.
    const QList<QStringView> parts = def.fallback.split(u'|');
    Q_ASSERT(parts.size() == 4);
    FontSpec font;
    font.name = parts.value(0).toString();
    font.size = IniFile::parseInteger(parts.value(1)).value_or(8);
    IniFile::parseFontStyle(parts.value(2), font);
    font.colour = tableColour(parts.value(3));
    // The table colour is parsed first in every case, and the machine's text colour then replaces
    // it for the two machine-coloured fonts.
    if (def.machine == MachineDefault::WindowTextColour)
        font.colour = env.windowText;
    else if (def.machine == MachineDefault::GreyTextColour)
        font.colour = env.greyText;
    return font;
}

// Builds the default again on each call, and nothing is cached. The variant alternative always
// matches def.type, and the typed getters rely on that through std::get. A Bool default is true
// only for exactly "Y". A Char key shares the QString alternative with String.
SettingValue defaultOf(const SettingDef& def, const SettingsEnvironment& env)
{
    switch (def.type) {
    case SettingType::Bool:
        return def.fallback == u"Y";
    case SettingType::Integer:
        return machineInteger(def, env);
    case SettingType::Float:
        return def.fallback.toDouble();
    case SettingType::String:
    case SettingType::Char:
        if (def.machine == MachineDefault::DocumentsFolder)
            return env.documentsFolder;
        return def.fallback.toString();
    case SettingType::Colour:
        // On an 8-bit screen a pastel key takes its basic colour, or the system's button face when
        // the table gives no basic colour.
        if (def.machine == MachineDefault::PastelOrBasic && !env.pastelScreen())
            return def.basic.isEmpty() ? env.buttonFace : tableColour(def.basic);
        return tableColour(def.fallback);
    case SettingType::Font:
        return tableFont(def, env);
    }
    Q_UNREACHABLE();
}

// Out-of-range indexes and over-long separators fall back to the default,
// whether they come from a file or from a caller.
SettingValue normalised(const SettingDef& def, SettingValue value, const SettingValue& fallback)
{
    // Only integer keys with maximum >= minimum are limited, and the table's default pair 0/-1
    // means no limit. With limits 1..100, a value of 0 or 101 becomes the default.
    if (def.type == SettingType::Integer && def.maximum >= def.minimum) {
        const int number = std::get<int>(value);
        if (number < def.minimum || number > def.maximum)
            return fallback;
    }
    // A Char key must hold exactly one UTF-16 unit, so an empty or two-character string becomes
    // the default.
    if (def.type == SettingType::Char && std::get<QString>(value).size() != 1)
        return fallback;
    // The pictures folder is replaced by whatever DatabaseSettings::acceptedPicturesFolder makes
    // of it, after the generic checks.
    if (def.key == SettingKey::PicturesFolder)
        return DatabaseSettings::acceptedPicturesFolder(std::get<QString>(value));
    return value;
}

// The default goes into IniFile's typed reader, which returns it when the entry cannot be used.
// The fallback's alternative must match def.type, or std::get throws. A font is read as a whole
// section, so no name is passed.
SettingValue readValue(const IniFile& ini, const SettingDef& def, const SettingValue& fallback)
{
    switch (def.type) {
    case SettingType::Bool:
        return ini.readBool(def.section, def.name, std::get<bool>(fallback));
    case SettingType::Integer:
        return ini.readInteger(def.section, def.name, std::get<int>(fallback));
    case SettingType::Float:
        return ini.readFloat(def.section, def.name, std::get<double>(fallback));
    case SettingType::String:
    case SettingType::Char:
        return ini.readString(def.section, def.name, std::get<QString>(fallback));
    case SettingType::Colour:
        return ini.readColour(def.section, def.name, std::get<Rgb>(fallback));
    case SettingType::Font:
        return ini.readFont(def.section, std::get<FontSpec>(fallback));
    }
    Q_UNREACHABLE();
}

// Writes the store's value in the file's own format, one IniFile writer per type, the reverse of
// readValue.
void writeValue(IniFile& ini, const SettingDef& def, const SettingValue& value, QChar decimalSeparator)
{
    switch (def.type) {
    case SettingType::Bool:
        ini.writeBool(def.section, def.name, std::get<bool>(value));
        return;
    case SettingType::Integer:
        ini.writeInteger(def.section, def.name, std::get<int>(value));
        return;
    // The decimal separator comes from the environment, not from the file.
    case SettingType::Float:
        // Margins in inches are shown with two decimals: keep what was shown.
        ini.writeFloat(def.section, def.name, std::get<double>(value), decimalSeparator, 2);
        return;
    case SettingType::String:
    case SettingType::Char:
        ini.writeString(def.section, def.name, std::get<QString>(value));
        return;
    case SettingType::Colour:
        ini.writeColour(def.section, def.name, std::get<Rgb>(value));
        return;
    case SettingType::Font:
        ini.writeFont(def.section, std::get<FontSpec>(value));
        return;
    }
}

}  // namespace

// m_firstKey is the key of the file's first table entry. An empty table leaves it at 0 with an
// empty vector.
SettingStore::SettingStore(SettingsFile file, const SettingsEnvironment& environment)
    : m_file(file)
    , m_environment(environment)
{
    const std::span<const SettingDef> defs = settingDefs(file);
    m_firstKey = defs.empty() ? 0 : static_cast<int>(defs.front().key);
    m_values.reserve(defs.size());
    for (const SettingDef& def : defs)
        m_values.push_back(defaultOf(def, m_environment));
}

// The index is the key minus m_firstKey: in the Window file WindowMaximized comes first, so
// WindowHeight is slot 4. The file and type checks run only in debug builds. A Char key is
// accepted where a String key is asked for, so text() serves both.
std::size_t SettingStore::slot(SettingKey key, SettingType type) const
{
    const SettingDef& def = settingDef(key);
    Q_ASSERT(def.file == m_file);
    Q_ASSERT(def.type == type || (type == SettingType::String && def.type == SettingType::Char));
    Q_UNUSED(def);
    Q_UNUSED(type);
    return static_cast<std::size_t>(static_cast<int>(key) - m_firstKey);
}

// A setter value goes through the same normalisation as a read value, against this store's
// default. An out-of-range integer is therefore stored as the default, not refused.
void SettingStore::set(SettingKey key, SettingType type, SettingValue value)
{
    const std::size_t at = slot(key, type);
    m_values[at] = normalised(settingDef(key), std::move(value), defaultValue(key));
}

bool SettingStore::flag(SettingKey key) const
{
    return std::get<bool>(m_values[slot(key, SettingType::Bool)]);
}
void SettingStore::setFlag(SettingKey key, bool value)
{
    set(key, SettingType::Bool, value);
}

int SettingStore::integer(SettingKey key) const
{
    return std::get<int>(m_values[slot(key, SettingType::Integer)]);
}
void SettingStore::setInteger(SettingKey key, int value)
{
    set(key, SettingType::Integer, value);
}

double SettingStore::number(SettingKey key) const
{
    return std::get<double>(m_values[slot(key, SettingType::Float)]);
}
void SettingStore::setNumber(SettingKey key, double value)
{
    set(key, SettingType::Float, value);
}

QString SettingStore::text(SettingKey key) const
{
    return std::get<QString>(m_values[slot(key, SettingType::String)]);
}
void SettingStore::setText(SettingKey key, const QString& value)
{
    set(key, SettingType::String, value);
}

Rgb SettingStore::colour(SettingKey key) const
{
    return std::get<Rgb>(m_values[slot(key, SettingType::Colour)]);
}
void SettingStore::setColour(SettingKey key, Rgb value)
{
    set(key, SettingType::Colour, value);
}

FontSpec SettingStore::font(SettingKey key) const
{
    return std::get<FontSpec>(m_values[slot(key, SettingType::Font)]);
}
void SettingStore::setFont(SettingKey key, const FontSpec& value)
{
    set(key, SettingType::Font, value);
}

// Looks the type up from the table, so it accepts any key of this file whatever its type.
// prefsChanges compares stores through it.
const SettingValue& SettingStore::value(SettingKey key) const
{
    return m_values[slot(key, settingDef(key).type)];
}

// Recomputed from the stored environment on each call.
SettingValue SettingStore::defaultValue(SettingKey key) const
{
    return defaultOf(settingDef(key), m_environment);
}

// Overwrites each slot in table order, the same order the constructor used.
void SettingStore::resetToDefaults()
{
    std::size_t at = 0;
    for (const SettingDef& def : settingDefs(m_file))
        m_values[at++] = defaultOf(def, m_environment);
}

// Each key takes the file's value, or the default when the file has none, and is then normalised
// against that same default. Entries in the ini that are not in the table are not read.
void SettingStore::readFrom(const IniFile& ini)
{
    std::size_t at = 0;
    for (const SettingDef& def : settingDefs(m_file)) {
        const SettingValue fallback = defaultOf(def, m_environment);
        m_values[at++] = normalised(def, readValue(ini, def, fallback), fallback);
    }
}

// Writes every key, including those still at their default. The loop touches no other entry of the
// ini.
void SettingStore::writeTo(IniFile& ini) const
{
    std::size_t at = 0;
    for (const SettingDef& def : settingDefs(m_file))
        writeValue(ini, def, m_values[at++], m_environment.decimalSeparator);
}

}  // namespace tw
