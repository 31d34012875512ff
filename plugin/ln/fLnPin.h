// The pin records live below ln and util alike, so both can use them.
#pragma once
#include "util/fUtilPinDt.h"
