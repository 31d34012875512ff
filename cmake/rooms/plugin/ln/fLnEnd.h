// Refused: an ln/ header includes a command header.
#pragma once
#include "ln/fLnMake.h"
