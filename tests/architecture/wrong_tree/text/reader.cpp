// A text file that reaches up into the terminal: the layer check must refuse it.
#include "terminal/keys.hpp"
