/*
 * Keeps the main window's placement as a settings store together with a copy of the IniFile it was
 * read from. toIni writes the keys over that copy, so other entries of the file go back out on
 * save. load fails only when IniFile::load fails; otherwise missing keys take their defaults.
 */
#include "settings/WindowPlacement.h"

namespace tw {

WindowPlacement::WindowPlacement(const SettingsEnvironment& environment)
    : SettingStore(SettingsFile::Window, environment)
{}

Result<WindowPlacement> WindowPlacement::load(const QString& path, const SettingsEnvironment& environment)
{
    Result<IniFile> ini = IniFile::load(path);
    if (!ini)
        return ini.error();
    return fromIni(*ini, environment);
}

WindowPlacement WindowPlacement::fromIni(const IniFile& ini, const SettingsEnvironment& environment)
{
    WindowPlacement placement(environment);
    // The document is kept before the keys are read, so toIni starts from the file as loaded.
    placement.m_document = ini;
    placement.readFrom(ini);
    return placement;
}

IniFile WindowPlacement::toIni() const
{
    IniFile ini = m_document;
    writeTo(ini);
    return ini;
}

Status WindowPlacement::save(const QString& path) const
{
    return toIni().save(path);
}

QRect WindowPlacement::normalGeometry() const
{
    return QRect(integer(SettingKey::WindowLeft), integer(SettingKey::WindowTop), integer(SettingKey::WindowWidth),
                 integer(SettingKey::WindowHeight));
}

void WindowPlacement::setNormalGeometry(const QRect& rect)
{
    setInteger(SettingKey::WindowLeft, rect.x());
    setInteger(SettingKey::WindowTop, rect.y());
    setInteger(SettingKey::WindowWidth, rect.width());
    setInteger(SettingKey::WindowHeight, rect.height());
}

QRect WindowPlacement::normalGeometryOn(const QRect& desktop) const
{
    QRect rect = normalGeometry();
    // Edges as Windows counts them: right = left + width.
    const int desktopRight = desktop.x() + desktop.width();
    const int desktopBottom = desktop.y() + desktop.height();
    // A window is moved to the desktop's left edge when its right edge is less than 10 pixels
    // inside the left side, or its left edge is within 10 pixels of the right side. On a desktop
    // from 0 to 1024, left -300 with width 250 gives a right edge of -50, which is below 10, so
    // left becomes 0.
    if (rect.x() + rect.width() < desktop.x() + 10 || rect.x() > desktopRight - 10)
        rect.moveLeft(desktop.x());
    // Vertically only the top edge is checked, so a title bar stays reachable.
    if (rect.y() < desktop.y() + 10 || rect.y() > desktopBottom - 10)
        rect.moveTop(desktop.y());
    return rect;
}

}  // namespace tw
