#pragma once

#include "core/ui/RecordWindowRules.h"

#include <QDialog>

namespace tw {

// "Source documents": the documents in title order with the current one's
// details, its repository, and new, delete, accept and cancel.
class TDocumentsForm : public QDialog {
    Q_OBJECT
public:
    explicit TDocumentsForm(const RecordWindowContext& context, QWidget* parent = nullptr);
    // Positions on the document (0: the first) before the window is shown.
    void showAt(qint64 code);
};

}  // namespace tw
