#include "Placements.h"
