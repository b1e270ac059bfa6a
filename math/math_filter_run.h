#pragma once
#include "lib_types.h"
#include "lib_wv_data.h"

class math_filter_kernel_t;

// A filter's status for a result the disk had no room for; the other failures have codes
// of their own.
constexpr int MATH_FILTER_WRITE_FAILED = -8;

// Filters the first `count` samples of `src` into `dst`, in volts, in chunks, so a
// waveform of any length needs a few chunk buffers (and the kernel's state at every
// chunk) of memory. The outputs' maximum and minimum decide the voltage window with
// which they become samples: when they leave the source's window, the result gets
// their span as amplitude and their middle as offset. Long runs share the conversion
// among the team; the samples are the same with any team. `dst` takes the new samples,
// amplitude and offset only when everything worked.
// 0; MATH_FILTER_WRITE_FAILED when the result could not be written whole (no room on
// the disk); -1 when a file cannot be read, a buffer cannot be had, `count` exceeds the
// source or an output is not finite.
int math_filter_run(const lib_wv_data_t<short int> *src, uint32 count, math_filter_kernel_t &kernel,
                    lib_wv_data_t<short int> *dst);

// Samples per chunk, 16,384 unless a test puts seams elsewhere.
uint32 math_filter_chunk_size();
void math_filter_set_chunk_size(uint32 samples);
