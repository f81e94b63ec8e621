#pragma once

#include "core/UserPrompts.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tw {

// The confirmation box the user can switch off: a warning ("Don't warn me
// about this again", OK) or a question ("Don't ask again - always do this
// anyway", Yes and No).
class TQueryWithSquashForm : public QDialog {
    Q_OBJECT
public:
    explicit TQueryWithSquashForm(QWidget* parent = nullptr);

    enum class Kind {
        Warning,  // OK
        Question  // Yes and No
    };
    void prepare(const QString& message, Kind kind);
    bool dontAskAgain() const;
    MessageResult result() const { return m_result; }

private:
    QLabel* m_message;
    QCheckBox* m_squash;
    QPushButton* m_ok;
    QPushButton* m_yes;
    QPushButton* m_no;
    MessageResult m_result = MessageResult::None;
};

// Whether the box beeps as it opens (the preference "Error sound").
enum class BoxSound {
    Silent,
    Beep
};

// Asks unless `enabled` (the preference behind the box) is off: then the
// answer is OK for a warning and Yes for a question without asking. When
// the user ticks the check box, `enabled` is switched off.
MessageResult QueryWithSquash(QWidget* parent, const QString& message, TQueryWithSquashForm::Kind kind, bool& enabled,
                              BoxSound sound);
// "Delete " + name + "?", as a question that "Confirm record deletion" switches off.
bool ConfirmDelete(QWidget* parent, const QString& name, bool& confirmDeletions, BoxSound sound);

}  // namespace tw
