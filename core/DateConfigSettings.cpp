/*
 * Moves date settings between RegionalSettings and DateConfig, and builds RecordRulesConfig from
 * preferences and regional settings together. Month, day and qualifier names live under
 * consecutive SettingKeys, reached by adding an index to the first key of each group.
 * dateConfigFrom takes the calendar switch only when acceptable passes and keeps the DateConfig
 * default otherwise, while storeDateConfig writes back every value it reads.
 */
#include "core/DateConfigSettings.h"

namespace tw {

namespace {

using K = SettingKey;

SettingKey offset(SettingKey first, int i)
{
    // Relies on each group's keys being consecutive in SettingKey; offset(K::Month1, 2) is the
    // third month's key.
    return SettingKey(int(first) + i);
}

bool acceptable(const CalendarSwitch& c)
{
    // The last Julian day must come before the first Gregorian day, at most 20 days apart, and
    // both must be valid day numbers; a gap of 11 days passes, one of 25 does not.
    return c.lastJulian < c.firstGregorian && c.firstGregorian - c.lastJulian <= 20 &&
           c.lastJulian >= firstValidDayNumber() && c.firstGregorian <= lastValidDayNumber();
}

}  // namespace

DateConfig dateConfigFrom(const RegionalSettings& regional)
{
    DateConfig config;
    // Only the first character of each separator setting is used.
    config.input = {regional.integer(K::InputFormat), regional.text(K::InputSeparator).at(0),
                    regional.flag(K::InputZeros)};
    config.output = {regional.integer(K::OutputFormat), regional.text(K::OutputSeparator).at(0),
                     regional.flag(K::OutputZeros)};
    for (int i = 0; i < 12; ++i)
        config.rules.names.months[size_t(i)] = regional.text(offset(K::Month1, i));
    for (int i = 0; i < 7; ++i)
        config.rules.names.days[size_t(i)] = regional.text(offset(K::Day1, i));
    for (int i = 0; i < 4; ++i)
        config.rules.names.qualifiers[size_t(i)] = regional.text(offset(K::Qualifier0, i));
    const CalendarSwitch calendar{regional.integer(K::FirstGregorianDay), regional.integer(K::LastJulianDay)};
    if (acceptable(calendar))
        config.rules.calendar = calendar;
    return config;
}

void storeDateConfig(RegionalSettings& regional, const DateConfig& config)
{
    regional.setInteger(K::InputFormat, config.input.format);
    regional.setText(K::InputSeparator, QString(config.input.separator));
    regional.setFlag(K::InputZeros, config.input.leadingZeros);
    regional.setInteger(K::OutputFormat, config.output.format);
    regional.setText(K::OutputSeparator, QString(config.output.separator));
    regional.setFlag(K::OutputZeros, config.output.leadingZeros);
    for (int i = 0; i < 12; ++i)
        regional.setText(offset(K::Month1, i), config.rules.names.months[size_t(i)]);
    for (int i = 0; i < 7; ++i)
        regional.setText(offset(K::Day1, i), config.rules.names.days[size_t(i)]);
    for (int i = 0; i < 4; ++i)
        regional.setText(offset(K::Qualifier0, i), config.rules.names.qualifiers[size_t(i)]);
    regional.setInteger(K::FirstGregorianDay, config.rules.calendar.firstGregorian);
    regional.setInteger(K::LastJulianDay, config.rules.calendar.lastJulian);
}

RecordRulesConfig recordRulesConfig(const Preferences& preferences, const RegionalSettings& regional)
{
    RecordRulesConfig config;
    config.datesInPersonDescription = preferences.flag(K::PersonDateDesc);
    config.datesInFamilyDescription = preferences.flag(K::FamilyDateDesc);
    config.birthDatesInFamilyDescription = preferences.flag(K::FamilyDateBirths);
    config.reuseCodes = preferences.flag(K::ReuseCodes);
    config.phrases = regional.phrases();
    // The date part comes from dateConfigFrom, so the same calendar check applies here.
    config.dates = dateConfigFrom(regional);
    return config;
}

}  // namespace tw
