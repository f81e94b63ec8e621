#pragma once

#include "gedcom/GedcomExport.h"

namespace tw {

class Preferences;

// The export window's choices as the program settings remember them: the
// check boxes, privacy level, character set, receiving system, copyright,
// file notes and submitter. What to export, the range and the LDS details
// are chosen afresh each time.
GedcomExportOptions gedcomExportOptionsFrom(const Preferences& prefs);
void storeGedcomExportOptions(const GedcomExportOptions& options, Preferences& prefs);

}  // namespace tw
