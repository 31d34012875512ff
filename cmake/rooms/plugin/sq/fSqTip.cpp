// Refused: ln/fLnxModify.h included outside ln/.
#include "ln/fLnxModify.h"
