// Refused: an A_Err result the caller may drop unseen.
#include "AE_Types.h"
A_Err fRead();
