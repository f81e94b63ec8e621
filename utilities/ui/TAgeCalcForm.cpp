/*
 * Builds the age calculator window and wires its edits to the AgeCalculator functions. A person's
 * code is looked up through the host's database to fill the name, birth and death edits. Calculate
 * passes the birth, death and event texts to calculateAge and shows the age or a warning. While
 * one of the two click toggles is down, other windows feed a clicked code or date in through
 * TakeClickedValue. Any change to a date or to the person clears the shown age, and each showing
 * refreshes the window from the code.
 */
#include "utilities/ui/TAgeCalcForm.h"

#include "core/UserPrompts.h"
#include "utilities/AgeCalculator.h"
#include "widgets/ui/NamedButton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tw {

TAgeCalcForm::TAgeCalcForm(AgeCalcHost host, QWidget* parent)
    // A tool window over the main window rather than over the whole desktop:
    // the modal windows it and the program open must never hide beneath it.
    : QDialog(parent, Qt::Tool)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("AgeCalcForm"));
    setWindowTitle(QStringLiteral("Age calculator"));
    setModal(false);

    auto edit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    auto toggle = [this](const QString& text, const QString& name, const QString& hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(true);
        return b;
    };
    m_code = edit(QStringLiteral("CodeEdit"));
    m_code->setMaximumWidth(80);
    auto* select = namedButton(QStringLiteral("Select person"), QStringLiteral("SelectPersonButton"), this,
                               ButtonRole::NeverDefault);
    m_clickPerson =
        toggle(QStringLiteral("Click person"), QStringLiteral("ClickPersonButton"), QStringLiteral("Click on person"));
    m_person = edit(QStringLiteral("PersonEdit"));
    m_person->setReadOnly(true);
    m_person->setMinimumWidth(260);
    m_deceased = new QLabel(QStringLiteral("\u271D"), this);
    m_deceased->setObjectName(QStringLiteral("DeceasedImage"));
    m_deceased->setToolTip(QStringLiteral("Deceased"));
    m_deceased->setVisible(false);
    m_birth = edit(QStringLiteral("BirthEdit"));
    m_death = edit(QStringLiteral("DeathEdit"));
    m_event = edit(QStringLiteral("CalcEdit"));
    m_clickEvent =
        toggle(QStringLiteral("Click event"), QStringLiteral("ClickEventButton"), QStringLiteral("Click on event"));
    // Starts disabled and stays so until the birth text first changes; from then on birthChanged
    // decides.
    m_clickEvent->setEnabled(false);
    auto* todayButton =
        namedButton(QStringLiteral("Today"), QStringLiteral("TodayButton"), this, ButtonRole::NeverDefault);
    m_age = edit(QStringLiteral("AgeEdit"));
    m_age->setReadOnly(true);
    QFont bold = m_age->font();
    bold.setBold(true);
    m_age->setFont(bold);
    auto* calculateButton =
        namedButton(QStringLiteral("&Calculate"), QStringLiteral("CalculateButton"), this, ButtonRole::Default);
    auto* help = namedButton(QStringLiteral("Help"), QStringLiteral("HelpButton"), this, ButtonRole::NeverDefault);

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    auto* grid = new QGridLayout;
    auto* personRow = new QHBoxLayout;
    personRow->addWidget(m_code);
    personRow->addWidget(select);
    personRow->addWidget(m_clickPerson);
    personRow->addStretch(1);
    // Each label's buddy makes its & shortcut move focus to the edit.
    grid->addWidget(label(QStringLiteral("&Person code"), m_code), 0, 0);
    grid->addLayout(personRow, 0, 1, 1, 2);
    grid->addWidget(m_person, 1, 1);
    grid->addWidget(m_deceased, 1, 2);
    grid->addWidget(label(QStringLiteral("&Birth"), m_birth), 2, 0);
    grid->addWidget(m_birth, 2, 1);
    grid->addWidget(label(QStringLiteral("&Death"), m_death), 3, 0);
    grid->addWidget(m_death, 3, 1);
    auto* eventRow = new QHBoxLayout;
    eventRow->addWidget(m_event, 1);
    eventRow->addWidget(m_clickEvent);
    eventRow->addWidget(todayButton);
    grid->addWidget(label(QStringLiteral("&Event"), m_event), 4, 0);
    grid->addLayout(eventRow, 4, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Age"), this), 5, 0);
    grid->addWidget(m_age, 5, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(calculateButton);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The two toggles form one group in which at most one is down.
    connect(m_clickPerson, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            m_clickEvent->setChecked(false);
    });
    connect(m_clickEvent, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            m_clickPerson->setChecked(false);
    });
    // The lookup runs only while the window is visible. A code set while it is hidden is read by
    // the refresh in showEvent.
    connect(m_code, &QLineEdit::textChanged, this, [this] {
        if (isVisible())
            lookUpPerson();
    });
    // Any change to the person or to a date empties the age, so no result outlives its entries.
    connect(m_person, &QLineEdit::textChanged, this, &TAgeCalcForm::clearResult);
    connect(m_birth, &QLineEdit::textChanged, this, &TAgeCalcForm::birthChanged);
    connect(m_death, &QLineEdit::textChanged, this, &TAgeCalcForm::clearResult);
    connect(m_event, &QLineEdit::textChanged, this, &TAgeCalcForm::clearResult);
    connect(select, &QPushButton::clicked, this, &TAgeCalcForm::selectPerson);
    connect(todayButton, &QPushButton::clicked, this, &TAgeCalcForm::today);
    connect(calculateButton, &QPushButton::clicked, this, &TAgeCalcForm::calculate);
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_host.help)
            m_host.help(kHelpTopic);
    });
    // A click into the own death edit offers its date like a click elsewhere.
    m_death->installEventFilter(this);
}

DateConfig TAgeCalcForm::dates() const
{
    // Without a host callback, a default-built DateConfig is used.
    return m_host.dates ? m_host.dates() : DateConfig();
}

void TAgeCalcForm::showError(const QString& text)
{
    if (m_host.prompts)
        m_host.prompts->ask(Message{text, {}, {}, 0, OkButton, MessageKind::Warning});
}

void TAgeCalcForm::clearResult()
{
    m_age->clear();
}

void TAgeCalcForm::birthChanged()
{
    clearResult();
    // An empty birth is allowed here, so clearing the birth also enables Click event.
    m_clickEvent->setEnabled(readsAsDate(m_birth->text(), dates(), EmptyDate::Allowed));
}

void TAgeCalcForm::calculate()
{
    const AgeCalculation age = calculateAge(m_birth->text(), m_death->text(), m_event->text(), dates());
    if (age.ok) {
        m_age->setText(age.text);
        return;
    }
    showError(age.message);
    if (age.focus) {
        // The focus names the entry at fault: Birth, Death, or otherwise the event edit.
        QLineEdit* box = *age.focus == AgeEntry::Birth ? m_birth : *age.focus == AgeEntry::Death ? m_death : m_event;
        box->setFocus();
    }
}

void TAgeCalcForm::calculateWhenReady()
{
    const DateConfig config = dates();
    // Both the event and the birth must read as dates, empty ones refused. Otherwise the age is
    // only cleared, without the warning that calculate would show.
    if (readsAsDate(m_event->text(), config, EmptyDate::Refused) &&
        readsAsDate(m_birth->text(), config, EmptyDate::Refused))
        calculate();
    else
        clearResult();
}

void TAgeCalcForm::lookUpPerson()
{
    // With no database callback or no open database, the lookup fails and the name, birth and
    // death edits are emptied.
    db::Database* db = m_host.database ? m_host.database() : nullptr;
    const std::optional<AgePerson> person =
        db ? lookUpAgePerson(*db, m_code->text(), dates()) : std::optional<AgePerson>();
    m_person->setText(person ? person->description : QString());
    m_birth->setText(person ? person->birth : QString());
    m_death->setText(person ? person->death : QString());
    m_deceased->setVisible(person && person->dead);
}

void TAgeCalcForm::selectPerson()
{
    if (!m_host.choosePerson)
        return;
    // A cancelled pick leaves the code as it was. A new code reaches lookUpPerson through
    // textChanged.
    if (const std::optional<qint64> code = m_host.choosePerson())
        m_code->setText(QString::number(*code));
}

void TAgeCalcForm::today()
{
    const DateConfig config = dates();
    // Uses the host's clock when given, otherwise the system date. Only the birth needs checking
    // afterwards, since the event has just been set.
    m_event->setText(todayEditText(m_host.today ? m_host.today() : QDate::currentDate(), config));
    if (readsAsDate(m_birth->text(), config, EmptyDate::Refused))
        calculate();
    else
        clearResult();
}

void TAgeCalcForm::TakeClickedValue(const QString& text)
{
    if (m_clickEvent->isChecked()) {
        // A clicked text that is no event date is ignored, with no message.
        if (const std::optional<QString> date = clickedEventDate(text, dates())) {
            m_event->setText(*date);
            calculate();
        }
    } else if (m_clickPerson->isChecked()) {
        db::Database* db = m_host.database ? m_host.database() : nullptr;
        // The code is looked up once here to vet it. An unknown code leaves every edit untouched.
        if (!db || !lookUpAgePerson(*db, text, dates()))
            return;
        m_code->setText(text.trimmed());
        // The same code again changes nothing in the edit: read it anyway.
        lookUpPerson();
        calculateWhenReady();
    }
}

bool TAgeCalcForm::clickEventDown() const
{
    return m_clickEvent->isChecked();
}

void TAgeCalcForm::RefreshAgeCalc()
{
    // Without a code there is no person to read again, and the dates typed
    // by hand stay.
    if (!m_code->text().trimmed().isEmpty())
        lookUpPerson();
    // Recalculates without a warning when a date is missing.
    calculateWhenReady();
}

void TAgeCalcForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reads the person and the dates again on every showing.
    RefreshAgeCalc();
}

void TAgeCalcForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A hide of the window system's own (the program minimised) is no close.
    if (event->spontaneous())
        return;
    // Both toggles are released, so TakeClickedValue ignores clicks until the user presses one
    // again.
    m_clickPerson->setChecked(false);
    m_clickEvent->setChecked(false);
    emit hidden();
}

bool TAgeCalcForm::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts only to mouse presses on the death edit. The event then goes on to the base filter,
    // which decides as usual.
    if (watched == m_death && event->type() == QEvent::MouseButtonPress)
        TakeClickedValue(m_death->text());
    return QDialog::eventFilter(watched, event);
}

}  // namespace tw
