#include "sources/ui/TCitationForm.h"
