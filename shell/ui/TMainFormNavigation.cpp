// The main window's share of the Tree Area Control and the family summary:
// the View command that shows the Control (and the button that follows
// it), the Control's place in the settings, and the summary a right-click
// on a family rectangle opens.

#include "core/DateConfigSettings.h"
#include "core/UserPrompts.h"
#include "records/ui/DataForms.h"
#include "shell/ui/TMainForm.h"
#include "tree/NavigatorRules.h"
#include "tree/ui/TFamSummary.h"
#include "tree/ui/TNavControl.h"
#include "utilities/ui/TAgeCalcForm.h"
#include "widgets/ui/SettingsLook.h"

#include <QAction>
#include <QScreen>

namespace tw {

namespace {

FamSummaryLook famSummaryLook(const Preferences& prefs)
{
    FamSummaryLook look;
    const FontSpec font = prefs.font(SettingKey::FontFamSummary);
    const FontSpec grey = prefs.font(SettingKey::FontFamSummaryGrey);
    look.font = toQFont(font);
    look.fontColour = toQColor(font.colour);
    look.greyFont = toQFont(grey);
    look.greyColour = toQColor(grey.colour);
    look.background = toQColor(prefs.colour(SettingKey::ColourFamSummary));
    return look;
}

}  // namespace

void TMainForm::createNavigation()
{
    m_navControl = new TNavControl(m_treeArea, this);
    m_navControlAction = findChild<QAction*>(QStringLiteral("TreeAreaControlAction"));
    Q_ASSERT(m_navControlAction);
    m_navControlAction->setCheckable(true);
    m_navControlAction->setEnabled(true);
    connect(m_navControlAction, &QAction::triggered, this, &TMainForm::toggleNavControl);
    // Closing the window by its close box takes the menu's check (and the
    // button) with it.
    connect(m_navControl, &TNavControl::closed, this, [this] {
        if (m_navControlAction->isChecked())
            toggleNavControl(false);
    });

    FamSummaryHost host;
    host.database = [this] {
        return m_session ? m_session->database() : nullptr;
    };
    host.phrases = [this] {
        return m_regional.phrases();
    };
    host.dates = [this] {
        return dateConfigFrom(m_regional);
    };
    host.showError = [this](const QString& message) {
        m_prompts->tell(message, MessageKind::Error);
    };
    host.openPerson = [this](qint64 code) {
        if (m_dataForms)
            m_dataForms->openPerson(code);
    };
    host.openFamily = [this](qint64 code) {
        if (m_dataForms)
            m_dataForms->openFamily(code);
    };
    host.ageCalcVisible = [this] {
        return m_ageCalc && m_ageCalc->isVisible();
    };
    host.ageCalcClickEvent = [this] {
        return m_ageCalc && m_ageCalc->clickEventDown();
    };
    host.ageCalcTake = [this](const QString& text) {
        if (m_ageCalc)
            m_ageCalc->TakeClickedValue(text);
    };
    m_famSummary = new TFamSummary(std::move(host), this);
    connect(m_treeArea, &TTreeArea::familySummaryRequested, this, &TMainForm::showFamilySummary);
}

void TMainForm::toggleNavControl(bool checked)
{
    m_navControlAction->setChecked(checked);
    updateNavControlShown();
}

void TMainForm::updateNavControlShown()
{
    if (!m_navControl)
        return;
    // The Control lives with the chart: hidden with it, back with it.
    m_navControlAction->setEnabled(treeShown());
    const bool shown = m_initialised && treeShown() && m_navControlAction->isChecked();
    if (shown && !m_navControl->isVisible()) {
        m_navControl->show();
        m_navControl->raise();
    } else if (!shown) {
        m_navControl->hide();
    }
}

void TMainForm::readNavigatorSettings()
{
    // Kept on the work area of the monitor the main window is on.
    const QRect workArea = screen() ? screen()->availableGeometry() : m_environment.workArea;
    const QPoint stored(m_preferences.integer(SettingKey::NavLeft), m_preferences.integer(SettingKey::NavTop));
    m_navControl->move(navigatorKeptOnWorkArea(stored, m_navControl->frameGeometry().size(), workArea));
    m_navControlAction->setChecked(m_preferences.flag(SettingKey::ShowNavigator));
    updateNavControlShown();
}

void TMainForm::writeNavigatorSettings()
{
    m_preferences.setInteger(SettingKey::NavLeft, m_navControl->x());
    m_preferences.setInteger(SettingKey::NavTop, m_navControl->y());
    m_preferences.setFlag(SettingKey::ShowNavigator, m_navControlAction->isChecked());
}

void TMainForm::showFamilySummary(qint32 family, const QPoint& at)
{
    // The fonts and colour as the preferences have them now.
    m_famSummary->setLook(famSummaryLook(m_preferences));
    m_famSummary->showFor(family, at);
}

}  // namespace tw
