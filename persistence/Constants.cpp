#include "persistence/Constants.h"
