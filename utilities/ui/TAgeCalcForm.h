#pragma once

#include "core/db/Database.h"
#include "core/GenDate.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tw {

class UserPrompts;

// What the age calculator needs from the main window.
struct AgeCalcHost {
    std::function<db::Database*()> database;  // the open database, or none
    std::function<DateConfig()> dates;
    UserPrompts* prompts = nullptr;
    // The person picker ("Select person"): the chosen code, or nothing.
    std::function<std::optional<qint64>()> choosePerson;
    std::function<void(int topic)> help;
    std::function<QDate()> today;  // the clock; the system's date when empty
};

// "Age calculator": an age from a birth, an optional death and an event
// date, optionally of a person; takes a person or an event date from what
// the user clicks in other windows while one of its two toggles is down.
// Modeless; it stays above the program's other windows.
class TAgeCalcForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 61;

    explicit TAgeCalcForm(AgeCalcHost host, QWidget* parent = nullptr);

    // Other windows hand over the text the user clicked: a date, or a
    // person's code. Acts only while "Click event" or "Click person" is down.
    void TakeClickedValue(const QString& text);
    // Whether "Click event" is down: other windows then hand over a date
    // rather than a person's code.
    bool clickEventDown() const;
    // Reads the person again and recalculates (after the data changed).
    void RefreshAgeCalc();

signals:
    // The window was hidden (close box, Escape): the menu's check goes.
    void hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DateConfig dates() const;
    void calculate();
    void calculateWhenReady();
    void lookUpPerson();
    void selectPerson();
    void today();
    void clearResult();
    void birthChanged();
    void showError(const QString& text);

    AgeCalcHost m_host;
    QLineEdit* m_code;
    QToolButton* m_clickPerson;
    QLineEdit* m_person;
    QLabel* m_deceased;
    QLineEdit* m_birth;
    QLineEdit* m_death;
    QLineEdit* m_event;
    QToolButton* m_clickEvent;
    QLineEdit* m_age;
};

}  // namespace tw
