#include "sources/ui/TSourceSelForm.h"
