#include "sources/SourceRecords.h"
