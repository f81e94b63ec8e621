/*
 * A date converter dialog. The user types a date into the Julian or the Gregorian edit, and
 * Calculate passes it to convertDate, then writes the converted date and its weekday into the
 * other edits. Typing into one date edit empties the other, so a freshly typed date is the only
 * one present. A failed conversion shows a warning and returns focus to the edit the date came
 * from.
 */
#include "utilities/ui/TJulGregForm.h"

#include "core/UserPrompts.h"
#include "utilities/DateConverter.h"
#include "widgets/ui/NamedButton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tw {

TJulGregForm::TJulGregForm(std::function<DateConfig()> dates, UserPrompts* prompts, QWidget* parent)
    : QDialog(parent)
    , m_dates(std::move(dates))
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("JulGregForm"));
    setWindowTitle(QStringLiteral("Date converter"));
    auto edit = [this](const QString& name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMinimumWidth(180);
        return e;
    };
    m_julian = edit(QStringLiteral("JulianEdit"));
    m_gregorian = edit(QStringLiteral("GregorianEdit"));
    m_weekday = edit(QStringLiteral("WeekdayEdit"));
    m_weekday->setReadOnly(true);
    auto* calculateButton =
        namedButton(QStringLiteral("Calculate"), QStringLiteral("CalculateButton"), this, ButtonRole::Default);
    calculateButton->setToolTip(QStringLiteral("Calculate date"));
    auto* close = namedButton(QStringLiteral("&Close"), QStringLiteral("CloseButton"), this);
    auto* help = namedButton(QStringLiteral("&Help"), QStringLiteral("HelpButton"), this, ButtonRole::NeverDefault);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Julian date"), m_julian);
    form->addRow(QStringLiteral("&Gregorian date"), m_gregorian);
    form->addRow(QStringLiteral("Weekday"), m_weekday);
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(calculateButton, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Typing into one date empties the other and the weekday; the window's
    // own writes do not count (textEdited is the user's typing only).
    connect(m_julian, &QLineEdit::textEdited, this, [this] {
        m_gregorian->clear();
        m_weekday->clear();
    });
    connect(m_gregorian, &QLineEdit::textEdited, this, [this] {
        m_julian->clear();
        m_weekday->clear();
    });
    connect(calculateButton, &QPushButton::clicked, this, &TJulGregForm::calculate);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Help is passed on as a signal carrying the topic, so the window needs no help handler of its
    // own.
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
}

void TJulGregForm::calculate()
{
    // The Julian edit wins whenever it has text. After a conversion both edits are filled, so a
    // second Calculate converts from Julian again.
    const bool fromJulian = !m_julian->text().isEmpty();
    // With both edits empty there is nothing to convert, and no message is shown.
    if (!fromJulian && m_gregorian->text().isEmpty())
        return;
    QLineEdit* source = fromJulian ? m_julian : m_gregorian;
    QLineEdit* target = fromJulian ? m_gregorian : m_julian;
    const DateConversion converted =
        convertDate(source->text(), fromJulian ? CalendarKind::Julian : CalendarKind::Gregorian,
                    m_dates ? m_dates() : DateConfig());
    if (!converted.ok) {
        if (m_prompts)
            m_prompts->ask(Message{converted.message, {}, {}, 0, OkButton, MessageKind::Warning});
        // Focus and selection go back to the source text so the user can retype it at once.
        source->setFocus();
        source->selectAll();
        return;
    }
    // setText does not emit textEdited, so writing the result does not clear the source edit.
    target->setText(converted.text);
    m_weekday->setText(converted.weekday);
}

}  // namespace tw
