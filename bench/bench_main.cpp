// Runs every benchmark, then prints each effect's cost as a multiple of its transform floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // After the console output, each iteration run's "x_realtime" is kept by its full name;
    // aggregate rows such as means are skipped, and a later run of the same name replaces an
    // earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto counter = run.counters.find("x_realtime");
            if (counter != run.counters.end() && run.run_type == Run::RT_Iteration)
                realtime[run.benchmark_name()] = counter->second.value;
        }
    }

    // The ratio is floor speed over effect speed: a floor at 400 times real time and an effect at
    // 100 give 4.00, the effect costing four times its transforms.
    void PrintRatios() const {
        std::printf("\n%-40s %12s %12s %8s\n", "effect", "x realtime", "floor", "ratio");
        for (const auto& [name, speed] : realtime) {
            const size_t slash = name.find('/');
            if (slash == std::string::npos || name.find("/floor") != std::string::npos) continue;
            std::string effect = name.substr(0, slash);
            effect = effect.substr(0, effect.find('-'));  // a variant shares its effect's floors
            auto floor = realtime.end();
            // For "Brasquel/width%/50" this tries "Brasquel/floor/width%/50", then
            // "Brasquel/floor/50", then with an empty setting "Brasquel/floor", which is found.
            for (std::string setting = name.substr(slash); floor == realtime.end();) {
                floor = realtime.find(effect + "/floor" + setting);
                if (setting.empty()) break;
                const size_t next = setting.find('/', 1);
                setting = next == std::string::npos ? "" : setting.substr(next);
            }
            // Runs with no floor, and a zero speed, which would divide by zero, print no row.
            if (floor == realtime.end() || speed <= 0.0) continue;
            std::printf("%-40s %12.1f %12.1f %8.2f\n", name.c_str(), speed, floor->second,
                        floor->second / speed);
        }
    }

private:
    // Sorted by name, so the ratio table prints alphabetically.
    std::map<std::string, double> realtime;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Only after every benchmark has run is the map complete.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
