#pragma once

#include "sources/ui/TSourceChooser.h"

namespace tw {

// "Select Source Document": the documents in title order.
class TSourceSelForm : public TSourceChooser {
    Q_OBJECT
public:
    explicit TSourceSelForm(const RecordWindowContext& context, QWidget* parent = nullptr);
};

}  // namespace tw
