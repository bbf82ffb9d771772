// How fast a line is cut into fields: a long line of non-ASCII words (every
// blank needs a look at its neighbours), an ASCII line of the same length
// and spacing, and a plain split at blanks as the yardstick for both.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "crontab/line_parser.h"
#include "crontab/split.h"

namespace {

constexpr std::size_t lineBytes = std::size_t{1} << 20;

std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    s += static_cast<char>(0x80 | (c & 0x3F));
    return s;
}

// Cyrillic and Greek words; a combining acute accent follows every few
// letters, and now and then directly follows a blank, where it joins the
// blank into one character and so keeps it from separating.
std::string nonAsciiLine() {
    std::mt19937 rng(7);
    const std::string accent = utf8(0x301);
    std::string line;
    while (line.size() < lineBytes) {
        const bool greek = rng() % 2 == 0;
        const char32_t first = greek ? 0x3B1 : 0x430;
        const unsigned letters = greek ? 25 : 32;
        const unsigned length = 2 + rng() % 8;
        for (unsigned i = 0; i < length; ++i) {
            line += utf8(static_cast<char32_t>(first + rng() % letters));
            if (rng() % 4 == 0) {
                line += accent;
            }
        }
        line += ' ';
        if (rng() % 16 == 0) {
            line += accent;
        }
    }
    // Cut back to whole characters.
    line.resize(lineBytes);
    while (!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80) {
        line.pop_back();
    }
    line.pop_back();
    return line;
}

// The same bytes with every non-ASCII byte made a letter: equal length,
// blanks at the same places.
std::string asciiLike(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            c = static_cast<char>('a' + (static_cast<unsigned char>(c) % 26));
        }
    }
    return line;
}

// The yardstick: the same cut at every blank, with no look at the
// characters around it.
template <typename OnField>
void plainSplit(std::string_view line, OnField onField) {
    zolvo::forEachPiece(line, ' ', [](std::size_t) { return true; }, onField);
}

template <typename Split>
std::vector<std::string_view> fieldsOf(std::string_view line, Split split) {
    std::vector<std::string_view> fields;
    split(line, [&fields](std::string_view field) { fields.push_back(field); });
    return fields;
}

const auto toolSplit = [](std::string_view line, auto onField) { zolvo::forEachField(line, onField); };
const auto yardstickSplit = [](std::string_view line, auto onField) { plainSplit(line, onField); };

const std::string& nonAscii() {
    static const std::string line = nonAsciiLine();
    return line;
}

const std::string& ascii() {
    static const std::string line = asciiLike(nonAscii());
    return line;
}

template <typename Split>
void runSplit(benchmark::State& state, const std::string& text, Split split) {
    // The first non-ASCII neighbour may load what judges it; that is paid
    // once per run of the tool, not per line, so it stays out of the timing.
    benchmark::DoNotOptimize(fieldsOf(text, split));
    for (auto _ : state) {
        std::size_t fields = 0;
        split(text, [&fields](std::string_view field) {
            benchmark::DoNotOptimize(field);
            ++fields;
        });
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_parseNonAscii(benchmark::State& state) { runSplit(state, nonAscii(), toolSplit); }
void BM_parseAscii(benchmark::State& state) { runSplit(state, ascii(), toolSplit); }
void BM_plainSplit(benchmark::State& state) { runSplit(state, ascii(), yardstickSplit); }

BENCHMARK(BM_parseNonAscii)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_parseAscii)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_plainSplit)->Unit(benchmark::kMicrosecond);

// The lines must be what they claim, or the numbers compare nothing.
bool linesAreSound() {
    const std::string& a = nonAscii();
    const std::string& b = ascii();
    const auto nonAsciiFields = fieldsOf(a, toolSplit);
    bool joined = false;
    for (const std::string_view field : nonAsciiFields) {
        joined = joined || field.find(" " + utf8(0x301)) != std::string_view::npos;
    }
    // Blanks joined to an accent do not separate, so such fields keep them.
    return a.size() == b.size() && a.size() > lineBytes - 8 && fieldsOf(b, toolSplit) == fieldsOf(b, yardstickSplit) &&
           nonAsciiFields.size() < fieldsOf(b, yardstickSplit).size() && joined;
}

}  // namespace

int main(int argc, char** argv) {
    if (!linesAreSound()) {
        std::fprintf(stderr, "fields_bench: the benchmark lines are not as intended\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
