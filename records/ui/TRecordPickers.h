#pragma once

#include "records/ui/TRecordPickerForm.h"

namespace tw {

// The person chooser ("Select person").
class TPersonSelForm : public TRecordPickerForm {
    Q_OBJECT
public:
    TPersonSelForm(db::Database& db, Preferences& prefs, UserPrompts* prompts, int layerFilter,
                   QWidget* parent = nullptr);
};

// The family chooser ("Select family").
class TFamilySelForm : public TRecordPickerForm {
    Q_OBJECT
public:
    TFamilySelForm(db::Database& db, Preferences& prefs, UserPrompts* prompts, int layerFilter,
                   QWidget* parent = nullptr);
};

}  // namespace tw
