#pragma once
#include "formula/compiler.h"
