// Runs a fixed set of calls of every export on windows of the real daily
// closes and writes one line per call: the export, its scalar arguments,
// the bits of its result and a digest of the bits of every series after the
// call (with --elements, every element's bits as well). Every fifth call
// runs a second time with a signalling NaN in its series, so that the dumps
// compare which NaNs come out.
// Dumps from the Linux library and from both DLLs must be identical,
// whatever floating-point state the caller keeps; after every call the
// caller's MXCSR and x87 control and status words must be what they were.
//
//   kestrova_identity_dump PRICES.csv OUTPUT [--set ci|full] [--mxcsr HEX] [--x87 HEX]
//                          [--elements] [--level sse2|avx2|avx512] [--compare REFERENCE]
//
// --mxcsr sets the caller's MXCSR around every call (default 1F80: the
// power-on state with no flag raised); --x87 sets the x87 control word
// around every call, with the x87 exception flags cleared (0x27F: the 53-bit
// precision a host built with the Microsoft compiler runs with; 0x27D,
// 0x272, 0x240: the denormal, the invalid-operation, division-by-zero and
// overflow exceptions, or all six, unmasked, so that any x87 instruction
// that raises one traps). --compare then requires OUTPUT to equal the dump
// REFERENCE and names the calls that differ. --level states the instruction
// set the environment variable KESTROVA_SIMD makes the library use: the
// program checks that the variable says so and exits with status 77
// (skipped) when this processor lacks the level. Exit status 1 when a call
// changed the caller's state or a dump differs.
#include <xmmintrin.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "export_calls.h"
#include "fixed_calls.h"
#include "maths/simd_level.h"

namespace {

using namespace kestrova_calls;
using kestrova_test::CloseRow;

std::uint64_t BitsOf(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

std::string Hex(double v) {
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, BitsOf(v));
    return buffer;
}

struct Digest {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    void Add(double d) {
        std::uint64_t b = BitsOf(d);
        for (int i = 0; i < 8; ++i, b >>= 8) h = (h ^ (b & 0xFF)) * 1099511628211ull;
    }
};

unsigned ReadX87ControlWord() {
    std::uint16_t cw = 0;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

// The x87 status word without its condition codes C0-C3, which any x87 load
// changes (the caller's own store of the result included): the exception
// flags, the stack fault and the stack top.
unsigned ReadX87Status() {
    std::uint16_t sw = 0;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    return sw & ~0x4700u;
}

void LoadX87ControlWord(unsigned value) {
    const std::uint16_t cw = static_cast<std::uint16_t>(value);
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(cw));
}

// The NaN the spiked calls put into their series: a signalling NaN with a
// payload. A load through the x87 unit would raise the invalid exception
// and quiet it; SSE arithmetic on it quiets it too, but keeps the payload.
// (Two different NaNs meeting in one operation give the one the compiler
// happened to put first, which differs between builds; so there is one.)
constexpr std::uint64_t kSignallingNaN = 0x7FF0000000000123ull;

// c with the first, the middle and the last element of every series
// replaced by kSignallingNaN.
Call Spiked(Call c) {
    double nan;
    std::memcpy(&nan, &kSignallingNaN, sizeof nan);
    for (auto& series : c.contents) {
        if (series.empty()) continue;
        series.front() = series[series.size() / 2] = series.back() = nan;
    }
    return c;
}

// Every fifth call of each export runs again spiked.
constexpr int kSpikeEvery = 5;

// Runs calls under the caller's MXCSR `mxcsr` and writes their lines.
class Runner {
public:
    Runner(std::FILE* out, unsigned mxcsr, unsigned x87, bool elements)
        : out_(out), mxcsr_(mxcsr), x87_(x87), elements_(elements), own87_(ReadX87ControlWord()) {}

    void Run(const Call& c, const std::string& label) {
        const Export& e = *c.target;
        BoundCall bound(c);
        if (!bound.Bind()) return;
        // The caller's state is set just around the call: this program's own
        // formatting runs on the x87 unit and must not trap.
        LoadX87ControlWord(x87_);
        const unsigned statusBefore = ReadX87Status();
        _mm_setcsr(mxcsr_);
        const double result = bound.Run();
        const unsigned csrAfter = _mm_getcsr();
        const unsigned x87After = ReadX87ControlWord();
        const unsigned statusAfter = ReadX87Status();
        _mm_setcsr(0x1F80);
        LoadX87ControlWord(own87_);
        if (csrAfter != mxcsr_ || x87After != x87_ || statusAfter != statusBefore) {
            std::fprintf(stderr,
                         "%s%s: caller's MXCSR %04X became %04X, x87 control word %04X became %04X, "
                         "x87 status %04X became %04X\n",
                         e.name, label.c_str(), mxcsr_, csrAfter, x87_, x87After, statusBefore, statusAfter);
            stateChanged_ = true;
        }
        Digest d;
        d.Add(result);
        std::string values;
        for (std::size_t i = 0; i < e.roles.size(); ++i) {
            if (KindOf(e.roles[i]) != Kind::Series) continue;
            for (std::int64_t k = 0; k < c.length; ++k) {
                const double v = bound.Window(i)[k];
                d.Add(v);
                if (elements_) {
                    values += ' ';
                    values += Hex(v);
                }
            }
        }
        std::fprintf(out_, "%s%s -> %s %016" PRIx64 "%s\n", e.name, label.c_str(), Hex(result).c_str(), d.h,
                     values.c_str());
        ++calls_;
    }

    bool StateChanged() const { return stateChanged_; }
    long Calls() const { return calls_; }

private:
    std::FILE* out_;
    unsigned mxcsr_;
    unsigned x87_;
    bool elements_;
    unsigned own87_;
    bool stateChanged_ = false;
    long calls_ = 0;
};

std::vector<std::string> Lines(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The number of calls whose lines differ, the first few named.
long Differences(const char* output, const char* reference) {
    const std::vector<std::string> got = Lines(output), want = Lines(reference);
    if (want.empty()) {
        std::fprintf(stderr, "%s: no reference dump\n", reference);
        return 1;
    }
    long differ = got.size() == want.size() ? 0 : 1;
    if (differ) std::fprintf(stderr, "%zu calls, the reference has %zu\n", got.size(), want.size());
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] == want[i]) continue;
        if (++differ <= 5) std::fprintf(stderr, "differs:\n  %s\n  %s (reference)\n", got[i].c_str(), want[i].c_str());
    }
    if (differ) std::fprintf(stderr, "%ld calls differ from %s\n", differ, reference);
    return differ;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PRICES.csv OUTPUT [--set ci|full] [--mxcsr HEX] [--x87 HEX] [--elements] [--compare REFERENCE]\n",
                     argv[0]);
        return 2;
    }
    kestrova_test::CallSet set = kestrova_test::CiCallSet();
    unsigned mxcsr = 0x1F80;
    unsigned x87 = ReadX87ControlWord();
    bool elements = false;
    const char* reference = nullptr;
    const char* level = nullptr;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--set" && std::string(value) == "full") set = kestrova_test::FullCallSet(), ++i;
        else if (option == "--set" && std::string(value) == "ci") ++i;
        else if (option == "--mxcsr") mxcsr = static_cast<unsigned>(std::strtoul(value, nullptr, 16)), ++i;
        else if (option == "--x87") x87 = static_cast<unsigned>(std::strtoul(value, nullptr, 16)), ++i;
        else if (option == "--elements") elements = true;
        else if (option == "--compare" && i + 1 < argc) reference = argv[++i];
        else if (option == "--level" && i + 1 < argc) level = argv[++i];
        else {
            std::fprintf(stderr, "unknown option '%s'\n", option.c_str());
            return 2;
        }
    }
    if (level) {
        const char* forced = std::getenv("KESTROVA_SIMD");
        if (!forced || std::strcmp(forced, level) != 0) {
            std::fprintf(stderr, "--level %s: KESTROVA_SIMD must be %s too\n", level, level);
            return 2;
        }
        bool runs = false;
        for (kestrova::SimdLevel l : kestrova::kSimdLevels)
            if (std::strcmp(kestrova::SimdLevelName(l), level) == 0) runs = kestrova::SimdLevelRuns(l);
        if (!runs) {
            std::fprintf(stderr, "level %s: this processor or its system lacks it; not tested\n", level);
            return 77;
        }
    }
    const std::vector<CloseRow> closes = kestrova_test::ReadCloses(argv[1]);
    if (closes.size() < 6400) {
        std::fprintf(stderr, "%s: expected the daily closes of data/ten-pairs-daily.csv\n", argv[1]);
        return 2;
    }
    if (!TableProblems().empty()) {
        std::fprintf(stderr, "%s", TableProblems().c_str());
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 2;
    }
    Runner runner(out, mxcsr, x87, elements);
    for (const Export& e : AllExports()) {
        int calls = 0;
        kestrova_test::ForEachCall(e, set, closes, [&](const Call& c, const std::string& label) {
            runner.Run(c, label);
            if (calls++ % kSpikeEvery == 0) runner.Run(Spiked(c), label + " nan");
        });
    }
    std::fclose(out);
    std::fprintf(stderr, "%ld calls\n", runner.Calls());
    const bool differ = reference && Differences(argv[2], reference) != 0;
    return runner.StateChanged() || differ ? 1 : 0;
}
