// One reset of the whole program for tests: every module's variables back to
// what they are when the program starts, so that no test leaves anything to
// the next one in the same process. Every test program runs it before and
// after each test (test_main.cpp); a fixture may run it again mid-test.
#pragma once

#include <string>

namespace pomlets::testing {

// The program folder between tests, one for the test program: the data files
// as the build made them, the assets linked. Never the built program folder,
// whose init/ holds the progress of whoever played the built game.
const std::string& standingProgramFolder();

// Every variable of the program back to its start value, with what it holds
// given back (platform/start_values.h), and the program folder the standing one.
void resetProgramState();

} // namespace pomlets::testing
