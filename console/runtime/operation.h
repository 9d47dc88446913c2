// SPDX-License-Identifier: GPL-3.0-or-later
// How a Console operation runs: a safe point first (pending traps fire), then the
// body; a failure inside the body goes to the program's error handler, which
// skips the operation, runs it again, or jumps away by throwing.
#pragma once

#include <type_traits>

#include "console/console.h"

namespace tarvelin {

// Thrown inside an operation's body; never escapes RunOperation.
struct ConsoleError {
    int number;
};

[[noreturn]] void Fail(int errorNumber);

// Runs pending trap handlers if none is running and no error is being handled.
void SafePoint();

// The ending handler of a signal that came, when one came and it is not running yet.
void RunPendingEnding();
// After the program has been detached: the process ends by `signal`.
void EndProcessBySignal(int signal);

// Hands an error to the installed handler, which resumes with the next
// operation or throws; ends the program when no handler is installed.
ErrorResume DispatchError(int errorNumber);

// The wording of an error number, for the message of an error no handler takes.
const char* ErrorMeaning(int errorNumber);

template <class Body>
auto RunOperation(Body&& body) -> decltype(body()) {
    using Result = decltype(body());
    SafePoint();
    try {
        return body();
    } catch (const ConsoleError& error) {
        DispatchError(error.number);
        if constexpr (std::is_void_v<Result>) {
            return;
        } else {
            return Result{};
        }
    }
}

}  // namespace tarvelin
