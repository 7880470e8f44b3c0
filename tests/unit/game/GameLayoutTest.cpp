#include "MatchFixture.h"
