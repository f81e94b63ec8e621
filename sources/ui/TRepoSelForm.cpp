#include "sources/ui/TRepoSelForm.h"
