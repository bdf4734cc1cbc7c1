#pragma once

#include "cli.h"

#include <sstream>
#include <string>
#include <vector>

// zenthra-cli run in-process, as a shell runs it, with the standard streams it was given.
struct CliOutcome {
    int code = -1;
    std::string out;
    std::string err;
};

inline CliOutcome RunCliInProcess(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "zenthra-cli");
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    CliOutcome outcome;
    outcome.code = zenthra::cli::Run(args, in, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}
