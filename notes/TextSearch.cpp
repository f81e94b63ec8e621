#include "notes/TextSearch.h"
