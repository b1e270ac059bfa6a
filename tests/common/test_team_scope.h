#pragma once
#include <omp.h>

// Sets the team the parallel loops ask for while it lives (the runtime's thread count
// of the calling thread), so a test runs the same team on a machine of any size; the
// count before it comes back at the end.
class test_team_scope_t
{
public:
    explicit test_team_scope_t(int threads) : m_old(omp_get_max_threads()) { omp_set_num_threads(threads); }
    ~test_team_scope_t() { omp_set_num_threads(m_old); }
    test_team_scope_t(const test_team_scope_t &) = delete;
    test_team_scope_t &operator=(const test_team_scope_t &) = delete;

private:
    int m_old;
};
