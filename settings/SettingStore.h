#pragma once

#include "settings/IniFile.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsEnvironment.h"

#include <QString>

#include <variant>
#include <vector>

namespace tw {

using SettingValue = std::variant<bool, int, double, QString, Rgb, FontSpec>;

// The values of the fixed keys of one settings file, typed by the key table,
// with the file's defaults until something else is set or read. Setters
// apply the same rules as reading (ranges, one-character separators), so a
// value in the store is always one the program can use.
class SettingStore {
public:
    SettingsFile file() const { return m_file; }
    const SettingsEnvironment& environment() const { return m_environment; }

    bool flag(SettingKey key) const;
    void setFlag(SettingKey key, bool value);
    int integer(SettingKey key) const;
    void setInteger(SettingKey key, int value);
    double number(SettingKey key) const;
    void setNumber(SettingKey key, double value);
    // String and one-character keys.
    QString text(SettingKey key) const;
    void setText(SettingKey key, const QString& value);
    Rgb colour(SettingKey key) const;
    void setColour(SettingKey key, Rgb value);
    FontSpec font(SettingKey key) const;
    void setFont(SettingKey key, const FontSpec& value);

    const SettingValue& value(SettingKey key) const;
    SettingValue defaultValue(SettingKey key) const;
    void resetToDefaults();

protected:
    SettingStore(SettingsFile file, const SettingsEnvironment& environment);

    void readFrom(const IniFile& ini);
    void writeTo(IniFile& ini) const;

private:
    std::size_t slot(SettingKey key, SettingType type) const;
    void set(SettingKey key, SettingType type, SettingValue value);

    SettingsFile m_file;
    SettingsEnvironment m_environment;
    int m_firstKey = 0;
    std::vector<SettingValue> m_values;
};

}  // namespace tw
