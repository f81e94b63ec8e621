#include "notes/ui/TNotesPanel.h"
