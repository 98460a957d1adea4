#pragma once
// Benchmarks report their headline figures as one line each, "FIGURE|name|value|unit|goal", which
// `./test --bench` gathers into one table. Google Benchmark programs use FigureMain below.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace bench {

inline void PrintFigure(const std::string& name, double value, const std::string& unit,
                        const std::string& goal) {
    std::printf("FIGURE|%s|%.4g|%s|%s\n", name.c_str(), value, unit.c_str(), goal.c_str());
    std::fflush(stdout);
}

/// A console reporter that also prints a FIGURE line (real time per iteration) for chosen benchmarks.
struct FigureSpec {
    std::string figure;
    std::string goal;
    double scale = 1e-3;  ///< from nanoseconds to the unit below
    std::string unit = "us";
};

class FigureReporter : public benchmark::ConsoleReporter {
  public:
    explicit FigureReporter(std::map<std::string, FigureSpec> figures) : figures_(std::move(figures)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            auto it = figures_.find(r.benchmark_name());
            if (it == figures_.end() || r.iterations == 0) continue;
            double ns = r.GetAdjustedRealTime() * TimeUnitFactor(r.time_unit);
            PrintFigure(it->second.figure, ns * it->second.scale, it->second.unit, it->second.goal);
        }
    }

  private:
    static double TimeUnitFactor(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond:
                return 1;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kSecond:
                return 1e9;
        }
        return 1;
    }
    std::map<std::string, FigureSpec> figures_;
};

inline int FigureMain(int argc, char** argv, std::map<std::string, FigureSpec> figures) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter(std::move(figures));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
