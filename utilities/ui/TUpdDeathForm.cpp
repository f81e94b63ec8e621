/*
 * Lets the user set the rules for updating people's death flags automatically: which people to
 * update, what to assume when a person has no dates, and the age and marriage limits in years. The
 * controls start from the rules saved in the preferences, and the choices are written back however
 * the window closes. OK also runs UpdateDeathFlags with those rules, the day number from the today
 * callback and the given Progress. Only a successful run closes the window and records its counts
 * for lastRun.
 */
#include "utilities/ui/TUpdDeathForm.h"

#include "core/UserPrompts.h"
#include "settings/Preferences.h"
#include "widgets/ui/NamedButton.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tw {

TUpdDeathForm::TUpdDeathForm(db::Database& db, Preferences& prefs, UserPrompts* prompts, Progress* progress,
                             std::function<qint32()> today, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_prefs(prefs)
    , m_prompts(prompts)
    , m_progress(progress)
    , m_today(std::move(today))
{
    setObjectName(QStringLiteral("UpdDeathForm"));
    setWindowTitle(QStringLiteral("Update death flags"));

    auto* intro = new QLabel(
        QStringLiteral("You are about to automatically update the death flags for people in the current database"),
        this);
    intro->setWordWrap(true);
    // Each radio button is owned by the form and placed in its group. The scope group and the
    // state group are separate, so one button in each stays checked.
    auto radio = [this](const QString& text, const QString& name, QButtonGroup* group) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(name);
        group->addButton(r);
        return r;
    };
    auto* scope = new QButtonGroup(this);
    m_everybody = radio(QStringLiteral("Update &everybody"), QStringLiteral("EverybodyRadio"), scope);
    m_onlyAlive = radio(QStringLiteral("Update only if &currently alive"), QStringLiteral("OnlyAliveRadio"), scope);
    m_onlyDead = radio(QStringLiteral("&Update only if currently dead"), QStringLiteral("OnlyDeadRadio"), scope);
    auto* assumption = new QLabel(QStringLiteral("If a person has no birth/christening, marriage/divorce or "
                                                 "death/burial details, assume that they are..."),
                                  this);
    assumption->setWordWrap(true);
    auto* state = new QButtonGroup(this);
    m_dead = radio(QStringLiteral("&Dead"), QStringLiteral("DeadRadio"), state);
    m_alive = radio(QStringLiteral("&Alive"), QStringLiteral("AliveRadio"), state);
    // Both limits are whole years from 0 to 999. A saved value outside that range is clamped by
    // the spin box when it is loaded.
    auto spin = [this](const QString& name) {
        auto* s = new QSpinBox(this);
        s->setObjectName(name);
        s->setRange(0, 999);
        return s;
    };
    m_age = spin(QStringLiteral("AgeSpin"));
    m_marriage = spin(QStringLiteral("MarriageSpin"));

    auto* limits = new QGridLayout;
    auto* ageText =
        new QLabel(QStringLiteral("Assume that people with a birth/christening date are dead if over"), this);
    ageText->setWordWrap(true);
    auto* ageUnit = new QLabel(QStringLiteral("years &old today"), this);
    // The mnemonic in the unit label moves the focus to the spin box beside it.
    ageUnit->setBuddy(m_age);
    auto* marriageText =
        new QLabel(QStringLiteral("Otherwise, dead if the first marriage/divorce date was more than"), this);
    marriageText->setWordWrap(true);
    auto* marriageUnit = new QLabel(QStringLiteral("year&s ago"), this);
    marriageUnit->setBuddy(m_marriage);
    limits->addWidget(ageText, 0, 0);
    limits->addWidget(m_age, 0, 1);
    limits->addWidget(ageUnit, 0, 2);
    limits->addWidget(marriageText, 1, 0);
    limits->addWidget(m_marriage, 1, 1);
    limits->addWidget(marriageUnit, 1, 2);
    // The text column takes the spare width and wraps, so the spin boxes and unit labels keep
    // their natural size.
    limits->setColumnStretch(0, 1);

    auto* states = new QHBoxLayout;
    states->addSpacing(20);
    states->addWidget(m_dead);
    states->addWidget(m_alive);
    states->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_everybody);
    layout->addWidget(m_onlyAlive);
    layout->addWidget(m_onlyDead);
    layout->addSpacing(8);
    layout->addWidget(assumption);
    layout->addLayout(states);
    layout->addSpacing(8);
    layout->addLayout(limits);
    // The row's OK button calls the overridden accept, which runs the update.
    layout->addLayout(acceptCancelHelpRow(this, [this] { emit helpRequested(kHelpTopic); }));
    setMinimumWidth(460);

    // Restores the saved choices. A scope other than the two restricted ones checks Everybody, and
    // an assumed state other than Dead checks Alive.
    const DeathFlagRules rules = deathFlagRules(m_prefs);
    (rules.scope == DeathScope::OnlyIfAlive  ? m_onlyAlive
     : rules.scope == DeathScope::OnlyIfDead ? m_onlyDead
                                             : m_everybody)
        ->setChecked(true);
    (rules.assumed == AssumedState::Dead ? m_dead : m_alive)->setChecked(true);
    m_age->setValue(rules.ageLimit);
    m_marriage->setValue(rules.marriageLimit);
}

// Reads the current choices from the controls. When neither restricted scope is checked the scope
// is Everybody, and the state is Dead unless Alive is checked.
DeathFlagRules TUpdDeathForm::rules() const
{
    DeathFlagRules rules;
    rules.scope = m_onlyAlive->isChecked()  ? DeathScope::OnlyIfAlive
                  : m_onlyDead->isChecked() ? DeathScope::OnlyIfDead
                                            : DeathScope::Everybody;
    rules.assumed = m_alive->isChecked() ? AssumedState::Alive : AssumedState::Dead;
    rules.ageLimit = m_age->value();
    rules.marriageLimit = m_marriage->value();
    return rules;
}

void TUpdDeathForm::accept()
{
    // The rules are saved before the run, so they are kept even if the run fails.
    storeDeathFlagRules(m_prefs, rules());
    // The limits count back from the day number that m_today returns when OK is pressed.
    Result<DeathFlagCounts> run = UpdateDeathFlags(m_db, rules(), m_today(), m_progress);
    // On failure the message is shown and the window stays open with its choices, so the user can
    // change them or cancel.
    if (!run) {
        if (m_prompts)
            m_prompts->tell(run.message(), MessageKind::Error);
        return;
    }
    // Counts are kept only after a successful run. QDialog::accept then closes the window through
    // done, which saves the rules again.
    m_lastRun = *run;
    QDialog::accept();
}

// Cancel, Escape and the close box all reach here through reject.
void TUpdDeathForm::done(int result)
{
    // The choices are kept however the window closes.
    storeDeathFlagRules(m_prefs, rules());
    QDialog::done(result);
}

}  // namespace tw
