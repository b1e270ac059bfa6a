#pragma once
// Every path that shares sample work among threads, run by a team of eight and by one
// thread on the same input: the bytes it leaves (samples, scale, status) must be the
// same, at lengths around the blocks the paths work in. A race shows up only now and
// then, so the team runs are repeated. Each source of paths is built twice: the short
// lengths, and the long ones (PARALLEL_PATHS_LONG, label "long"), each path only at the
// long lengths that reach what no short one does. Included by one source of each
// executable, which instantiates the test with its paths.
#include "../../math/math_test_util.h"

#include "lib_file_io.h"
#include "lib_wv_data.h"
#include "lib_wv_extract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using record_t = lib_wv_data_t<short int>;

#ifdef PARALLEL_PATHS_LONG
constexpr bool k_long_build = true;
#else
constexpr bool k_long_build = false;
#endif
inline const std::vector<uint32> k_lengths = {1, 2, 65535, 1048575, 1048577, 1572871};
// Long lengths, given to the paths that have something only they reach (see each path).
inline const std::vector<uint32> k_ten_million = {10000000};

// Team runs per length: many where a run is cheap.
inline int repeats_for(uint32 n)
{
    return n <= 65535 ? 6 : n <= 1572871 ? 3 : 1;
}

// The outcome of one run, as bytes: a status, the samples of a file, a scale. The one
// thread's run keeps its bytes; a team's run is compared with them as it goes, so no
// copy of a long file is made for it.
class outcome_t
{
public:
    // expected: the bytes to compare with; null to keep them instead.
    explicit outcome_t(const std::string *expected) : m_expected(expected) {}

    outcome_t &status(int32 s) { return put(&s, sizeof(s)); }
    outcome_t &value(double v) { return put(&v, sizeof(v)); }
    outcome_t &samples(const std::vector<short int> &v) { return put(v.data(), v.size() * sizeof(short int)); }
    // The file's bytes (a missing file gives none).
    outcome_t &file(const std::string &path)
    {
        static std::vector<char> chunk(1u << 20);
        const lib_fd_t in = lib_open_read(path);
        for (uint64 at = 0; in.ok();) {
            const std::size_t got = lib_pread_all(in.get(), chunk.data(), chunk.size(), at);
            if (got == 0)
                break;
            append(chunk.data(), got);
            at += got;
        }
        return put("", 0);
    }
    outcome_t &record(const record_t &r) { return file(r.samples.path).value(r.amp).value(r.offset); }

    const std::string &bytes() const { return m_bytes; }
    testing::AssertionResult matches() const
    {
        if (m_first_difference == std::string::npos && m_at == m_expected->size())
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << m_at << " bytes against " << m_expected->size() << " of one thread, first different at byte "
               << std::min(m_first_difference, m_at);
    }

private:
    // Every part ends in a separator, so parts cannot run into each other.
    outcome_t &put(const void *p, std::size_t n)
    {
        append(p, n);
        append("|", 1);
        return *this;
    }
    void append(const void *p, std::size_t n)
    {
        const char *c = static_cast<const char *>(p);
        if (n == 0)
            return;
        if (!m_expected) {
            m_bytes.append(c, n);
            return;
        }
        if (m_first_difference == std::string::npos) {
            const std::size_t same = m_at < m_expected->size() ? std::min(n, m_expected->size() - m_at) : 0;
            if (same < n || std::memcmp(m_expected->data() + m_at, c, same) != 0) {
                std::size_t i = 0;
                while (i < same && (*m_expected)[m_at + i] == c[i])
                    ++i;
                m_first_difference = m_at + i;
            }
        }
        m_at += n;
    }

    const std::string *m_expected;
    std::string m_bytes;
    std::size_t m_at = 0;
    std::size_t m_first_difference = std::string::npos;
};

// The pieces copied to a file of their own while their display is extracted: the status,
// the display points and the file's samples.
inline void copy_and_show(const std::vector<lib_wv_piece_t> &pieces, outcome_t &o)
{
    std::vector<short int> shown;
    const std::string copy = "copy_of_pieces.bin";
    int32 rc = 0;
    {
        lib_fd_t out = lib_open_trunc(copy);
        rc = lib_math_copy_and_extract(pieces, out.get(), shown, 3000);
    }
    o.status(rc).samples(shown).file(copy);
    std::remove(copy.c_str());
}

inline record_t record_of(const std::vector<short int> &codes, float amp, float offset)
{
    record_t r;
    put_samples(r, codes, amp, offset);
    return r;
}

// The inputs of one length, made once for every run of a path.
struct inputs_t
{
    explicit inputs_t(uint32 length) : n(length), codes(scrambled_samples(length, 7)) {}
    uint32 n;
    std::vector<short int> codes;
};

using run_t = std::function<void(const inputs_t &, outcome_t &)>;

struct path_t
{
    std::string name;
    run_t run;
    uint32 min_length = 1;
    // The long build's lengths: none where the short lengths already show every split.
    std::vector<uint32> long_lengths = {};
    // The lengths this build runs (set by paths_of_build).
    std::vector<uint32> lengths = {};
};

// The paths with the lengths of this build: the short ones, or in the long build only
// the paths that have long lengths. A build with PARALLEL_PATHS_SLICES = s takes every
// s-th of them from PARALLEL_PATHS_SLICE on: heavy groups are spread over executables.
inline std::vector<path_t> paths_of_build(std::vector<path_t> paths)
{
    if (k_long_build)
        paths.erase(std::remove_if(paths.begin(), paths.end(), [](const path_t &p) { return p.long_lengths.empty(); }),
                    paths.end());
#ifdef PARALLEL_PATHS_SLICES
    std::vector<path_t> slice;
    for (std::size_t i = PARALLEL_PATHS_SLICE; i < paths.size(); i += PARALLEL_PATHS_SLICES)
        slice.push_back(paths[i]);
    paths.swap(slice);
#endif
    for (path_t &p : paths)
        p.lengths = k_long_build ? p.long_lengths : k_lengths;
    return paths;
}

inline void PrintTo(const path_t &path, std::ostream *os)
{
    *os << path.name;
}

inline std::string case_name(const testing::TestParamInfo<path_t> &info)
{
    std::string name;
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class ParallelPaths : public testing::TestWithParam<path_t>
{
};

TEST_P(ParallelPaths, TeamOfEightGivesTheOneThreadBytes)
{
    const path_t &path = GetParam();
    for (const uint32 n : path.lengths) {
        if (n < path.min_length)
            continue;
        SCOPED_TRACE(path.name + ", " + std::to_string(n) + " samples");
        const inputs_t in(n);
        outcome_t one_thread(nullptr);
        {
            test_team_scope_t one(1);
            path.run(in, one_thread);
        }
        test_team_scope_t team(8);
        for (int r = 0; r < repeats_for(n); ++r) {
            outcome_t run(&one_thread.bytes());
            path.run(in, run);
            ASSERT_TRUE(run.matches()) << "run " << r;
        }
    }
}

// The test over the paths `make()` gives, under the build's suite name.
#ifdef PARALLEL_PATHS_LONG
#define PARALLEL_PATHS_INSTANTIATE(make)                                                                               \
    INSTANTIATE_TEST_SUITE_P(LongPaths, ParallelPaths, testing::ValuesIn(paths_of_build(make())), case_name)
#else
#define PARALLEL_PATHS_INSTANTIATE(make)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Paths, ParallelPaths, testing::ValuesIn(paths_of_build(make())), case_name)
#endif
