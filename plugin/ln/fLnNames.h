// The write-on's names live below ln and util alike, so both can use them.
#pragma once
#include "util/fUtilSvNames.h"
