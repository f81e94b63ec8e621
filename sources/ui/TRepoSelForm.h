#pragma once

#include "sources/ui/TSourceChooser.h"

namespace tw {

// "Select Source Repository": the repositories in name order.
class TRepoSelForm : public TSourceChooser {
    Q_OBJECT
public:
    explicit TRepoSelForm(const RecordWindowContext& context, QWidget* parent = nullptr);
};

}  // namespace tw
