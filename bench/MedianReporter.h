// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The usual console table of a benchmark run, keeping the median real time
// of each benchmark (the single run's time when it is not repeated), so
// that the ratios of one run can be printed after it.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved run stays plain text.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.run_name.args.empty()
                                         ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
            if (run.aggregate_name == "median" ||
                (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                FMedians[name] = run.GetAdjustedRealTime();
        }
    }

    // Prints what: over's median / under's, when both ran.
    void PrintRatio(const std::string &what, const std::string &over,
                    const std::string &under) const {
        const auto a = FMedians.find(over);
        const auto b = FMedians.find(under);
        if (a != FMedians.end() && b != FMedians.end())
            std::printf("%s: %.2f\n", what.c_str(), a->second / b->second);
    }

private:
    std::map<std::string, double> FMedians;
};
