#include "notes/ui/TSortNotesForm.h"
