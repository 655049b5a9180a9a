// An exact-distribution file that reaches up into the console: the layer check must refuse it.
#include "console/console.hpp"
