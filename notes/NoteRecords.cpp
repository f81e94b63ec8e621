#include "notes/NoteRecords.h"
