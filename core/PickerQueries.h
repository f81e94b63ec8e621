#pragma once

#include "core/PickerList.h"

namespace tw {

// The person chooser's columns, which are also its sort orders.
enum class PersonPickerColumn {
    Code,
    Surname,
    Firstnames,
    BirthDate,  // the search date
    BirthPlace  // the search place
};

// The family chooser's columns and sort orders.
enum class FamilyPickerColumn {
    Code,
    FathersName,
    MothersName,
    MarriageDate,
    MarriagePlace
};

// layerFilter: 0 every record, -1 those in no layer, else one layer's code.
PickerQuery personPickerQuery(int layerFilter, PersonPickerColumn order);
PickerQuery familyPickerQuery(int layerFilter, FamilyPickerColumn order);

// Whether an order offers the quick search by its first key.
bool hasQuickSearch(PersonPickerColumn order);
bool hasQuickSearch(FamilyPickerColumn order);

}  // namespace tw
