#pragma once

#include "core/ui/RecordWindowRules.h"

#include <QDialog>

#include <optional>

namespace tw {

// "Source document repositories": the repositories in name order with the
// current one's details, "Visit site", and new, delete, accept and cancel.
class TRepositoriesForm : public QDialog {
    Q_OBJECT
public:
    explicit TRepositoriesForm(const RecordWindowContext& context, QWidget* parent = nullptr);
    // Positions on the repository (0: the first) before the window is shown.
    void showAt(qint64 code);
    // Add mode: starts a new repository with the focus on the name and no
    // "&Close" until it is accepted or cancelled. Runs the window; the new
    // repository's code when one was accepted.
    static std::optional<qint64> addNew(const RecordWindowContext& context, QWidget* parent);
};

}  // namespace tw
