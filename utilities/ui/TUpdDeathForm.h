#pragma once

#include "core/db/Database.h"
#include "utilities/DeathFlags.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QRadioButton;
class QSpinBox;

namespace tw {

class Preferences;
class UserPrompts;

// "Update death flags": the choices of the rules, kept in the [Death]
// settings; OK runs the update under the status window. Modal.
class TUpdDeathForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 60;

    // `today` gives the day number the limits count from.
    TUpdDeathForm(db::Database& db, Preferences& prefs, UserPrompts* prompts, Progress* progress,
                  std::function<qint32()> today, QWidget* parent = nullptr);

    DeathFlagRules rules() const;
    // What the last run did; nothing before one.
    std::optional<DeathFlagCounts> lastRun() const { return m_lastRun; }

    void accept() override;
    void done(int result) override;

signals:
    void helpRequested(int topic);

private:
    db::Database& m_db;
    Preferences& m_prefs;
    UserPrompts* m_prompts;
    Progress* m_progress;
    std::function<qint32()> m_today;
    QRadioButton* m_everybody;
    QRadioButton* m_onlyAlive;
    QRadioButton* m_onlyDead;
    QRadioButton* m_dead;
    QRadioButton* m_alive;
    QSpinBox* m_age;
    QSpinBox* m_marriage;
    std::optional<DeathFlagCounts> m_lastRun;
};

}  // namespace tw
