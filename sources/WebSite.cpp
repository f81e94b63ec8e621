#include "sources/WebSite.h"
