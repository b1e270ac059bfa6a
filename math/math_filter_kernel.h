#pragma once
#include "lib_types.h"

#include <cstddef>
#include <memory>

// A recursive filter that runs over a signal in consecutive pieces: each call carries
// the state of the previous one, so running a signal in pieces gives the same outputs
// as running it whole. The arithmetic is double; outputs are rounded to float.
class math_filter_kernel_t
{
public:
    virtual ~math_filter_kernel_t() = default;
    virtual void run(const float *in, float *out, uint32 count) = 0;
    // Back to rest: the next run starts as the first did.
    virtual void reset() = 0;

    // The state a run carries into the next one, as state_size() doubles: a copy that
    // loads a state saved before a piece computes that piece's outputs bit for bit, so
    // pieces whose states are known can be run anywhere, in any order.
    virtual std::unique_ptr<math_filter_kernel_t> clone() const = 0;
    virtual std::size_t state_size() const = 0;
    virtual void save_state(double *to) const = 0;
    virtual void load_state(const double *from) = 0;
};
