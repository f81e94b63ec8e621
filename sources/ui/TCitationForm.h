#pragma once

#include "core/ui/RecordWindowRules.h"
#include "sources/Citations.h"

#include <QDialog>

namespace tw {

// The citations of one field of one record: the source reference being
// shown, its document and the document's repository, each an area that is
// edited on its own.
class TCitationForm : public QDialog {
    Q_OBJECT
public:
    // Which window it is: the citations of a record's field, or the
    // general source of a GEDCOM import (one citation at most, "&Continue").
    enum class Mode {
        RecordField,
        ImportSource
    };
    TCitationForm(const RecordWindowContext& context, const CitationOwner& owner, const QString& description,
                  Mode mode = Mode::RecordField, QWidget* parent = nullptr);
};

}  // namespace tw
