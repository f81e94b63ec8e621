#pragma once

#include "utilities/Alphabets.h"

#include <QDialog>

#include <optional>

class QTreeWidget;

namespace tw {

// "Choose alphabet": the built-in alphabets for the web export's surname
// index. When the regional file has none the choice is required: a label
// says why, Cancel is disabled, and closing the window still takes the
// selected alphabet.
class TAlphabetForm : public QDialog {
    Q_OBJECT
public:
    explicit TAlphabetForm(AlphabetRequirement requirement, QWidget* parent = nullptr);

    // The letters chosen once the window has closed; nothing when the
    // user cancelled an optional choice.
    std::optional<QString> chosen() const;
    QTreeWidget* list() const { return m_list; }

    // Shows the chooser modally and returns its answer.
    static std::optional<QString> ChooseAlphabet(AlphabetRequirement requirement, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    AlphabetRequirement m_requirement;
    QTreeWidget* m_list;
};

}  // namespace tw
