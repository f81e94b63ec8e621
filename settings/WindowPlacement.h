#pragma once

#include "settings/IniFile.h"
#include "settings/SettingStore.h"

#include <QRect>

namespace tw {

// The main window's placement ("FNPre.ini", section "Window").
class WindowPlacement : public SettingStore {
public:
    explicit WindowPlacement(const SettingsEnvironment& environment = {});

    // A missing or empty file gives the designed placement, maximised.
    static Result<WindowPlacement> load(const QString& path, const SettingsEnvironment& environment = {});
    static WindowPlacement fromIni(const IniFile& ini, const SettingsEnvironment& environment = {});
    IniFile toIni() const;
    Status save(const QString& path) const;

    bool maximized() const { return flag(SettingKey::WindowMaximized); }
    void setMaximized(bool maximized) { setFlag(SettingKey::WindowMaximized, maximized); }
    // The normal (not maximised) rectangle as stored.
    QRect normalGeometry() const;
    void setNormalGeometry(const QRect& rect);
    // The normal rectangle with a left or top edge that is off the desktop
    // (or within 10 pixels of its far side) moved to the desktop's edge.
    QRect normalGeometryOn(const QRect& desktop) const;

private:
    IniFile m_document;
};

}  // namespace tw
