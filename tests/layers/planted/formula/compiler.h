#pragma once
// A formula file that reaches up into the run layer: the layer check must refuse it.
#include "run/run_driver.h"
