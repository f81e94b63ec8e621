#pragma once

#include "core/GenDate.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace tw {

class UserPrompts;

// "Date converter": a date of the Julian calendar in the Gregorian one and
// back, with its weekday. Modal.
class TJulGregForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 63;

    // `dates` gives the settings of the moment; the window never changes them.
    TJulGregForm(std::function<DateConfig()> dates, UserPrompts* prompts, QWidget* parent = nullptr);

signals:
    void helpRequested(int topic);

private:
    void calculate();

    std::function<DateConfig()> m_dates;
    UserPrompts* m_prompts;
    QLineEdit* m_julian;
    QLineEdit* m_gregorian;
    QLineEdit* m_weekday;
};

}  // namespace tw
