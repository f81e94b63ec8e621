#include "sources/ui/TRepositoriesForm.h"
