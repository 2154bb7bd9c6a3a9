#pragma once
// The client's rating of the service, taken on the counter's evaluation device
// after a business is done (the host service "G_Cact") and sent to the back end
// with function 120127. Whether a function asks for a rating is marked in the
// host's function catalogue (TBusiForm::NeedsClientEvaluation).
#include <cstddef>
#include <cstdint>
#include <string>

class TBusiForm;

// What the device is handed by reference: 25 bytes, the client's rating in the
// last one. The first 24 are the device's own.
constexpr std::size_t kEvaluationBlockSize = 25;
using EvaluationBlock = std::uint8_t[kEvaluationBlockSize];

constexpr int kEvaluationFunction = 120127;
// The device waits this long for the client.
constexpr std::int32_t kEvaluationTimeoutMs = 10000;
// The ratings recorded when the client gives none: no rating in time, and a
// device that failed.
constexpr int kRatingNotGiven = 9;
constexpr int kRatingDeviceFailure = 8;

// Waits for the client's rating of a function and sends it (120127). FunctionId
// -1 takes the function the window's audit check remembered
// (Form->EvaluationFunctionId) and marks it taken (-1), so a pending evaluation
// is used once. JoinSerialNo -1 takes the serial_no of the window's current
// answer (0 when it is no number). Nothing happens, and nothing is shown, for a
// function id that is not positive, a function without the evaluation mark, or
// a host without the device. The user-interface thread stays inside the device
// call, for at most 10000 ms, under the wait box. True when the rating was sent
// and the back end accepted it; a back-end error is shown by the common send.
bool WaitClientEvaluation(TBusiForm* Form, int FunctionId, int JoinSerialNo, const std::string& ClientId,
                          const std::string& FundAccount, int BranchNo);
