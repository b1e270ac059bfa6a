#pragma once
#include "cfg_wv_gen.h"
#include "lib_types.h"

#include <algorithm>
#include <atomic>
#include <omp.h>

// Samples per block of the streamed passes of the math engines (window functions,
// waveform arithmetic, equation compile): at most this many are in memory at a time.
// The file layer allows blocks of up to 50,000,000 samples; a block this small keeps
// its buffers in the processor's cache and spares the page faults of fresh buffers of
// hundreds of megabytes, at no cost in file operations.
constexpr uint32 LIB_MATH_BLOCK_SAMPLES = 1u << 20;

// The block length in force. Tests lower it so block seams show on small files; 0 goes
// back to LIB_MATH_BLOCK_SAMPLES.
uint32 lib_math_block_samples();
void lib_math_set_block_samples(uint32 samples);

// Work buffer length for `count` samples: never more than a block, never a whole
// block for a short waveform, at least 1.
uint64 lib_math_buffer_samples(uint64 count);

// Threads of the engines' parallel loops: what the runtime offers, at most 32; one for
// fewer than parallel_min samples, too little work to be worth waking the others.
int lib_math_threads(uint64 samples, uint64 parallel_min = 1u << 16);

// Streams n samples block by block with every block split among the threads by the
// system's rule (one contiguous run per thread, the first count mod T threads one
// sample more). Each thread calls work(thread, at, count, slot) for its run
// [at, at + count) of every block, one block after another, without waiting for the
// others. A thread stages its runs at [slot, slot + count) of a work buffer of
// lib_math_buffer_samples(n) elements: its run of the first block, which no later run
// of it outgrows (a shorter last block gives no thread a longer share), so each thread
// keeps positions of its own for the whole stream and never writes where another may
// still be working. Returns false when any call did; the threads then stop at their
// next run.
// parallel_min: as for lib_math_threads, for work that is dearer per sample.
template <typename F>
bool lib_math_stream_blocks(uint64 n, F work, uint64 parallel_min = 1u << 16)
{
    const uint64 block = lib_math_block_samples();
    const int threads = lib_math_threads(n, parallel_min);
    std::atomic<bool> ok{true};
#pragma omp parallel num_threads(threads)
    {
        const int t = omp_get_thread_num();
        const int count = omp_get_num_threads();
        uint64 slot = 0, slot_end = 0;
        cfg_gen_block(std::min(block, n), t, count, slot, slot_end);
        for (uint64 first = 0; first < n && ok.load(std::memory_order_relaxed); first += block) {
            uint64 begin = 0, end = 0;
            cfg_gen_block(std::min(block, n - first), t, count, begin, end);
            if (begin < end && !work(t, first + begin, end - begin, slot))
                ok = false;
        }
    }
    return ok;
}
