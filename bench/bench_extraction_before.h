#pragma once
// The display extraction before display points kept their windows' extremes: M values,
// one sample a window. For timing against the current extraction only.
#include "lib_types.h"
#include "lib_wv_data.h"

int16 *bench_extract_before(lib_wv_data_t<short int> *data, uint32 N, int16 *out, uint32 M, uint32 start);
