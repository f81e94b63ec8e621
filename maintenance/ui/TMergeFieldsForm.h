#pragma once

#include "maintenance/MergeFieldCheck.h"

#include <QDialog>

#include <functional>

namespace tw {

// "Merge database - Different fields": the incoming database's fields that
// may cause problems above, the current database's fields of the same name
// below; Continue goes on with the merge, Cancel ends it.
class TMergeFieldsForm : public QDialog {
    Q_OBJECT
public:
    TMergeFieldsForm(const QList<MergeFieldDifference>& differences, std::function<void()> help,
                     QWidget* parent = nullptr);
};

}  // namespace tw
