// What the dialogs and wizards show for a failing status: of a state's
// calculation (the fluid, air, ideal-gas and psychrometric dialogs, and the
// states of the process wizards) and of the process calculator (every
// process wizard). Each text is chosen here alone.
#pragma once
#include <QString>
#include <cstdint>

namespace brimo {

// The status of a state's calculation that stands for a mathematical error
// (the fluid dialog gives it to a calculation that raised one).
inline constexpr int32_t kStatusMathError = -100;
// "Mathematical exception occurred in table." where a call raised one.
inline constexpr const char* kMathExceptionMessage = "Mathematical exception occurred in table.";
class EMathError;
// "Mathematical exception occurred in table: " and the exception's message
// (the process wizards' states).
void ShowMathException(const EMathError& e);

// The message of a state's status: empty for 0, "Table encountered a
// mathematical error." for kStatusMathError, "Invalid input parameters."
// for any other.
const char* StateStatusMessage(int32_t status);
// Shows StateStatusMessage of a failing status in an error box.
void ShowStateStatus(int32_t status);

// A fluid process wizard's final state when no lookup of the table gives
// the process calculator's state 2: no row is written.
inline constexpr const char* kFinalStateNotFound =
    "The final state of the process could not be found in the table.";

// The caption of the process calculator's error box.
inline constexpr const char* kProcessErrorCaption = "Calculating Plot Error";
// The message of the process calculator's status: empty for 0 (success),
// "Error in input selection!" for 1, "Error in properties!" for 2 and
// "Unknown error!" for any other (a model's own refusal passed on
// included): a refused process always says so.
const char* ProcessStatusMessage(int32_t status);
// Shows ProcessStatusMessage of a failing status in the captioned box.
void ShowProcessStatus(int32_t status);

}  // namespace brimo
