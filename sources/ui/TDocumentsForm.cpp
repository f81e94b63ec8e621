#include "sources/ui/TDocumentsForm.h"
