// Cell values in tests and the model checker's expectation.
#pragma once

#include <gtest/gtest.h>

#include "TSGrid_check.h"
#include "TSGrid_model.h"

// Cell values in tests.
inline brimo::Variant Str(const char* s) { return brimo::Variant::FromString(s); }
inline brimo::Variant Int(int32_t i) { return brimo::Variant::FromInteger(i); }

#define EXPECT_MODEL_OK(g) EXPECT_EQ(CheckGridModel(g), "")
