/*
 * Gives the main form its tool windows: a modeless age calculator that is built once and then
 * shown or hidden through a checkable menu action, modal dialogs for date conversion, modified
 * records and death-flag updates, and the choice of a missing web alphabet. The tools reach the
 * form through callbacks that read the session's database and the regional date settings at each
 * call, so a database opened or settings changed later are seen. Help requests from the tools go
 * to openHelp. After an accepted death-flag update, the open data forms and a visible age
 * calculator are refreshed.
 */
#include "core/DateConfigSettings.h"
#include "records/ui/DataForms.h"
#include "records/ui/TRecordPickers.h"
#include "shell/ui/TMainForm.h"
#include "utilities/ui/TAgeCalcForm.h"
#include "utilities/ui/TAlphabetForm.h"
#include "utilities/ui/TJulGregForm.h"
#include "utilities/ui/TModsForm.h"
#include "utilities/ui/TUpdDeathForm.h"
#include "widgets/ui/TStatusForm.h"

#include <QAction>
#include <QDate>

namespace tw {

// Must run before toggleAgeCalculator, which uses m_ageCalc without a null check.
void TMainForm::createAgeCalculator()
{
    AgeCalcHost host;
    // Gives nullptr while no session is open, and the current session's database otherwise.
    host.database = [this] {
        return m_session ? m_session->database() : nullptr;
    };
    host.dates = [this] {
        return dateConfigFrom(m_regional);
    };
    host.prompts = m_prompts;
    // Without a database no picker is shown and no person is chosen; otherwise the modal picker's
    // own result is returned.
    host.choosePerson = [this]() -> std::optional<qint64> {
        db::Database* db = m_session ? m_session->database() : nullptr;
        if (!db)
            return std::nullopt;
        TPersonSelForm picker(*db, m_preferences, m_prompts, 0, m_ageCalc);
        return picker.choose();
    };
    host.help = [this](int topic) {
        openHelp(topic);
    };
    // Parented to the main form, so Qt deletes it with the form.
    m_ageCalc = new TAgeCalcForm(std::move(host), this);
    // Closing the window by its close box takes the menu's check with it.
    connect(m_ageCalc, &TAgeCalcForm::hidden, this, [this] {
        // The check stops re-entry: toggleAgeCalculator unchecks the action before hiding, so the
        // hidden signal it causes finds the action unchecked and does nothing.
        if (m_ageCalcAction->isChecked())
            toggleAgeCalculator(false);
    });
}

void TMainForm::toggleAgeCalculator(bool shown)
{
    // The action is set before the window is hidden, which keeps the hidden handler in
    // createAgeCalculator from calling back in.
    m_ageCalcAction->setChecked(shown);
    if (shown) {
        m_ageCalc->show();
        m_ageCalc->raise();
    } else {
        m_ageCalc->hide();
    }
    refreshWindowMenu();
}

void TMainForm::refreshAgeCalculator()
{
    // m_ageCalc is null until createAgeCalculator has run, and a hidden calculator is left as it
    // is.
    if (m_ageCalc && m_ageCalc->isVisible())
        m_ageCalc->RefreshAgeCalc();
}

void TMainForm::showDateConverter()
{
    // The lambda rereads the regional settings whenever the dialog asks, rather than fixing them
    // when the dialog is built.
    TJulGregForm form([this] { return dateConfigFrom(m_regional); }, m_prompts, this);
    connect(&form, &TJulGregForm::helpRequested, this, &TMainForm::openHelp);
    form.exec();
}

void TMainForm::showModifiedRecords()
{
    db::Database* db = m_session->database();
    if (!db)
        return;
    TModsForm form(*db, m_prompts, this);
    connect(&form, &TModsForm::helpRequested, this, &TMainForm::openHelp);
    form.exec();
}

void TMainForm::updateDeathFlags()
{
    db::Database* db = m_session->database();
    if (!db)
        return;
    TUpdDeathForm form(
        *db, m_preferences, m_prompts, m_statusForm,
        [this] { return TodayGenDate(QDate::currentDate(), dateConfigFrom(m_regional).rules).dayNumber; }, this);
    connect(&form, &TUpdDeathForm::helpRequested, this, &TMainForm::openHelp);
    // A cancelled dialog changes nothing shown, so nothing is refreshed.
    if (form.exec() != QDialog::Accepted)
        return;
    // The open windows show the flags as they now are.
    if (m_dataForms)
        m_dataForms->refreshAll();
    refreshAgeCalculator();
}

std::optional<QString> TMainForm::chooseAlphabet(AlphabetRequirement requirement, QWidget* owner)
{
    // A chooser stored in m_alphabetChooser takes the place of the standard alphabet dialog.
    return m_alphabetChooser ? m_alphabetChooser(requirement, owner)
                             : TAlphabetForm::ChooseAlphabet(requirement, owner);
}

void TMainForm::chooseMissingAlphabet()
{
    // Only regional settings without a web alphabet ask for one; a cancelled choice leaves them
    // without it.
    if (m_regional.hasWebAlphabet())
        return;
    // Kept with the regional file when the program ends.
    if (const std::optional<QString> letters = chooseAlphabet(AlphabetRequirement::Required, this))
        m_regional.setText(SettingKey::WebAlphabet, *letters);
}

}  // namespace tw
